// The set-up's side files as the program meets them: bathymetry files, "graph.npt",
// the restart file and the two logs, in a run whose contour output is off.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "tests/app/run_program.h"
#include "tests/support/case_writer.h"
#include "tests/support/setup_file_writer.h"

namespace {

namespace fs = std::filesystem;

class SetUpRun : public ProgramFolderTest {
 protected:

  // Writes the control file and the side files of `c`.
  void write_case(const CaseDescription& c) {
    write_control_file((work_ / "vn_con.npt").string(), c);
    setup_files::write_case_side_files(c, work_);
  }

};

CaseDescription two_waterbody_case() {
  CaseDescription c;
  c.waterbody_count = 2;
  c.branch_count = 2;
  c.segment_count = 14;
  lay_out_grid(c);
  return c;
}

TEST_F(SetUpRun, CreatesMissingLogsEmptyAndKeepsExistingOnes) {
  write_case(two_waterbody_case());
  const std::string warnings = "an earlier run's warning\r\nand no line end";
  setup_files::write_whole_file(work_ / "vn.wrn", warnings);

  const ProgramRun r = run();

  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_TRUE(fs::exists(work_ / "vn.err"));
  EXPECT_EQ(fs::file_size(work_ / "vn.err"), 0u);
  EXPECT_EQ(setup_files::read_whole_file(work_ / "vn.wrn"), warnings);
}

// A side file that spoils the run, the report's first line and what stays absent.
struct SpoiltCase {
  const char* name;
  std::function<void(CaseDescription&)> describe;
  std::function<void(const fs::path&)> spoil;
  int status;
  std::string report;  // the report line after "runlib: severe (n): ", up to the file
  std::string file;    // the file the report names, in the case folder
};

void PrintTo(const SpoiltCase& c, std::ostream* os) { *os << c.name; }

class SpoiltSideFile : public SetUpRun, public testing::WithParamInterface<SpoiltCase> {};

TEST_P(SpoiltSideFile, EndsTheRunBeforeTheLogsAreOpened) {
  const SpoiltCase& c = GetParam();
  CaseDescription d = two_waterbody_case();
  c.describe(d);
  write_case(d);
  c.spoil(work_);

  const ProgramRun r = run();

  EXPECT_EQ(r.exit_status, c.status);
  const std::string prefix = "runlib: severe (" + std::to_string(c.status) + "): ";
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), prefix + c.report + (work_ / c.file).string()) << r.err;
  EXPECT_FALSE(fs::exists(work_ / "vn.err"));
  EXPECT_FALSE(fs::exists(work_ / "vn.wrn"));
}

INSTANTIATE_TEST_SUITE_P(
    SideFiles, SpoiltSideFile,
    testing::Values(
        SpoiltCase{"SecondBathymetryMissing", [](CaseDescription&) {},
                   [](const fs::path& w) { fs::remove(w / "bth2.npt"); }, 29, "file not found, unit 43, file ", "bth2.npt"},
        SpoiltCase{"GraphOneLineShort", [](CaseDescription&) {},
                   [](const fs::path& w) {
                     std::string g = setup_files::read_whole_file(w / "graph.npt");
                     g.erase(g.rfind('\n', g.size() - 2) + 1);
                     setup_files::write_whole_file(w / "graph.npt", g);
                   },
                   24, "end-of-file during read, unit 40, file ", "graph.npt"},
        SpoiltCase{"RestartFileMissing", [](CaseDescription& d) { d.restart_on = true; },
                   [](const fs::path&) {}, 29, "file not found, unit 11, file ", "rsi.npt"}),
    [](const testing::TestParamInfo<SpoiltCase>& info) { return std::string(info.param.name); });

}  // namespace
