// Writes the seed corpora of the fuzz targets into a folder, one subfolder per
// target, from the test case writers:  make_fuzz_seeds FOLDER [--keep-cases]
// With --keep-cases the complete cases of the case targets stay in FOLDER
// (case-small, case-restart, case-full): a finding of a case target can be
// replayed there by hand, with the program and the found input in place of
// the file the target replaces.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/case_files.h"
#include "tests/support/case_writer.h"
#include "tests/support/contour_writer.h"
#include "tests/support/observed_writer.h"

namespace {

namespace fs = std::filesystem;

void write_seed(const fs::path& folder, const std::string& name, const std::string& bytes) {
  fs::create_directories(folder);
  test_support::write_text_file((folder / name).string(), bytes);
}

std::string joined(const std::vector<std::string>& lines, std::size_t first, std::size_t count,
                   const std::string& line_end = "\r\n") {
  std::string text;
  for (std::size_t i = first; i < lines.size() && i < first + count; ++i) text += lines[i] + line_end;
  return text;
}

std::string selector(int plan, int count, bool runs, bool end_of_file_branch) {
  std::string s(2, '\0');
  s[0] = char(plan);
  s[1] = char((count & 0x3f) | (runs ? 0x40 : 0) | (end_of_file_branch ? 0 : 0x80));
  return s;
}

// The reader seeds: pieces of real files behind the bytes that choose a layout
// (numbered as in fuzz_layout_reader.cpp) or an item pattern.
void write_reader_seeds(const fs::path& root) {
  const ControlFile control = build_control_file(full_case(2));
  const test_support::ContourCase contour = [] {
    test_support::ContourCase c = test_support::simple_contour_case(6, 5);
    c.records.resize(2);
    c.records[1].day = 2.5f;
    return c;
  }();
  const std::vector<std::string> contour_lines = test_support::split_lines(test_support::contour_file_text(contour));

  const fs::path layout = root / "fuzz_layout_reader";
  write_seed(layout, "title_lines", selector(0, 10, false, true) + joined(control.lines, 0, 13));
  write_seed(layout, "grid_card", selector(1, 4, false, true) + joined(control.lines, 13, 3));
  write_seed(layout, "real_list", selector(5, 12, true, true) + joined(control.lines, 40, 8));
  write_seed(layout, "mixed_card", selector(8, 10, false, false) + joined(control.lines, 60, 8, "\n"));
  write_seed(layout, "contour_reals", selector(20, 20, true, true) + joined(contour_lines, 13, 10));
  write_seed(layout, "contour_time", selector(22, 4, false, true) + joined(contour_lines, 20, 4));
  write_seed(layout, "odd_fields", selector(4, 9, false, true) + "        1,2,3  -1.5E+2 1.5D-1  12   1 2 3\r\n\x1a\r\n");

  const fs::path free_form = root / "fuzz_free_form_reader";
  const std::string observed = test_support::observed_file_text(test_support::plausible_observations(60.0f, 70.0f, 2.0f));
  write_seed(free_form, "observed", std::string{3, 7} + observed);
  write_seed(free_form, "restart_like", std::string{0, char(0x40 | 25)} +
                                         "1.5 2.5 3.5 4 5 6 7 8 9 10\n11 12 13 14 15 16 17 18 19 20\n3*0.0 2* 1.2D1\n");
  write_seed(free_form, "mixed", std::string{4, 6} + "1.5,,3 T .false. 12 1.2+1\n7 / 8\n9*1,\n");
  write_seed(free_form, "logical", std::string{2, char(0x80 | 5)} + "T t .TRUE. True F\n.f. 3 -2 0 1\n");
}

std::string file_bytes(const fs::path& path) { return test_support::read_text_file(path.string()); }

// The case seeds: each file that a target replaces, as its case holds it, and
// a variant or two.
void write_case_seeds(const fs::path& root, bool keep_cases) {
  const fs::path small = root / "case-small";
  const fs::path restart = root / "case-restart";
  const fs::path full = root / "case-full";
  write_fuzz_case(small.string(), FuzzCase::small);
  write_fuzz_case(restart.string(), FuzzCase::small_restart);
  write_fuzz_case(full.string(), FuzzCase::full);

  write_seed(root / "fuzz_bathymetry_file", "case", file_bytes(small / "bth.npt"));
  write_seed(root / "fuzz_plot_definitions", "case", file_bytes(small / "graph.npt"));
  write_seed(root / "fuzz_observed_data", "case", file_bytes(small / "pnv95.dat"));
  write_seed(root / "fuzz_restart_file", "case", file_bytes(restart / "rsi.npt"));

  const CaseDescription full_description = fuzz_full_case();
  write_seed(root / "fuzz_control_file", "full_case", file_bytes(full / "vn_con.npt"));
  write_seed(root / "fuzz_control_file", "small_case", file_bytes(small / "vn_con.npt"));
  // The cases' control files have no comma outside their fields; commas in
  // the columns the reader passes over take its other path.
  CaseDescription commas = full_description;
  commas.commas_in_noise = true;
  write_seed(root / "fuzz_control_file", "commas_in_noise", joined(build_control_file(commas).lines, 0, std::string::npos));
  CaseDescription lf = full_description;
  lf.crlf_line_ends = false;
  write_seed(root / "fuzz_control_file", "line_feeds", [&] {
    std::string text;
    for (const std::string& line : build_control_file(lf).lines) text += line + "\n";
    return text;
  }());

  const std::string contour = file_bytes(full / full_description.waterbodies[0].contour_file);
  write_seed(root / "fuzz_contour_reader", "three_records", contour);
  std::string lf_contour;
  for (const std::string& line : test_support::split_lines(contour)) lf_contour += line + "\n";
  write_seed(root / "fuzz_contour_reader", "line_feeds", lf_contour);

  if (keep_cases) return;
  fs::remove_all(small);
  fs::remove_all(restart);
  fs::remove_all(full);
}

}  // namespace

int main(int argc, char** argv) {
  const bool keep_cases = argc == 3 && std::string(argv[2]) == "--keep-cases";
  if (argc != 2 && !keep_cases) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER [--keep-cases]\n");
    return 2;
  }
  try {
    write_reader_seeds(argv[1]);
    write_case_seeds(argv[1], keep_cases);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
