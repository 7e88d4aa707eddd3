// The plot writer on a model state set directly: point lines, plot slots, the
// model series at segment 32 and the month numbers.
#include <cmath>
#include <string>
#include <vector>

#include "tests/postproc/postproc_fixture.h"

namespace postproc_test {
namespace {

// Parameters show in test listings by their name.
template <class T>
  requires requires(const T& t) { t.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

using test_support::write_text_file;

std::vector<int> numbers(int first, int last) {
  std::vector<int> list;
  for (int jc = first; jc <= last; ++jc) list.push_back(jc);
  return list;
}

// A record as the contour reader leaves it: branch 1 from segment `first` to
// `last`, every bottom layer `bottom`, surface layer `surface`.
void set_record(int first, int last, int bottom, int surface) {
  branch_upstream_segment(1) = first;
  branch_downstream_segment(1) = last;
  for (int i = 1; i <= segment_count; ++i) segment_bottom_layer(i) = bottom;
  waterbody_surface_layer(1) = surface;
  current_day = 10.0f;
  year = 2001;
  month_name = "  January";
}

struct PointCase {
  const char* name;
  float length;            // of segment 2: the distance is half of it
  float top_2, top_3;      // layer tops at segment 2
  int surface;             // surface layer
  float depth;             // surface depth
  float temp, ldom, doxy;  // cell (2, 2)
  const char* line;
};

class PointLine : public PostprocTest, public testing::WithParamInterface<PointCase> {};

// One segment and one written layer: the third line of "cpl.dat" is the point.
TEST_P(PointLine, EditsDistanceElevationAndValues) {
  const PointCase& p = GetParam();
  build_model({3, 3, 1, 0, 0});
  set_constituents(numbers(1, 14), numbers(1, 14));
  set_record(2, 2, 2, p.surface);
  segment_length(2) = p.length;
  layer_top_elevation(2, 2) = p.top_2;
  layer_top_elevation(3, 2) = p.top_3;
  surface_depth(2) = p.depth;
  temperature(2, 2) = p.temp;
  constituent_concentration(2, 2, 10) = p.ldom;
  constituent_concentration(2, 2, 14) = p.doxy;
  write_text_file("pnv95.dat", "");

  write_plot_files(1, false);
  disconnect_all_units();

  const std::vector<std::string> lines = file_lines("cpl.dat");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], "ZONE T=\"constituents AT TIME  10.000\", I=  1, J=  1, F=POINT");
  EXPECT_EQ(lines[3], p.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PointLine,
    testing::Values(
        // the water surface halfway to the top of layer 3
        PointCase{"surface_layer", 1500.0f, 102.0f, 101.0f, 2, 0.5f, 12.5f, -99.0f, 8.2f,
                  "   750.0  101.25   12.5      -99.0       8.20    "},
        // layer 2 below the surface: its geometric centre
        PointCase{"below_surface", 200.0f, 102.0f, 101.0f, 1, 0.5f, 0.0f, 999.6f, 0.05f,
                  "   100.0" "  101.50" " " "  0.00    " " " " 0.100E+04" " " " 0.500E-01"},
        PointCase{"small_and_wide_values", 200.0f, 102.0f, 101.0f, 1, 0.0f, -0.005f, 25.123f, 999.4f,
                  "   100.0" "  101.50" " " "-0.500E-02" " " "  25.1    " " " "  999.    "},
        PointCase{"ties_and_negative_elevation", 4.5f, -10.0f, -12.5f, 1, 0.0f, 1000.0f, 0.125f, -0.5f,
                  "     2.2" "  -11.25" " " " 0.100E+04" " " " 0.125    " " " "-0.500    "},
        // layer 2 above the surface layer: no water, empty cells
        PointCase{"above_surface", 200.0f, 102.0f, 101.0f, 3, 0.5f, 12.5f, 1.0f, 2.0f,
                  "   100.0" "  101.50" " " " -99.0    " " " " -99.0    " " " " -99.0    "}),
    [](const testing::TestParamInfo<PointCase>& info) { return std::string(info.param.name); });

struct SlotCase {
  const char* name;
  std::vector<int> active;     // in list order
  std::vector<int> output_on;  // for waterbody 1
  const char* ldom;            // the two slot columns of the point line
  const char* doxy;
};

class PlotSlots : public PostprocTest, public testing::WithParamInterface<SlotCase> {};

// Slot s holds the s-th active constituent whose output is on; the columns
// show slots 10 and 14. Every constituent jc holds jc + 0.5.
TEST_P(PlotSlots, FollowOutputEnabledActiveConstituents) {
  const SlotCase& p = GetParam();
  build_model({3, 3, 1, 0, 3});
  set_constituents(p.active, p.output_on);
  set_record(2, 2, 2, 2);
  segment_length(2) = 200.0f;
  temperature(2, 2) = 5.0f;
  for (int jc = 1; jc <= constituent_count; ++jc) constituent_concentration(2, 2, jc) = float(jc) + 0.5f;
  write_text_file("pnv95.dat", "");

  write_plot_files(1, false);
  disconnect_all_units();

  const std::vector<std::string> lines = file_lines("cpl.dat");
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].substr(27), std::string(" ") + p.ldom + " " + p.doxy);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlotSlots,
    testing::Values(SlotCase{"none_active", {}, {}, " -99.0    ", " -99.0    "},
                    SlotCase{"nine_on", numbers(1, 17), numbers(1, 9), " -99.0    ", " -99.0    "},
                    SlotCase{"ten_on", numbers(1, 17), numbers(1, 10), "  10.5    ", " -99.0    "},
                    SlotCase{"thirteen_on", numbers(1, 13), numbers(1, 17), "  10.5    ", " -99.0    "},
                    // 5 not active, 7 output off: slots 1 2 3 4 6 8 9 10 11 12 13 14 15 16
                    SlotCase{"gaps",
                             {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
                             {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
                             "  12.5    ",
                             "  16.5    "},
                    // constituent 2 filling slot 10 is scaled
                    SlotCase{"constituent_2_scaled",
                             {1, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11, 12, 13, 14},
                             numbers(1, 14),
                             " 0.289E-04",
                             "  14.5    "}),
    [](const testing::TestParamInfo<SlotCase>& info) { return std::string(info.param.name); });

struct SeriesCase {
  const char* name;
  int segments, surface, bottom_32;
  float temp, oxygen, ldom;  // expected series values
};

class ModelSeries : public PostprocTest, public testing::WithParamInterface<SeriesCase> {};

// The mean of the surface layer and the layer below it at segment 32; a cell
// outside the grid or below the bottom counts as -99.0. The surface cell holds
// 20, 8 and 3, the layer below 10, 6 and 1 (temperature, doxy, ldom).
TEST_P(ModelSeries, MeanOfTopTwoLayersAtSegment32) {
  const SeriesCase& p = GetParam();
  build_model({p.segments, 5, 1, 0, 0});
  set_constituents(numbers(1, 14), numbers(1, 14));
  set_record(2, p.segments - 1, 5, p.surface);
  if (p.segments >= 32) {
    segment_bottom_layer(32) = p.bottom_32;
    for (int k = p.surface; k <= 5 && k <= p.surface + 1; ++k) {
      const bool top = k == p.surface;
      temperature(k, 32) = top ? 20.0f : 10.0f;
      constituent_concentration(k, 32, 14) = top ? 8.0f : 6.0f;
      constituent_concentration(k, 32, 10) = top ? 3.0f : 1.0f;
    }
  }
  write_text_file("pnv95.dat", "");

  write_plot_files(1, false);

  EXPECT_EQ(series_day.value(1), 10.0f);
  EXPECT_EQ(series_temperature.value(1), p.temp);
  EXPECT_EQ(series_oxygen.value(1), p.oxygen);
  EXPECT_EQ(series_ldom.value(1), p.ldom);
}

INSTANTIATE_TEST_SUITE_P(Cases, ModelSeries,
                         testing::Values(SeriesCase{"two_water_layers", 33, 2, 4, 15.0f, 7.0f, 2.0f},
                                         SeriesCase{"bottom_at_surface", 33, 2, 2, -39.5f, -45.5f, -48.0f},
                                         SeriesCase{"surface_above_last_layer", 33, 4, 5, 15.0f, 7.0f, 2.0f},
                                         SeriesCase{"surface_at_last_layer", 33, 5, 5, -39.5f, -45.5f, -48.0f},
                                         SeriesCase{"fewer_than_32_segments", 20, 2, 4, -99.0f, -99.0f, -99.0f}),
                         [](const testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// Constituent 2 in slot 10 is scaled by 1.1574E-5 (not by 1/86400): 1.0E9
// gives 11574.00 in the ldom series, where 1/86400 would give 11574.07.
TEST_F(PostprocTest, Constituent2FactorInSeries) {
  build_model({33, 5, 1, 0, 0});
  set_constituents({1, 3, 4, 5, 6, 7, 8, 9, 10, 2, 11, 12, 13, 14}, numbers(1, 14));
  set_record(2, 32, 5, 2);
  constituent_concentration(2, 32, 2) = 1.0e9f;
  constituent_concentration(3, 32, 2) = 1.0e9f;
  write_text_file("pnv95.dat", "");

  write_plot_files(1, false);
  write_plot_files(2, true);
  disconnect_all_units();

  EXPECT_EQ(file_lines("pnvdom.dat").at(3), "   10.0011574.00");
  EXPECT_NEAR(series_ldom.value(1), 11574.0f, 0.002f);
}

struct MonthCase {
  const char* name;
  const char* month;
  INTEGER number;
};

class MonthNumber : public PostprocTest, public testing::WithParamInterface<MonthCase> {};

// The month name matches over all 9 characters, case included.
TEST_P(MonthNumber, FromRightJustifiedName) {
  build_model({3, 3, 1, 0, 0});
  set_record(2, 2, 2, 2);
  month_name = GetParam().month;
  write_text_file("pnv95.dat", "");
  write_plot_files(1, false);
  EXPECT_EQ(zone_month.value(1), GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(Cases, MonthNumber,
                         testing::Values(MonthCase{"January", "  January", 1}, MonthCase{"May", "      May", 5},
                                         MonthCase{"September", "September", 9}, MonthCase{"December", " December", 12},
                                         MonthCase{"left_justified", "May      ", 0},
                                         MonthCase{"upper_case", "      MAY", 0},
                                         MonthCase{"lower_case", "  january", 0}),
                         [](const testing::TestParamInfo<MonthCase>& info) { return std::string(info.param.name); });

struct FillRangeCase {
  const char* name;
  int surface;       // of the record
  int bottom_2;      // bottom layer of segment 2, upstream of the first active segment
  bool fails;
};

class FillRanges : public PostprocTest, public testing::WithParamInterface<FillRangeCase> {};

// The columns from the surface layer to the bottom layer of every segment of
// the branches are filled, also upstream of the first active segment, where the
// contour reader reads nothing: a column that would leave the grid is failure
// 70 on the contour unit; an empty column is legal.
TEST_P(FillRanges, ColumnOutsideGridIsFailure70) {
  const FillRangeCase& p = GetParam();
  build_model({5, 5, 1, 0, 0});
  set_record(2, 4, 3, p.surface);
  segment_bottom_layer(2) = p.bottom_2;
  branch_first_active_segment(1) = 5;
  write_text_file("pnv95.dat", "");
  write_text_file(contour_name, "");
  connect_unit(contour_unit, contour_name, "old");  // as the contour reader left it
  auto write_one = [] {
    write_plot_files(1, false);
    std::exit(0);
  };
  if (p.fails)
    EXPECT_EXIT(write_one(), testing::ExitedWithCode(70), "value out of range, unit 46, file .*contour.opt");
  else
    EXPECT_EXIT(write_one(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FillRanges,
                         testing::Values(FillRangeCase{"inside", 2, 4, false},
                                         FillRangeCase{"surface_layer_0", 0, 4, true},
                                         FillRangeCase{"bottom_below_grid", 2, 6, true},
                                         FillRangeCase{"empty_columns_anywhere", 7, 6, false}),
                         [](const testing::TestParamInfo<FillRangeCase>& info) { return std::string(info.param.name); });

// Branch 1 held by no waterbody keeps the segment numbers of its card, which no
// check covers when the grid has no interior layer: its zone has no point line
// and nothing is read or written past the last segment.
TEST_F(PostprocTest, BranchOneOutsideWaterbodiesOnGridWithoutInteriorLayers) {
  build_model({5, 2, 2, 0, 0});
  waterbody_first_branch(1) = 2;
  branch_upstream_segment(2) = 2;
  branch_downstream_segment(2) = 4;
  branch_upstream_segment(1) = 3;
  branch_downstream_segment(1) = 9;
  waterbody_surface_layer(1) = 2;
  current_day = 10.0f;
  write_text_file("pnv95.dat", "");

  write_plot_files(1, false);
  disconnect_all_units();

  EXPECT_EQ(file_lines("cpl.dat"), (std::vector<std::string>{
                                       " TITLE =\"Reservoir\"",
                                       "VARIABLES = X, Z, temp, ldom, doxy",
                                       "ZONE T=\"constituents AT TIME  10.000\", I=  0, J=  7, F=POINT",
                                   }));
}

// Zone time stamps go to the record's entry of the per-zone tables; beyond 3000
// records the tables keep growing.
TEST_F(PostprocTest, ZoneTablesGrowPastThreeThousandRecords) {
  build_model({3, 3, 1, 0, 0});
  set_record(2, 2, 2, 2);
  segment_length(2) = 2.0f;
  write_text_file("pnv95.dat", "");
  for (INTEGER r = 1; r <= 3002; ++r) {
    current_day = float(r) + 0.5f;
    year = 1990 + r % 20;
    write_plot_files(r, false);
  }
  EXPECT_EQ(zone_julian_day.value(3002), 3002.5f);
  EXPECT_EQ(zone_year.value(3001), 1991);
  EXPECT_EQ(series_day.value(3002), 3002.5f);
  disconnect_all_units();
  const std::vector<std::string> lines = file_lines("cpl.dat");
  ASSERT_EQ(lines.size(), 2u + 3002u * 2u);
  EXPECT_EQ(lines.back().substr(0, 8), "     1.0");
}

}  // namespace
}  // namespace postproc_test
