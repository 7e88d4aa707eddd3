// The program as a process: what a modeller sees when the run cannot start.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"

namespace {

namespace fs = std::filesystem;

class ProgramEntry : public ProgramFolderTest {
 protected:

};

TEST_F(ProgramEntry, MissingControlFileEndsTheRunWithTheReport) {
  const ProgramRun result = run();

  EXPECT_EQ(result.exit_status, 29);
  EXPECT_EQ(result.out, "");
  const std::string first_line = result.err.substr(0, result.err.find('\n'));
  EXPECT_EQ(first_line, "runlib: severe (29): file not found, unit 10, file " + (work_ / "vn_con.npt").string());
  // A traceback follows: its heading and at least one line.
  const std::size_t heading = result.err.find('\n') + 1;
  EXPECT_EQ(result.err.compare(heading, 5, "Image"), 0) << result.err;
  EXPECT_GT(result.err.size(), result.err.find('\n', heading) + 1) << result.err;
  EXPECT_TRUE(fs::is_empty(work_)) << "no file is written when the control file is missing";
}

}  // namespace
