// Writes a complete benchmark case into a folder: the control file, the
// bathymetry, "graph.npt", the contour output of waterbody 1 and "pnv95.dat".
//
//   make_bench_case FOLDER medium    100 segments, 50 layers, 14 output constituents, 365 daily records
//   make_bench_case FOLDER large     250 segments, 120 layers, 25 output constituents, 100 records
//   make_bench_case FOLDER SEGMENTS LAYERS CONSTITUENTS RECORDS
//
// It also writes "bench_case.txt", the sizes that the Fortran comparison loop
// needs to walk the same contour file, one "name value" pair a line.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/case_writer.h"
#include "tests/support/contour_writer.h"
#include "tests/support/observed_writer.h"
#include "tests/support/setup_file_writer.h"

namespace {

struct BenchSize {
  int segments = 0;
  int layers = 0;
  int output_constituents = 0;
  int records = 0;
};

// Constituent groups that give `count` constituents (at least 14): the groups
// are filled in turn so that every kind of constituent is present.
void set_constituent_groups(CaseDescription& c, int count) {
  int extra = count - 14;
  int* groups[] = {&c.generic_constituent_count, &c.suspended_solids_count, &c.cbod_group_count,
                   &c.algal_group_count};
  for (int n = 0; extra > 0; ++n, --extra) ++*groups[n % 4];
}

// The bottom layer of segment i: a reservoir that deepens towards the dam at the
// downstream end, from 60 % of the layers at the upstream end.
int bottom_layer(const BenchSize& s, int i) {
  const double along = double(i - 1) / double(std::max(1, s.segments - 1));
  const int deepest = s.layers - 1;
  const int shallowest = std::max(3, int(0.6 * s.layers));
  return std::min(deepest, shallowest + int(std::lround(along * (deepest - shallowest))));
}

// The control file's case: one waterbody, one branch over every interior segment.
// With more than 14 constituents, a medium case switches the output of two off
// (they stay active, so the contour header names them but no record holds them).
CaseDescription control_case(const BenchSize& s, bool two_outputs_off) {
  CaseDescription c;
  c.title = {"benchmark reservoir: " + std::to_string(s.segments) + " segments, " + std::to_string(s.layers) +
             " layers, " + std::to_string(s.output_constituents) + " output constituents"};
  c.segment_count = s.segments;
  c.layer_count = s.layers;
  set_constituent_groups(c, s.output_constituents + (two_outputs_off ? 2 : 0));
  c.output_date_max = 10;
  c.start_day = 1.0f;
  c.end_day = float(s.records + 1);
  c.year = 1995;
  c.time_step_count = 1;
  lay_out_grid(c);
  CaseWaterbody& w = c.waterbodies[0];
  w.bottom_elevation = 100.0f;
  w.contour_on = true;
  w.date_count[contour_output_group - 1] = 1;
  c.constituents_on = true;
  c.all_constituents_active = true;
  c.all_constituent_output_on = true;
  if (two_outputs_off) {
    c.constituent_output.assign(std::size_t(c.constituent_count()), true);
    c.constituent_output[2] = false;                                     // constituent 3
    c.constituent_output[std::size_t(c.constituent_count() - 2)] = false;  // the last but one
  }
  return c;
}

// A bathymetry that agrees with the contour header: segments of 1000 m, layers
// of 1 m, water in layers 2 .. KB(i) with widths narrowing towards the bottom.
setup_files::BathymetryFile bench_bathymetry(const CaseDescription& c, const BenchSize& s) {
  const CaseBranch& b = c.branches.at(0);
  const int first = b.upstream_segment - 1;
  const int last = b.downstream_segment + 1;
  const int n = last - first + 1;
  setup_files::BathymetryFile file;
  file.title = "benchmark bathymetry";
  file.heading = "";
  file.segment_lengths = setup_files::number_fields(n, 1000.0, 0.0);
  file.surface_elevations = setup_files::number_fields(n, c.waterbodies[0].bottom_elevation + 0.9 * (s.layers - 2), 0.0);
  file.segment_values_3 = setup_files::number_fields(n, 0.0, 0.0);
  file.segment_values_4 = setup_files::number_fields(n, 0.0, 0.0);
  file.layer_thicknesses = setup_files::number_fields(s.layers, 1.0, 0.0);
  for (int i = first; i <= last; ++i) {
    const int kb = bottom_layer(s, i);
    std::vector<std::string> column;
    for (int k = 1; k <= s.layers; ++k) {
      const bool wet = i > first && i < last && k > 1 && k <= kb;
      column.push_back(setup_files::field8(wet ? 20.0 + 180.0 * double(kb - k) / double(std::max(1, kb - 2)) : 0.0));
    }
    file.cell_widths.push_back(column);
  }
  return file;
}

const char* const month_names[12] = {"  January", " February", "    March", "    April", "      May", "     June",
                                     "     July", "   August", "September", "  October", " November", " December"};
const int month_days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The contour file: its header follows the control case, its records are daily
// at noon from day 1 of 1995, with a surface layer that drops by one in late summer.
test_support::ContourCase contour_case(const CaseDescription& c, const BenchSize& s) {
  test_support::ContourCase k;
  k.segment_count = s.segments;
  k.layer_count = s.layers;
  k.branches = {{c.branches[0].upstream_segment, c.branches[0].downstream_segment}};
  for (int i = 1; i <= s.segments; ++i) k.bottom_layer.push_back(bottom_layer(s, i));
  k.segment_length.assign(std::size_t(s.segments), 1000.0f);
  k.layer_thickness.assign(std::size_t(s.layers), 1.0f);
  for (int jc = 1; jc <= c.constituent_count(); ++jc) {
    if (!c.constituent_is_active(jc)) continue;
    k.active_constituents.push_back(jc);
    if (c.constituent_output_is_on(jc)) k.output_constituents.push_back(jc);
  }
  // The constituent of plot slot 14 (doxy) carries the oxygen profile, so that
  // the comparison with the observations scores a plausible fit.
  const int oxygen = k.output_constituents.size() >= 14 ? k.output_constituents[13] : 0;
  k.concentration = [oxygen](int jc, int layer, int segment, const test_support::ContourRecord& r) {
    return jc == oxygen ? test_support::profile_oxygen(layer, segment, r.day)
                        : test_support::profile_concentration(jc, layer, segment, r.day);
  };
  for (int n = 0; n < s.records; ++n) {
    test_support::ContourRecord r;
    const int day_of_year = n % 365 + 1;
    r.day = float(n + 1) + 0.5f;
    int month = 0;
    int day = day_of_year;
    while (day > month_days[month]) day -= month_days[month++];
    r.month = month_names[month];
    r.day_of_month = day;
    r.year = 1995 + n / 365;
    r.surface_layer = day_of_year > 220 && day_of_year < 300 ? 3 : 2;
    for (int i = 1; i <= s.segments; ++i)
      r.surface_depth.push_back(0.3f + 0.2f * float(std::sin(0.05 * double(i) + 0.02 * double(n))));
    k.records.push_back(r);
  }
  return k;
}

void write_case(const std::filesystem::path& folder, const BenchSize& s) {
  std::filesystem::create_directories(folder);
  const CaseDescription c = control_case(s, s.output_constituents == 14);
  write_control_file((folder / "vn_con.npt").string(), c);
  setup_files::write_file_lines(folder / c.waterbodies[0].bathymetry_file,
                                setup_files::bathymetry_lines(bench_bathymetry(c, s)));
  setup_files::write_file_lines(folder / "graph.npt",
                                setup_files::graph_lines(setup_files::numbered_graph_file(c.constituent_count())));
  test_support::write_observed_file((folder / "pnv95.dat").string(),
                                    test_support::plausible_observations(1.0f, float(s.records), 7.0f));
  const test_support::ContourCase k = contour_case(c, s);
  const std::string contour_path = (folder / c.waterbodies[0].contour_file).string();
  if (!test_support::write_contour_file(contour_path, k)) throw std::runtime_error("cannot write " + contour_path);

  std::FILE* f = std::fopen((folder / "bench_case.txt").string().c_str(), "w");
  if (f == nullptr) throw std::runtime_error("cannot write bench_case.txt");
  std::fprintf(f, "contour_file %s\n", c.waterbodies[0].contour_file.c_str());
  std::fprintf(f, "segments %d\nlayers %d\nrecords %d\n", s.segments, s.layers, s.records);
  std::fprintf(f, "active_constituents %zu\n", k.active_constituents.size());
  std::fprintf(f, "output_constituents %zu\n", k.output_constituents.size());
  // Constituent 2 is scaled when it fills a slot; the loop needs to know its slot.
  int slot_of_2 = 0;
  for (std::size_t n = 0; n < k.output_constituents.size(); ++n)
    if (k.output_constituents[n] == 2) slot_of_2 = int(n) + 1;
  std::fprintf(f, "slot_of_constituent_2 %d\n", slot_of_2);
  std::fclose(f);
}

int to_int(const char* text) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 1 || v > 100000) throw std::runtime_error(std::string("bad size ") + text);
  return int(v);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    BenchSize s;
    const std::string preset = argc == 3 ? argv[2] : "";
    if (preset == "medium") {
      s = {100, 50, 14, 365};
    } else if (preset == "large") {
      s = {250, 120, 25, 100};
    } else if (argc == 6) {
      s = {to_int(argv[2]), to_int(argv[3]), to_int(argv[4]), to_int(argv[5])};
    } else {
      std::fprintf(stderr, "usage: %s FOLDER medium|large|SEGMENTS LAYERS CONSTITUENTS RECORDS\n", argv[0]);
      return 2;
    }
    if (s.segments < 34 || s.layers < 6 || s.output_constituents < 14)
      throw std::runtime_error("a case needs 34 segments, 6 layers and 14 constituents at least");
    write_case(argv[1], s);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_bench_case: %s\n", e.what());
    return 1;
  }
  return 0;
}
