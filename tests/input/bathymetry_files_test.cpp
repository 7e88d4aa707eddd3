/*
 * Runs read_bathymetry_files on small bathymetry files and compares the model arrays with numbers
 * that tell where in the file they stood. A test sizes the model state, sets the branch ranges,
 * waterbody ranges, units and file names in the shared model arrays, writes its files into a
 * scratch folder and then calls the reader. That order matters, because the reader takes its
 * segment range and its files from those arrays. Further tests cover single fields, a short line,
 * a waterbody without segments, two overlapping waterbodies and input that ends the process with a
 * report.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/set_up_steps.h"
#include "tests/input/input_test_support.h"
#include "tests/support/setup_file_writer.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;
using input_test::ScratchFolder;
using setup_files::BathymetryFile;
using setup_files::bathymetry_lines;
using setup_files::field8;
using setup_files::numbered_bathymetry;
using setup_files::write_file_lines;

// Negative, and so unlike the numbers expected from the files here; a cell that still holds it
// after the read was not written.
constexpr REAL untouched = -7.0f;

// Run before the read, so that cells outside the waterbody can be told from cells the reader set
// to zero.
void fill_bathymetry_arrays(REAL v) {
  segment_length.fill(v);
  segment_initial_surface_elevation.fill(v);
  bathymetry_segment_array_3.fill(v);
  bathymetry_segment_array_4.fill(v);
  layer_thickness.fill(v);
  cell_width.fill(v);
}

// One waterbody of one branch; its file describes the branch and a boundary cell
// on each side.
struct ShapeCase {
  const char* name;
  INTEGER upstream;
  INTEGER downstream;
  INTEGER segments;
  INTEGER layers;
};

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class BathymetryShape : public testing::TestWithParam<ShapeCase> {};

// Every value of numbered_bathymetry tells its place, so a block read out of step,
// a column read into the wrong segment or a cell left unread shows as a mismatch.
TEST_P(BathymetryShape, EveryValueLandsInItsCell) {
  const ShapeCase& c = GetParam();
  ScratchFolder folder;
  ModelStateScope state(ModelShape{.segments = c.segments, .layers = c.layers});
  branch_upstream_segment(1) = c.upstream;
  branch_downstream_segment(1) = c.downstream;
  waterbody_first_branch(1) = waterbody_last_branch(1) = 1;
  bathymetry_unit(1) = 40;
  bathymetry_file_name(1) = "wb1.npt";
  fill_bathymetry_arrays(untouched);
  // The file starts at the boundary cell before the branch and ends at the one after it. Branch
  // segments 2 to 5 give places 1 to 6, which is why the file is built with last - first + 1
  // segments.
  const int first = c.upstream - 1;
  const int last = c.downstream + 1;
  BathymetryFile file = numbered_bathymetry(last - first + 1, c.layers);
  // Text that is no number stands after the last block; the read must end without reaching for it.
  file.trailing_lines = {"lines after the last block are not read", "x y z"};
  write_file_lines("wb1.npt", bathymetry_lines(file));

  read_bathymetry_files();

  for (int i = 1; i <= c.segments; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    const bool described = i >= first && i <= last;
    // For the branch 3 to 5 in a grid of nine, first is 2, so segment 4 is place 3: its length is
    // 103 and its width in layer 2 is 32. Segments 1 and 7 to 9 keep -7.
    const int t = i - first + 1;  // place in the file
    // Exact comparison is sound here, since these small whole numbers have exact float values.
    EXPECT_EQ(segment_length(i), described ? 100.0f + t : untouched);
    EXPECT_EQ(segment_initial_surface_elevation(i), described ? 200.0f + t : untouched);
    EXPECT_EQ(bathymetry_segment_array_3(i), described ? 300.0f + t : untouched);
    EXPECT_EQ(bathymetry_segment_array_4(i), described ? 400.0f + t : untouched);
    for (int k = 1; k <= c.layers; ++k)
      EXPECT_EQ(cell_width(k, i), described ? 10.0f * t + k : untouched) << "layer " << k;
  }
  // Thickness is held per layer and waterbody, not per segment, so it is checked once for
  // waterbody 1.
  for (int k = 1; k <= c.layers; ++k) EXPECT_EQ(layer_thickness(k, 1), k + 0.5f) << "layer " << k;
  // The reader has to release its unit once the file is read.
  EXPECT_FALSE(unit_connected(40));
}

INSTANTIATE_TEST_SUITE_P(
    OneWaterbody, BathymetryShape,
    testing::Values(
        // six segments a block, twelve layers: two lines of widths, the second with two values
        ShapeCase{"TwelveLayers", 2, 5, 6, 12},
        // ten segments fill one line exactly; eleven need a second line with one value
        ShapeCase{"TenSegments", 2, 9, 10, 3},
        ShapeCase{"ElevenSegments", 2, 10, 12, 3},
        // segments outside the waterbody keep their values
        ShapeCase{"WaterbodyInsideALargerGrid", 3, 5, 9, 10},
        ShapeCase{"OneLayer", 2, 4, 5, 1}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.name); });

// How one 8-column field of the file reads.
struct FieldCase {
  const char* name;
  std::string field;
  REAL value;
};

void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class BathymetryField : public testing::TestWithParam<FieldCase> {};

// Replaces one length in an otherwise regular file and checks both that field and the one after
// it. The neighbour shows that the odd field took up exactly its eight columns.
TEST_P(BathymetryField, ReadsAsANumberOfTheBlock) {
  const FieldCase& c = GetParam();
  ScratchFolder folder;
  ModelStateScope state(ModelShape{.segments = 5, .layers = 2});
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 4;
  waterbody_first_branch(1) = waterbody_last_branch(1) = 1;
  bathymetry_unit(1) = 40;
  bathymetry_file_name(1) = "wb1.npt";
  BathymetryFile file = numbered_bathymetry(5, 2);
  // Index 2 is the third place in the file. The file begins at segment 1, one before the branch,
  // so the field belongs to segment 3.
  file.segment_lengths[2] = c.field;
  write_file_lines("wb1.npt", bathymetry_lines(file));

  read_bathymetry_files();

  EXPECT_EQ(segment_length(3), c.value);
  EXPECT_EQ(segment_length(4), 104.0f);
}

// A number without a point is taken at face value, 12 as 12.0, with no implied decimals. Blanks
// after the digits do not count as zeros, and a field of blanks reads as 0 rather than as an
// error.
INSTANTIATE_TEST_SUITE_P(
    Fields, BathymetryField,
    testing::Values(FieldCase{"DecimalPoint", field8("12.5"), 12.5f},
                    FieldCase{"NoDecimalPoint", field8("12"), 12.0f},
                    FieldCase{"LeftJustified", "12      ", 12.0f},
                    FieldCase{"Blank", "        ", 0.0f},
                    FieldCase{"Negative", field8("-3.25"), -3.25f}),
    [](const testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST(Bathymetry, LineEndingBeforeItsLastFieldReadsZero) {
  ScratchFolder folder;
  ModelStateScope state(ModelShape{.segments = 5, .layers = 2});
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 4;
  waterbody_first_branch(1) = waterbody_last_branch(1) = 1;
  bathymetry_unit(1) = 40;
  bathymetry_file_name(1) = "wb1.npt";
  std::vector<std::string> lines = bathymetry_lines(numbered_bathymetry(5, 2));
  lines[3].resize(4 * 8);  // block 1: segments 1 to 4 only
  write_file_lines("wb1.npt", lines, "\n");

  read_bathymetry_files();

  EXPECT_EQ(segment_length(4), 104.0f);
  EXPECT_EQ(segment_length(5), 0.0f);
  // The next block is still in step: the missing length was not fetched from the following line,
  // which would have shifted this value.
  EXPECT_EQ(segment_initial_surface_elevation(5), 205.0f);
}

// A waterbody whose first branch lies downstream of its last one describes no
// segment. Each per-segment block is still one input statement: it passes over
// its blank line and heading and then one further line, where it stops at its
// first field with no value to take. No cell width follows.
TEST(Bathymetry, WaterbodyWithNoSegmentsStillPassesOverItsBlocks) {
  ScratchFolder folder;
  ModelStateScope state(ModelShape{.branches = 2, .segments = 11, .layers = 2});
  branch_upstream_segment(1) = 8;
  branch_downstream_segment(1) = 10;
  branch_upstream_segment(2) = 2;
  branch_downstream_segment(2) = 4;
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 2;  // segments 7 to 5: none
  bathymetry_unit(1) = 40;
  bathymetry_file_name(1) = "wb1.npt";
  fill_bathymetry_arrays(untouched);
  // The lines are put together by hand because the layout differs from a file with segments. The
  // numbers 91 to 96 appear in no expectation, so a heading or a skipped line taken as data shows
  // up.
  std::vector<std::string> lines = {"title"};
  for (int block = 1; block <= 4; ++block) {
    lines.push_back("");
    lines.push_back("    91.0    92.0");
    lines.push_back("    93.0    94.0");  // the statement's own line, no value taken
  }
  lines.push_back("");
  lines.push_back("    95.0    96.0");
  // Thicknesses depend on the layers alone and are read even without segments. A reader one line
  // out of step would find 95 and 96 here.
  lines.push_back(field8("1.5") + field8("2.5"));
  write_file_lines("wb1.npt", lines);

  read_bathymetry_files();

  EXPECT_EQ(layer_thickness(1, 1), 1.5f);
  EXPECT_EQ(layer_thickness(2, 1), 2.5f);
  for (int i = 1; i <= 11; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_EQ(segment_length(i), untouched);
    EXPECT_EQ(segment_initial_surface_elevation(i), untouched);
    EXPECT_EQ(cell_width(1, i), untouched);
  }
  EXPECT_FALSE(unit_connected(40));
}

// Waterbody 1 covers segments 1 to 5, waterbody 2 segments 4 to 8.
class TwoWaterbodies : public testing::Test {
 protected:
  // Declared before the state, so the folder is made first and removed last, after the model state
  // has gone.
  ScratchFolder folder;
  ModelStateScope state{ModelShape{.waterbodies = 2, .branches = 2, .segments = 8, .layers = 3}};

  void SetUp() override {
    branch_upstream_segment(1) = 2;
    branch_downstream_segment(1) = 4;
    branch_upstream_segment(2) = 5;
    branch_downstream_segment(2) = 7;
    for (INTEGER jw = 1; jw <= 2; ++jw) {
      waterbody_first_branch(jw) = waterbody_last_branch(jw) = jw;
      // Gives units 40 and 43, so that a report tells by its unit which of the two files failed.
      bathymetry_unit(jw) = 40 + 3 * (jw - 1);
      bathymetry_file_name(jw) = "wb" + std::to_string(jw) + ".npt";
    }
    write_file_lines("wb1.npt", bathymetry_lines(numbered_bathymetry(5, 3)));
    // The values of the second file are raised by 1000, which shows from which file a shared
    // segment got its number.
    write_file_lines("wb2.npt", bathymetry_lines(numbered_bathymetry(5, 3, 1000.0)));
  }
};

TEST_F(TwoWaterbodies, SecondFileOverwritesTheSharedSegments) {
  read_bathymetry_files();

  for (int i = 1; i <= 8; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    // The second file starts at segment 4, so places count from there. Segment 5 is place 5 of the
    // first file and place 2 of the second; its length must end as 1102, not 105.
    const bool second = i >= 4;
    const REAL base = second ? 1000.0f : 0.0f;
    const int t = second ? i - 3 : i;
    EXPECT_EQ(segment_length(i), base + 100.0f + t);
    EXPECT_EQ(bathymetry_segment_array_4(i), base + 400.0f + t);
    EXPECT_EQ(cell_width(3, i), base + 10.0f * t + 3);
  }
  EXPECT_EQ(layer_thickness(2, 1), 2.5f);
  // Thickness has a column per waterbody, so the second file leaves that of the first in place.
  EXPECT_EQ(layer_thickness(2, 2), 1002.5f);
  EXPECT_FALSE(unit_connected(40));
  EXPECT_FALSE(unit_connected(43));
}

struct FailureCase {
  const char* name;
  // Runs after SetUp has written two good files and set the ranges, and damages one thing among
  // them.
  std::function<void()> spoil;
  int status;
  // A regular expression matched against the error output, hence the escaped points and the open
  // folder part before the file name.
  const char* report;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

// TwoWaterbodies already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second testing::Test base.
class BathymetryFailure : public TwoWaterbodies, public testing::WithParamInterface<FailureCase> {};

TEST_P(BathymetryFailure, EndsTheRunNamingUnitAndFile) {
  const FailureCase& c = GetParam();
  c.spoil();
  // The read runs in a child process, which sees the spoiled state and ends with the given status,
  // while the test process goes on.
  EXPECT_EXIT(read_bathymetry_files(), testing::ExitedWithCode(c.status), c.report);
}

// Faults in a bathymetry file are reported with its own unit and name. Faulty ranges come from the
// control file, so those rows expect unit 10 and vn_con.npt. A first segment of 1 makes the file
// start at 0, a last segment of 8 makes it end at 9 of 8, and branch 3 lies beyond the two
// branches.
INSTANTIATE_TEST_SUITE_P(
    Files, BathymetryFailure,
    testing::Values(
        FailureCase{"SecondFileMissing", [] { std::filesystem::remove("wb2.npt"); }, 29,
                    "file not found, unit 43, file .*wb2\\.npt"},
        FailureCase{"FirstFileEndsBeforeTheLastWidth",
                    [] {
                      std::vector<std::string> lines = bathymetry_lines(numbered_bathymetry(5, 3));
                      lines.pop_back();
                      write_file_lines("wb1.npt", lines);
                    },
                    24, "end-of-file during read, unit 40, file .*wb1\\.npt"},
        FailureCase{"FieldThatIsNoNumber",
                    [] {
                      BathymetryFile file = numbered_bathymetry(5, 3, 1000.0);
                      // Eight columns wide like a proper field, so the neighbouring fields stay in
                      // place and the bad text alone causes the error.
                      file.layer_thicknesses[1] = "   1.x.2";
                      write_file_lines("wb2.npt", bathymetry_lines(file));
                    },
                    64, "input conversion error, unit 43, file .*wb2\\.npt"},
        // The grid check of the control file keeps a boundary cell before every
        // branch; without it the file would reach below segment 1.
        FailureCase{"RangeBelowTheFirstSegment", [] { branch_upstream_segment(1) = 1; }, 70,
                    "value out of range, unit 10, file .*vn_con\\.npt"},
        FailureCase{"RangeBeyondTheLastSegment", [] { branch_downstream_segment(2) = 8; }, 70,
                    "value out of range, unit 10, file .*vn_con\\.npt"},
        FailureCase{"BranchOutsideTheTable", [] { waterbody_last_branch(2) = 3; }, 70,
                    "value out of range, unit 10, file .*vn_con\\.npt"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
