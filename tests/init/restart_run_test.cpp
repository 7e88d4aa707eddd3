// The restart path of the whole program: the restart file is read before the
// logs are opened, so a missing one ends the run before any log exists.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "init/init_scalars.h"
#include "state/model_state.h"
#include "tests/app/run_program.h"
#include "tests/support/case_writer.h"
#include "tests/support/fresh_model_state.h"
#include "tests/support/restart_writer.h"
#include "tests/support/runnable_case.h"
#include "tests/support/setup_file_writer.h"

namespace {

namespace fs = std::filesystem;

class RestartRun : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Two waterbodies and every count above 0; no contour output, so the run
    // ends after the set-up.
    restart_case_ = full_case(2);
    for (CaseWaterbody& w : restart_case_.waterbodies) w.contour_on = false;
    restart_case_.restart_on = true;
    restart_case_.restart_file = "rsi.npt";
    write_control_file((work_ / "vn_con.npt").string(), restart_case_);
    setup_files::write_case_side_files(restart_case_, work_);
  }

  // A restart file for the case's dimensions: every value its own, the schedule
  // position and the surface layers where a model run would leave them.
  void write_restart_file_of_case() {
    build_fresh_model_state(dimensions_of(restart_case_));
    fill_restart_items_with_pattern();
    time_step_index = 1;
    segment_top_layer.fill(2);
    write_restart_file((work_ / "rsi.npt").string(), {9, 2, false});
  }

  CaseDescription restart_case_;
};

TEST_F(RestartRun, MissingRestartFileEndsTheRunBeforeTheLogsExist) {
  const ProgramRun result = run();
  EXPECT_EQ(result.exit_status, 29);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "runlib: severe (29): file not found, unit 11, file " + (work_ / "rsi.npt").string());
  EXPECT_FALSE(fs::exists(work_ / "vn.err"));
  EXPECT_FALSE(fs::exists(work_ / "vn.wrn"));
}

TEST_F(RestartRun, RestartFileOfTheCaseCompletesTheSetUp) {
  write_restart_file_of_case();
  const ProgramRun result = run();
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_TRUE(fs::exists(work_ / "vn.err"));
  EXPECT_TRUE(fs::exists(work_ / "vn.wrn"));
}

TEST_F(RestartRun, RestartFileCutShortEndsTheRun) {
  write_restart_file_of_case();
  const std::string text = setup_files::read_whole_file(work_ / "rsi.npt");
  // Cut at a line end halfway through, so that no value is cut in two.
  setup_files::write_whole_file(work_ / "rsi.npt", text.substr(0, text.rfind('\n', text.size() / 2) + 1));
  const ProgramRun result = run();
  EXPECT_EQ(result.exit_status, 24);
  EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
            "runlib: severe (24): end-of-file during read, unit 11, file " + (work_ / "rsi.npt").string());
}

}  // namespace
