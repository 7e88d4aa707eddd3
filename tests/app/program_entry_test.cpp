// The program as a process: what a modeller sees when the run cannot start.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"

namespace {

namespace fs = std::filesystem;

class ProgramEntry : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "entry-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "case";
    capture_ = root_ / "capture";
    fs::create_directory(work_);
    fs::create_directory(capture_);
    work_ = fs::canonical(work_);  // the full path as the platform resolves it
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }

  fs::path root_, work_, capture_;
};

TEST_F(ProgramEntry, MissingControlFileEndsTheRunWithTheReport) {
  const ProgramRun run = run_program(POSTPROCESSOR_EXE, work_, capture_);

  EXPECT_EQ(run.exit_status, 29);
  EXPECT_EQ(run.out, "");
  const std::string first_line = run.err.substr(0, run.err.find('\n'));
  EXPECT_EQ(first_line, "runlib: severe (29): file not found, unit 10, file " + (work_ / "vn_con.npt").string());
  // A traceback follows: its heading and at least one line.
  const std::size_t heading = run.err.find('\n') + 1;
  EXPECT_EQ(run.err.compare(heading, 5, "Image"), 0) << run.err;
  EXPECT_GT(run.err.size(), run.err.find('\n', heading) + 1) << run.err;
  EXPECT_TRUE(fs::is_empty(work_)) << "no file is written when the control file is missing";
}

}  // namespace
