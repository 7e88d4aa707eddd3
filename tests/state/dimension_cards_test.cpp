// The dimension step read from a control file: the title lines and cards C02 to
// C05 by column, the position it leaves the control file at, and its failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/set_up_steps.h"
#include "state/allocation.h"
#include "state/model_state.h"
#include "textio/unit_table.h"

namespace {

// A fresh current folder for one test, removed afterwards; the model state of
// earlier tests is dropped, since the dimension step creates the title lines.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    discard_model_state();
    std::string pattern = (std::filesystem::temp_directory_path() / "dimension-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    disconnect_all_units();
    discard_model_state();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

void write_file(const char* name, const std::vector<std::string>& lines) {
  std::FILE* f = std::fopen(name, "wb");
  ASSERT_NE(f, nullptr);
  for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
  std::fclose(f);
}

// Eight-column fields after the label in columns 1 to 8.
std::string data_line(const char* label, std::vector<std::string> fields) {
  std::string line = label;
  line.resize(8, ' ');
  for (std::string f : fields) {
    if (f.size() < 8) f.insert(0, 8 - f.size(), ' ');
    line += f;
  }
  return line;
}

struct DimensionLines {
  std::vector<std::string> title = {"        run 1"};
  std::string c02 = data_line("NWB", {"1", "1", "10", "6"});
  std::string c03 = data_line("NTR", {"0", "0", "0", "0", "0", "0", "0", "0"});
  std::string c04 = data_line("NGC", {"0", "0", "0", "0", "0"});
  std::string c05 = data_line("NOD", {"10"});
};

// Three skipped lines, ten title lines, the four dimension cards (each with its
// blank line and heading) and the first line of the next card.
std::vector<std::string> control_lines(const DimensionLines& d) {
  std::vector<std::string> lines = {"skipped line 1", "skipped line 2", "skipped line 3"};
  for (int k = 0; k < 10; ++k) lines.push_back(k < int(d.title.size()) ? d.title[k] : "");
  const std::string* cards[] = {&d.c02, &d.c03, &d.c04, &d.c05};
  for (const std::string* card : cards) {
    lines.push_back("");
    lines.push_back("HEADING  FIELD1  FIELD2  FIELD3  FIELD4");
    lines.push_back(*card);
  }
  lines.push_back("first line after card C05");
  return lines;
}

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

TEST(DimensionCards, ReadTitleLinesAndEveryCountByColumn) {
  ScratchFolder folder;
  DimensionLines d;
  d.title = {"LABEL   first title line", "12345678", std::string(8, 'x') + std::string(72, 'y') + "cut off",
             "        indented title"};
  d.c02 = data_line("NWB", {"2", "3", "11", "7"});
  // Every count distinct, also from the totals and first positions they give.
  d.c03 = data_line("NTR", {"4", "5", "6", "8", "1", "9", "10", "12"});
  d.c04 = data_line("NGC", {"13", "14", "16", "17", "18"});
  d.c05 = data_line("NOD", {"20"});
  write_file("vn_con.npt", control_lines(d));

  read_dimension_cards();

  EXPECT_EQ(title_lines(1).view(), padded("first title line", 72));
  EXPECT_EQ(title_lines(2).view(), padded("", 72));  // columns 1 to 8 are dropped
  EXPECT_EQ(title_lines(3).view(), std::string(72, 'y'));  // cut at column 80
  EXPECT_EQ(title_lines(4).view(), padded("indented title", 72));
  EXPECT_EQ(title_lines(10).view(), padded("", 72));
  EXPECT_EQ(title_lines(11).view(), padded("", 72));  // the run stamp comes later

  const struct {
    const char* name;
    INTEGER got, want;
  } counts[] = {
      {"waterbody_count", waterbody_count, 2},
      {"branch_count", branch_count, 3},
      {"segment_count", segment_count, 11},  // segments before layers on the card
      {"layer_count", layer_count, 7},
      {"tributary_count", tributary_count, 4},
      {"branch_structure_max", branch_structure_max, 5},
      {"interior_barrier_count", interior_barrier_count, 6},
      {"withdrawal_count", withdrawal_count, 8},
      {"connection_a_count", connection_a_count, 1},
      {"connection_b_count", connection_b_count, 9},
      {"connection_c_count", connection_c_count, 10},
      {"connection_d_count", connection_d_count, 12},
      {"generic_constituent_count", generic_constituent_count, 13},
      {"suspended_solids_count", suspended_solids_count, 14},
      {"algal_group_count", algal_group_count, 16},
      {"epiphyton_group_count", epiphyton_group_count, 17},  // before CBOD on the card
      {"cbod_group_count", cbod_group_count, 18},
      {"output_date_max", output_date_max, 20},
      {"constituent_count", constituent_count, 75},  // 14 + 13 + 14 + 18 + 16
      {"cbod_first_index", cbod_first_index, 39},    // after 1, the generic and solids groups and 10 more
      {"algae_first_index", algae_first_index, 57},  // after the 18 CBOD groups
      {"inflow_total_count", inflow_total_count, 36},   // 4 + 32 connections
      {"outflow_total_count", outflow_total_count, 40},  // 8 + 32
  };
  for (const auto& c : counts) EXPECT_EQ(c.got, c.want) << c.name;

  // The control file stays connected, positioned after the data line of card C05.
  EXPECT_TRUE(unit_connected(control_file_unit));
  std::string_view next;
  ASSERT_TRUE(read_record(control_file_unit, next));
  EXPECT_EQ(next, "first line after card C05");
}

TEST(DimensionCards, FieldRulesOfTheDataLines) {
  const struct {
    const char* what;
    std::string c02;
    INTEGER waterbodies, branches, segments, layers;
  } cases[] = {
      {"plain fields", data_line("NWB", {"1", "2", "30", "40"}), 1, 2, 30, 40},
      {"a comma ends a field early", "NWB     2,3,11,7", 2, 3, 11, 7},
      {"a short line reads the missing fields as 0", data_line("NWB", {"5", "6"}), 5, 6, 0, 0},
      {"blanks inside a field are ignored", data_line("NWB", {"  1 2   ", " 3 ", "1  0", "4"}), 12, 3, 10, 4},
      {"fields beyond the fourth are ignored", data_line("NWB", {"1", "1", "8", "5", "99", "98"}), 1, 1, 8, 5},
      {"a blank field reads as 0", data_line("NWB", {"1", "", "8", "5"}), 1, 0, 8, 5},
      {"negative counts are stored as read", data_line("NWB", {"-1", "2", "-8", "5"}), -1, 2, -8, 5},
      {"only the label", "NWB", 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    DimensionLines d;
    d.c02 = c.c02;
    d.c04 = data_line("NGC", {"-2", "1", "0", "0", "0"});
    write_file("vn_con.npt", control_lines(d));
    read_dimension_cards();
    EXPECT_EQ(waterbody_count, c.waterbodies);
    EXPECT_EQ(branch_count, c.branches);
    EXPECT_EQ(segment_count, c.segments);
    EXPECT_EQ(layer_count, c.layers);
    // The next cards are read from their own lines whatever this one held.
    EXPECT_EQ(output_date_max, 10);
    EXPECT_EQ(generic_constituent_count, -2);
    EXPECT_EQ(constituent_count, 15);  // the negative group takes no position
  }
}

TEST(DimensionCardsDeathTest, MissingControlFileIsFailure29) {
  ScratchFolder folder;
  EXPECT_EXIT(read_dimension_cards(), testing::ExitedWithCode(29),
              "runlib: severe \\(29\\): file not found, unit 10, file .*vn_con\\.npt");
}

TEST(DimensionCardsDeathTest, FileEndingBeforeCardC05IsFailure24) {
  ScratchFolder folder;
  std::vector<std::string> lines = control_lines(DimensionLines{});
  lines.resize(lines.size() - 2);  // the data line of card C05 is missing
  write_file("vn_con.npt", lines);
  EXPECT_EXIT(read_dimension_cards(), testing::ExitedWithCode(24),
              "runlib: severe \\(24\\): end-of-file during read, unit 10, file .*vn_con\\.npt");
}

TEST(DimensionCardsDeathTest, NonNumericCountIsFailure64) {
  ScratchFolder folder;
  DimensionLines d;
  d.c03 = data_line("NTR", {"0", "two", "0", "0", "0", "0", "0", "0"});
  write_file("vn_con.npt", control_lines(d));
  EXPECT_EXIT(read_dimension_cards(), testing::ExitedWithCode(64),
              "runlib: severe \\(64\\): input conversion error, unit 10, file .*vn_con\\.npt");
}

}  // namespace
