// Writes the seed corpora of the fuzz targets into a folder, one subfolder per
// target, from the test case writers:  make_fuzz_seeds FOLDER
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/runnable_case.h"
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

// The case seeds: each file of the complete case its target replaces, as
// written, and a variant or two.
void write_case_seeds(const fs::path& root) {
  const fs::path folder = root / "case-files";
  fs::create_directories(folder);
  const CaseDescription c = runnable_case(false);
  write_runnable_case(folder, c);
  write_seed(root / "fuzz_control_file", "case", file_bytes(folder / "vn_con.npt"));
  write_seed(root / "fuzz_bathymetry_file", "case", file_bytes(folder / "bth.npt"));
  write_seed(root / "fuzz_plot_definitions", "case", file_bytes(folder / "graph.npt"));
  write_seed(root / "fuzz_observed_data", "case", file_bytes(folder / "pnv95.dat"));
  write_seed(root / "fuzz_contour_reader", "three_records", file_bytes(folder / "cpl.opt"));

  CaseDescription lf = c;
  lf.crlf_line_ends = false;
  write_seed(root / "fuzz_control_file", "line_feeds", [&] {
    std::string text;
    for (const std::string& line : build_control_file(lf).lines) text += line + "\n";
    return text;
  }());
  test_support::ContourCase one = runnable_contour(c, 1);
  one.line_end = "\n";
  write_seed(root / "fuzz_contour_reader", "one_record", test_support::contour_file_text(one));

  const CaseDescription restart = runnable_case(true);
  std::string restart_control;
  for (const std::string& line : build_control_file(restart).lines) restart_control += line + "\r\n";
  write_seed(root / "fuzz_control_file", "restart", restart_control);
  write_seed(root / "fuzz_restart_file", "case", restart_file_text_for(restart));
  fs::remove_all(folder);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds FOLDER\n");
    return 2;
  }
  try {
    write_reader_seeds(argv[1]);
    write_case_seeds(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
