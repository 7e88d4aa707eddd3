// The input buffer of a connection is sized by the file when it is small. A
// file that grows after it was connected, with lines far longer than that
// size, must still read record by record, complete and in order.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/textio/scratch_folder.h"
#include "textio/unit_table.h"

namespace {

TEST(InputBuffer, SmallFileThatGrowsAfterConnectingReadsCompletely) {
  ScratchFolder folder;
  write_file("grows.dat", "one\r\n");
  connect_unit(25, "grows.dat", "old");
  std::vector<std::string> expected = {"one"};
  {
    std::ofstream more("grows.dat", std::ios::binary | std::ios::app);
    for (int i = 1; i <= 6; ++i) {
      const std::string line(std::size_t(3000 * i), char('a' + i));
      more << line << (i % 2 == 0 ? "\n" : "\r\n");
      expected.push_back(line);
    }
    more << "last without a line end";
    expected.push_back("last without a line end");
  }
  std::vector<std::string> read;
  std::string_view record;
  while (read_record(25, record)) read.emplace_back(record);
  disconnect_all_units();
  EXPECT_EQ(read, expected);
}

}  // namespace
