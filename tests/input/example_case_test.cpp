// The example reservoir in examples/reservoir: its control file is the case
// writer's reservoir case, and the program runs there to the end.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"
#include "tests/support/case_writer.h"
#include "tests/support/example_case.h"

namespace {

namespace fs = std::filesystem;

const fs::path example_folder = fs::path(SOURCE_DIR) / "examples" / "reservoir";

// Binary mode keeps carriage returns as they are, which the comparisons below depend on. A file
// that cannot be opened gives an empty string, so a missing file shows up as a mismatch.
std::string file_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Counts matches that do not overlap, because each search resumes behind the previous match: "aa"
// occurs twice in "aaaa". The word must not be empty, or the search position would stay where it
// is.
int count_of(const std::string& text, const std::string& word) {
  int n = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size())) ++n;
  return n;
}

TEST(ExampleCase, ControlFileIsTheCaseWritersReservoir) {
  const ControlFile f = build_control_file(reservoir_case());
  std::string expected;
  // Each line, the last one included, ends in a carriage return and line feed, so the comparison
  // covers line ends too.
  for (const std::string& l : f.lines) expected += l + "\r\n";
  EXPECT_TRUE(file_text(example_folder / "vn_con.npt") == expected)
      << "examples/reservoir/vn_con.npt is stale: run make_example_case";
}

TEST(ExampleCase, ObservedDataAreTheGeneratorsObservations) {
  EXPECT_TRUE(file_text(example_folder / "pnv95.dat") ==
              test_support::observed_file_text(test_support::example_observations(reservoir_case())))
      << "examples/reservoir/pnv95.dat is stale: run make_example_case";
}

TEST(ExampleCase, RunsToTheEndAndWritesOneZonePerContourRecord) {
  std::string pattern = (fs::temp_directory_path() / "example-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path root = pattern;
  fs::create_directory(root / "case");
  fs::create_directory(root / "capture");
  // The example's contour file is written by run_example.sh and not kept in the
  // repository; a week of the same records stands in for it.
  const CaseDescription c = reservoir_case();
  for (const fs::directory_entry& e : fs::directory_iterator(example_folder))
    if (e.path().filename() != c.waterbodies[0].contour_file)
      fs::copy_file(e.path(), root / "case" / e.path().filename());
  test_support::write_contour_file((root / "case" / c.waterbodies[0].contour_file).string(),
                                   test_support::example_contour_case(c, 7));

  const ProgramRun run = run_program(POSTPROCESSOR_EXE, root / "case", root / "capture");
  EXPECT_EQ(run.exit_status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string plot = file_text(root / "case" / "cpl.dat");
  // Seven records: seven zones, each with its two text lines.
  EXPECT_EQ(count_of(plot, "ZONE T="), 7);
  EXPECT_EQ(count_of(plot, "Julian Day"), 7);
  for (const char* name : {"pnvdo.dat", "pnvtemp.dat", "pnvdom.dat", "tempcont.mcr", "doxy.mcr", "ldom.mcr",
                           "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"})
    EXPECT_TRUE(fs::exists(root / "case" / name)) << name;
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
