/*
 * Checks that the restart reader brings back what the restart writer put out, and that a damaged
 * file ends the run with the right status and message. Most tests follow one path through the
 * global model state: build it, fill it with a pattern, write restart.rso, build it again, then
 * read the file and compare. The fixture gives each test its own current folder, so the short file
 * name resolves there. The last test goes one step further and runs the initial values on top of a
 * restored state.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "tests/init/fresh_model_state.h"
#include "tests/support/restart_writer.h"
#include "textio/unit_table.h"

using namespace init_test;

namespace {

// A fresh folder that is the current folder while the test runs.
class RestartFileTest : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable array
    // and not a string literal.
    char pattern[] = "/tmp/restart_file_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
  }
  void TearDown() override {
    // The way back uses the path saved before the change of folder, and comes first so that the
    // test folder is no longer the current one when it is deleted.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

  // Builds the state, fills it with the pattern and writes the restart file;
  // then builds the state afresh, ready for the reader.
  static void write_case(const ModelDimensions& d, const RestartWriteOptions& options, bool runs = false) {
    make_fresh_model_state(d);
    fill_restart_items_with_pattern(runs);
    write_restart_file("restart.rso", options);
    // Building the state again drops the pattern, so a match found after reading can come only
    // from the file. The two restart settings follow because they belong to this second state.
    make_fresh_model_state(d);
    restart_in = true;
    restart_input_file_name = "restart.rso";
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

ModelDimensions several_of_everything() {
  ModelDimensions d;
  d.waterbodies = 2;
  d.branches = 3;
  d.segments = 5;
  d.layers = 3;
  d.generic = 1;
  d.algal = 1;
  return d;
}

ModelDimensions one_of_each() {
  ModelDimensions d;
  d.waterbodies = 1;
  d.branches = 1;
  d.segments = 3;
  d.layers = 1;
  return d;
}

TEST_F(RestartFileTest, RoundTripsEveryRecordHoweverItIsLaidOut) {
  struct Case {
    const char* what;
    ModelDimensions dimensions;
    RestartWriteOptions options;
    bool runs;
  };
  // The options are values per line (0 keeps a record on one line), surplus values added after
  // each record, and the r*c form. So {4, 2, false} breaks records into lines of four values and
  // adds two that the reader must skip. The runs flag selects the pattern and has to be the same
  // when filling and when comparing.
  const Case cases[] = {
      {"each record on one line", several_of_everything(), {0, 0, false}, false},
      {"seven values a line", several_of_everything(), {7, 0, false}, false},
      {"one value a line", several_of_everything(), {1, 0, false}, false},
      {"surplus values after each record", several_of_everything(), {0, 3, false}, false},
      {"surplus values after split records", several_of_everything(), {4, 2, false}, false},
      {"repeated values written r*c", several_of_everything(), {5, 0, true}, true},
      {"one waterbody, branch and layer", one_of_each(), {0, 1, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_case(c.dimensions, c.options, c.runs);
    // Planes of the hydrodynamic field that the file does not hold.
    hydro_output_plane1.fill(-3.5f);
    // Set after write_case, which rebuilds the state. The two planes get different values, so a
    // read that overwrote either or mixed them up would show.
    hydro_output_plane5.fill(-4.5f);
    read_restart_file();
    EXPECT_EQ(restart_items_pattern_mismatch(c.runs), "");
    for (REAL v : hydro_output_plane1) EXPECT_EQ(v, -3.5f);
    for (REAL v : hydro_output_plane5) EXPECT_EQ(v, -4.5f);
    // The reader must also let go of its unit, or the next case would start with unit 11 still
    // connected.
    EXPECT_FALSE(unit_connected(11));
  }
}

TEST_F(RestartFileTest, RecordLengthsFollowTheDimensions) {
  // One waterbody: record 2 holds 3 + 7 values and record 4 holds 2 + 7.
  make_fresh_model_state(one_of_each());
  const std::vector<std::vector<std::string>> records = restart_record_values();
  ASSERT_EQ(records.size(), 11u);
  // Records are numbered from 1 but the vector counts from 0, so records[1] is record 2 with 3 + 7
  // = 10 values.
  EXPECT_EQ(records[1].size(), 10u);
  EXPECT_EQ(records[3].size(), 9u);
  // Record 11: layers x segments x (80 + 2 x constituents).
  EXPECT_EQ(records[10].size(), std::size_t(1 * 3 * (80 + 2 * constituent_count)));
}

TEST_F(RestartFileTest, ColdStartOpensNoFile) {
  make_fresh_model_state(several_of_everything());
  restart_in = false;
  // Trying to open this name would end the process, so merely returning from the reader shows that
  // no file was looked for.
  restart_input_file_name = "does_not_exist.rso";
  current_day = 12.5f;
  read_restart_file();
  EXPECT_EQ(current_day, 12.5f);
  EXPECT_FALSE(unit_connected(11));
}

TEST_F(RestartFileTest, MissingFileEndsTheRunOnUnit11) {
  make_fresh_model_state(several_of_everything());
  restart_in = true;
  // The expected message has a slash directly before missing.rso, so the leading blanks must be
  // dropped and the folder put in front.
  restart_input_file_name = "  missing.rso";
  // EXPECT_EXIT runs the reader in a child process, so the exit leaves the test itself running,
  // and matches the pattern against what the child wrote to stderr.
  EXPECT_EXIT(read_restart_file(), testing::ExitedWithCode(29),
              "runlib: severe \\(29\\): file not found, unit 11, file /.*/missing.rso\n");
}

TEST_F(RestartFileTest, BadFilesEndTheRun) {
  struct Case {
    const char* what;
    int cut_after_record;  // records kept; -1 keeps all
    int bad_record;        // record (from 1) whose second value is replaced; 0 none
    const char* bad_value;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {"file without record 11", 10, 0, "", 24, "end-of-file during read, unit 11"},
      {"file ending inside record 5", 4, 0, "", 24, "end-of-file during read, unit 11"},
      {"empty file", 0, 0, "", 24, "end-of-file during read, unit 11"},
      {"malformed number in record 7", -1, 7, "1.2.3", 59, "list-directed I/O syntax error, unit 11"},
      {"letters in record 3", -1, 3, "abc", 59, "list-directed I/O syntax error, unit 11"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_fresh_model_state(several_of_everything());
    fill_restart_items_with_pattern();
    std::vector<std::vector<std::string>> records = restart_record_values();
    // The value is replaced before the text is laid out, so the record keeps its length and only
    // the one number is wrong.
    if (c.bad_record > 0) records[c.bad_record - 1][1] = c.bad_value;
    if (c.cut_after_record >= 0) records.resize(c.cut_after_record);
    std::string text = restart_file_text(records, {6, 0, false});
    // This row is picked out by its label, so the text here and in the table must stay the same.
    // Records 1 to 4 are whole, and these three values begin record 5.
    if (std::string(c.what) == "file ending inside record 5") text += " 1.0 2.0 3.0\n";
    write_text_file("restart.rso", text);
    make_fresh_model_state(several_of_everything());
    restart_in = true;
    restart_input_file_name = "restart.rso";
    EXPECT_EXIT(read_restart_file(), testing::ExitedWithCode(c.status),
                std::string("runlib: severe \\(") + std::to_string(c.status) + "\\): " + c.message +
                    ", file /.*/restart.rso\n");
  }
}

TEST_F(RestartFileTest, SurfaceLayerPastTheLastLayerEndsTheRunNamingTheSegment) {
  // several_of_everything() has 3 layers and 5 segments. Values below 1 and at
  // the last layer are the later steps' to handle; past it there is no cell.
  struct Case {
    INTEGER segment;
    INTEGER layer;
    bool accepted;
  };
  // Layer 3 is the last one accepted and 4 the first refused. The largest INTEGER would expose a
  // check that overflows, for instance by adding 1 before comparing.
  const Case cases[] = {{4, 3, true}, {4, 0, true}, {2, -7, true}, {4, 4, false}, {1, 2147483647, false}, {5, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("segment " + std::to_string(c.segment) + ", layer " + std::to_string(c.layer));
    make_fresh_model_state(several_of_everything());
    fill_restart_items_with_pattern();
    // Changed after the pattern is filled and before writing, so this one layer is all that
    // differs from a file that reads well.
    segment_top_layer(c.segment) = c.layer;
    write_restart_file("restart.rso", {6, 0, false});
    make_fresh_model_state(several_of_everything());
    restart_in = true;
    restart_input_file_name = "restart.rso";
    if (c.accepted) {
      read_restart_file();
      EXPECT_EQ(segment_top_layer(c.segment), c.layer);
      continue;
    }
    // The leading ^ allows no output before the message. The second line has to name the record,
    // the layer, the segment and the layer count.
    EXPECT_EXIT(read_restart_file(), testing::ExitedWithCode(70),
                "^runlib: severe \\(70\\): value out of range, unit 11, file /.*/restart.rso\n"
                "restart file record 9: surface layer " + std::to_string(c.layer) + " of segment " +
                    std::to_string(c.segment) + " exceeds 3 layers\n");
  }
}

}  // namespace

namespace {

// Guards the order of the two set-up steps: initial values run after the restart read and may
// overwrite just the items listed in the table. An item newly reset by that step fails here until
// it is added.
TEST_F(RestartFileTest, InitialValuesThenResetOnlyTheRestoredItemsTheyOwn) {
  write_case(several_of_everything(), {8, 0, false});
  read_restart_file();
  ASSERT_EQ(restart_items_pattern_mismatch(), "");
  std::vector<std::vector<std::string>> before;
  for (const std::vector<RestartItem>& record : restart_records())
    for (const RestartItem& item : record) before.push_back(restart_item_values(item));

  set_initial_values();

  // The items that the initial values set again, with the value they get.
  const std::map<std::string, std::string> reset = {
      {"elapsed_seconds_copy", "0"},    {"branch_constituent_state", "0"}, {"waterbody_state_1", "0"},
      {"waterbody_state_2", "0"},       {"branch_state_11", "0"},          {"branch_state_12", "0"},
      {"branch_state_13", "0"},         {"branch_state_14", "0"},          {"branch_state_15", "0"},
      {"branch_state_16", "0"},         {"branch_state_17", "0"},          {"branch_state_18", "0"},
      {"branch_state_19", "0"},         {"branch_state_20", "0"},          {"branch_state_21", "0"},
      {"branch_layer_state_3", "0"},    {"branch_layer_state_4", "0"},     {"surface_depth", "0"},
      {"waterbody_surface_layer", "2"}, {"segment_flag_state", "F"},
  };
  // Index into the flat list taken before the step. It stays in line because both loops walk
  // restart_records() in the same order and advance once per item.
  std::size_t a = 0;
  std::size_t reset_items = 0;
  for (const std::vector<RestartItem>& record : restart_records())
    for (const RestartItem& item : record) {
      SCOPED_TRACE(item.name);
      const std::vector<std::string> after = restart_item_values(item);
      const auto r = reset.find(item.name);
      if (r != reset.end()) ++reset_items;
      for (std::size_t n = 0; n < after.size(); ++n)
        ASSERT_EQ(after[n], r == reset.end() ? before[a][n] : r->second) << "value " << n;
      ++a;
    }
  // A name in the table that matches no restart item would otherwise go unnoticed; counting the
  // matches makes it fail.
  EXPECT_EQ(reset_items, reset.size());
}

}  // namespace
