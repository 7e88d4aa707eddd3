// The zero fills and the three units of every waterbody.
#include <gtest/gtest.h>

#include <string>

#include "app/set_up_steps.h"
#include "state/model_state.h"
#include "tests/support/fresh_model_state.h"

namespace {

// The counter starts at 40 and moves on by three per waterbody, so three waterbodies leave it at
// 40 + 3 * 3 = 49. A count of -2 has to act like 0.
TEST(WaterbodyUnits, ThreeConsecutiveUnitsPerWaterbodyFrom40) {
  const struct {
    INTEGER waterbodies;
    INTEGER next_after;
  } cases[] = {{0, 40}, {1, 43}, {3, 49}, {-2, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.waterbodies) + " waterbodies");
    ModelDimensions d;
    d.waterbodies = c.waterbodies;
    build_fresh_model_state(d);
    // A value that no case expects goes in first, so a number left over from the previous case
    // cannot pass the check below.
    next_unit_number = -1;
    fill_zeros_and_number_waterbody_units();
    EXPECT_EQ(next_unit_number, c.next_after);
    for (INTEGER jw = 1; jw <= c.waterbodies; ++jw) {
      EXPECT_EQ(bathymetry_unit(jw), 40 + 3 * (jw - 1)) << jw;
      EXPECT_EQ(waterbody_unit_2(jw), 41 + 3 * (jw - 1)) << jw;
      EXPECT_EQ(waterbody_unit_3(jw), 42 + 3 * (jw - 1)) << jw;
    }
  }
}

TEST(WaterbodyUnits, BathymetryUnitsOfThreeWaterbodies) {
  ModelDimensions d;
  d.waterbodies = 3;
  build_fresh_model_state(d);
  fill_zeros_and_number_waterbody_units();
  EXPECT_EQ(bathymetry_unit(1), 40);
  EXPECT_EQ(bathymetry_unit(2), 43);
  EXPECT_EQ(bathymetry_unit(3), 46);
}

TEST(ZeroFills, InflowTablesAndDateListsReadZeroEverywhere) {
  ModelDimensions d;
  d.waterbodies = 2;
  d.tributaries = 1;
  d.connections_a = 2;
  d.withdrawals = 1;
  d.output_dates = 3;
  d.generic = 1;
  build_fresh_model_state(d);
  // An ASSERT ends the test at once when the size differs, before the loops below run over tables
  // of another shape.
  ASSERT_EQ(tributary_segment.size(), 3);

  // Whatever they held before, the fills leave zero in every element ...
  Array<REAL>* real_tables[] = {&tributary_value_a,    &tributary_value_b,    &tributary_concentration,
                                &output_group_1_dates, &card85_dates,         &output_group_3_dates,
                                &output_group_4_dates, &contour_dates,        &output_group_5_dates,
                                &output_group_2_dates, &output_group_7_dates, &card90_dates,
                                &restart_dates,        &tributary_c56_value,  &tributary_c55_value};
  // After this fill, a zero found later must come from the step and not from the freshly built
  // state.
  for (Array<REAL>* a : real_tables) a->fill(3.5f);
  tributary_segment.fill(9);
  tributary_branch.fill(9);
  // ... and touch nothing else.
  withdrawal_segment.fill(7);
  // The value lists that belong to the zeroed date lists get their own marker, which has to come
  // through the step unchanged.
  output_group_1_date_values.fill(2.5f);
  card90_date_values.fill(2.5f);

  fill_zeros_and_number_waterbody_units();

  for (Array<REAL>* a : real_tables) {
    // Without this check an empty table would pass, since the loop below would have nothing to
    // compare.
    EXPECT_GT(a->size(), 0) << a->name();
    for (REAL v : *a) EXPECT_EQ(v, 0.0f) << a->name();
  }
  for (INTEGER v : tributary_segment) EXPECT_EQ(v, 0);
  for (INTEGER v : tributary_branch) EXPECT_EQ(v, 0);
  for (INTEGER v : withdrawal_segment) EXPECT_EQ(v, 7);
  for (REAL v : output_group_1_date_values) EXPECT_EQ(v, 2.5f);
  for (REAL v : card90_date_values) EXPECT_EQ(v, 2.5f);
}

TEST(ZeroFills, EmptyTablesAreLeftEmpty) {
  ModelDimensions d;
  d.tributaries = 0;
  // A negative dimension has to give an empty table, just as 0 does, and the step has to cope with
  // both.
  d.output_dates = -1;
  build_fresh_model_state(d);
  fill_zeros_and_number_waterbody_units();
  EXPECT_EQ(tributary_concentration.size(), 0);
  EXPECT_EQ(contour_dates.size(), 0);
}

}  // namespace
