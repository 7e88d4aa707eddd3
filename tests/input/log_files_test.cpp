/*
 * Checks that open_log_files() connects the error and warning logs to their units, creates a log
 * that is missing and leaves the contents of an existing one unchanged. Each case prepares the
 * files in its own scratch folder, runs the step, disconnects the units and reads the files back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "app/set_up_steps.h"
#include "tests/input/input_test_support.h"
#include "tests/support/setup_file_writer.h"

namespace {

using input_test::ScratchFolder;
using setup_files::read_whole_file;
using setup_files::write_whole_file;

// The contents each log holds before the step; none when the log is missing.
struct LogCase {
  const char* name;
  std::optional<std::string> error_log;
  std::optional<std::string> warning_log;
};

void PrintTo(const LogCase& c, std::ostream* os) { *os << c.name; }

class LogFiles : public testing::TestWithParam<LogCase> {};

TEST_P(LogFiles, AreConnectedAndKeepTheirContents) {
  const LogCase& c = GetParam();
  // Has to come before the writes, because the log names are relative to the current folder.
  ScratchFolder folder;
  if (c.error_log) write_whole_file("vn.err", *c.error_log);
  if (c.warning_log) write_whole_file("vn.wrn", *c.warning_log);

  open_log_files();

  EXPECT_EQ(unit_file_name(33), resolve_file_name("vn.err"));
  EXPECT_EQ(unit_file_name(32), resolve_file_name("vn.wrn"));
  // The units are disconnected before reading, so the files are compared as they stand once
  // closed.
  disconnect_all_units();
  ASSERT_TRUE(std::filesystem::exists("vn.err"));
  ASSERT_TRUE(std::filesystem::exists("vn.wrn"));
  EXPECT_EQ(read_whole_file("vn.err"), c.error_log.value_or(""));
  EXPECT_EQ(read_whole_file("vn.wrn"), c.warning_log.value_or(""));
}

// The text with a zero byte is given its length of 8, since a plain literal would end at that byte
// and leave one character. Missing logs are expected to come out empty, the same as logs that were
// empty before.
INSTANTIATE_TEST_SUITE_P(
    Logs, LogFiles,
    testing::Values(LogCase{"BothMissing", std::nullopt, std::nullopt},
                    LogCase{"BothPresent", "error 1\r\nerror 2\r\n", "warning without a line end"},
                    LogCase{"OnlyErrorLogPresent", std::string("\x1a\0bytes\n", 8), std::nullopt},
                    LogCase{"OnlyWarningLogPresent", std::nullopt, "w\n\n\n"},
                    LogCase{"EmptyLogsStayEmpty", "", ""}),
    [](const testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

}  // namespace
