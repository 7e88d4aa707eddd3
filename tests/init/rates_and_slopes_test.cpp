#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/set_up_steps.h"
#include "tests/init/fresh_model_state.h"

using namespace init_test;

namespace {

// Counts above zero give the rate arrays elements to check. The 10 segments also leave room for
// cells outside the ranges of set_two_waterbodies.
ModelDimensions grid_with_every_group() {
  ModelDimensions d;
  d.waterbodies = 2;
  d.branches = 2;
  d.segments = 10;
  d.layers = 3;
  d.generic = 2;
  d.solids = 1;
  d.algal = 2;
  d.epiphyton = 1;
  d.cbod = 1;
  return d;
}

// Two waterbodies of one branch each: segments 2-4 and 5-8 of a 10-segment grid.
void set_two_waterbodies() {
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 4;
  branch_upstream_segment(2) = 5;
  branch_downstream_segment(2) = 8;
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 1;
  waterbody_first_branch(2) = 2;
  waterbody_last_branch(2) = 2;
}

// The 29 daily rates of the parameter cards.
std::vector<Array<REAL>*> daily_rates() {
  // The list is kept by hand: a rate missing here is not checked by the test below.
  return {&algal_group_rate_02, &algal_group_rate_03, &algal_group_rate_04, &algal_group_rate_05,
          &algal_group_rate_06, &epiphyton_group_rate_01, &epiphyton_group_rate_02,
          &epiphyton_group_rate_03, &epiphyton_group_rate_04, &epiphyton_group_rate_05,
          &generic_constituent_rate_2, &generic_constituent_rate_3, &generic_constituent_rate_4,
          &suspended_solids_rate, &c121_rate_1, &c121_rate_2, &c121_rate_3, &c122_rate_1,
          &c122_rate_2, &c122_rate_3, &c122_rate_4, &c128_rate_2, &c130_rate_1, &c130_rate_2,
          &c132_rate_2, &c132_rate_3, &c133_rate_2, &c139_rate_4, &cbod_group_rate_1};
}

// Parameters of the same cards that are no rates.
std::vector<Array<REAL>*> other_parameters() {
  return {&algal_group_parameter_07, &epiphyton_group_parameter_06, &generic_constituent_parameter_1,
          &c123_parameter_1, &cbod_group_parameter_2};
}

TEST(RatesPerSecond, DividesEveryDailyRateOnceWhenConstituentsAreOn) {
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on ? "constituents on" : "constituents off");
    make_fresh_model_state(grid_with_every_group());
    set_two_waterbodies();
    constituents_on = on;
    // 43200 is half of 86400, so one division gives exactly 0.5, while a second one would give a
    // far smaller number.
    for (Array<REAL>* a : daily_rates()) a->fill(43200.0f);
    for (Array<REAL>* a : other_parameters()) a->fill(43200.0f);
    convert_rates_and_slopes();
    for (Array<REAL>* a : daily_rates()) {
      SCOPED_TRACE(a->name());
      // An array without elements would let the loop below pass without comparing anything.
      ASSERT_GT(a->size(), 0);
      for (REAL v : *a) EXPECT_EQ(v, on ? 0.5f : 43200.0f);
    }
    for (Array<REAL>* a : other_parameters()) {
      SCOPED_TRACE(a->name());
      for (REAL v : *a) EXPECT_EQ(v, 43200.0f);
    }
  }
}

TEST(RatesPerSecond, ScalesSegmentRatesOverEachWaterbodyAndItsBoundaryCells) {
  make_fresh_model_state(grid_with_every_group());
  set_two_waterbodies();
  constituents_on = true;
  // Ranges 1-5 (factor 1) and 4-9 (factor 0.5): segments 4 and 5 lie in both.
  c139_segment_rate_factor(1) = 1.0f;
  c139_segment_rate_factor(2) = 0.5f;
  // Divides exactly twice: once gives 345600 and twice gives 4, so the result shows how many
  // waterbodies touched a segment.
  const REAL per_day = 86400.0f * 86400.0f * 4.0f;
  segment_rate.fill(per_day);
  // The marker -1 shows that the copy is written for all ten segments, even segment 10, whose rate
  // is not scaled.
  segment_rate_copy.fill(-1.0f);
  convert_rates_and_slopes();
  const REAL once = 345600.0f;  // per_day / 86400
  // Segments 4 and 5 are scaled by both waterbodies: 345600 x 1 after the first, then 345600 /
  // 86400 x 0.5 = 2. Segment 10 lies beyond both ranges and keeps its daily value.
  const REAL expected[] = {once, once, once, 2.0f, 2.0f, once * 0.5f, once * 0.5f, once * 0.5f,
                           once * 0.5f, per_day};
  for (INTEGER i = 1; i <= segment_count; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(segment_rate(i), expected[i - 1]);
    EXPECT_EQ(segment_rate_copy(i), expected[i - 1]);
  }
}

TEST(RatesPerSecond, OneWaterbodyScalesTheWholeGrid) {
  ModelDimensions d;
  d.segments = 10;
  make_fresh_model_state(d);
  // Branch segments 2-9 with one boundary cell on either side cover 1-10, so each cell becomes
  // 172800 / 86400 x 3 = 6.
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 9;
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 1;
  c139_segment_rate_factor(1) = 3.0f;
  segment_rate.fill(172800.0f);
  constituents_on = true;
  convert_rates_and_slopes();
  for (REAL v : segment_rate) EXPECT_EQ(v, 6.0f);
}

TEST(RatesPerSecond, SegmentRatesKeepTheirDailyValuesWhenConstituentsAreOff) {
  make_fresh_model_state(grid_with_every_group());
  set_two_waterbodies();
  c139_segment_rate_factor.fill(1.0f);
  segment_rate.fill(86400.0f);
  segment_rate_copy.fill(-1.0f);
  constituents_on = false;
  convert_rates_and_slopes();
  for (REAL v : segment_rate) EXPECT_EQ(v, 86400.0f);
  // With constituents off the copy is not refreshed either.
  for (REAL v : segment_rate_copy) EXPECT_EQ(v, -1.0f);
}

TEST(BranchSlopes, AngleSineAndCosineOfEverySlope) {
  ModelDimensions d;
  d.branches = 4;
  const REAL slopes[] = {0.0f, 1.0f, -0.5f, 0.002f};
  // The slopes are converted whether constituents are on or off, unlike the rates.
  for (const bool on : {false, true}) {
    make_fresh_model_state(d);
    constituents_on = on;
    for (INTEGER jb = 1; jb <= 4; ++jb) branch_slope(jb) = slopes[jb - 1];
    convert_rates_and_slopes();

    // Level bed.
    EXPECT_EQ(branch_slope_angle(1), 0.0f);
    EXPECT_EQ(branch_slope_sine(1), 0.0f);
    EXPECT_EQ(branch_slope_cosine(1), 1.0f);
    // A slope of 1 gives the single-precision value nearest to pi/4.
    EXPECT_EQ(branch_slope_angle(2), 0.785398185253143310546875f);
    // The stored angle is slightly above pi/4, but the difference between sine and cosine vanishes
    // when both are rounded to single precision.
    EXPECT_EQ(branch_slope_sine(2), branch_slope_cosine(2));
    // Falling bed.
    EXPECT_LT(branch_slope_angle(3), 0.0f);
    EXPECT_LT(branch_slope_sine(3), 0.0f);
    EXPECT_GT(branch_slope_cosine(3), 0.0f);
    for (INTEGER jb = 1; jb <= 4; ++jb) {
      SCOPED_TRACE(jb);
      // Sine and cosine of the stored single-precision angle, each rounded once.
      const double angle = branch_slope_angle(jb);
      EXPECT_EQ(branch_slope_angle(jb), float(std::atan(double(slopes[jb - 1]))));
      EXPECT_EQ(branch_slope_sine(jb), float(std::sin(angle)));
      EXPECT_EQ(branch_slope_cosine(jb), float(std::cos(angle)));
    }
  }
}

// The sine and cosine are those of the angle after it was rounded to single
// precision, not of the exact arctangent: for slopes 0.3 and 2.0 the two differ
// in the last bit. The values were worked out apart from the program, in C with
// float storage and double library calls.
TEST(BranchSlopes, SineAndCosineOfTheRoundedAngle) {
  struct Slope {
    REAL slope, angle, sine, cosine;
  };
  const Slope table[] = {
      {0.3f, 0x1.2a73a8p-2f, 0x1.263e88p-2f, 0x1.ea6834p-1f},     // exact arctangent: sine 0x1.263e86p-2
      {2.0f, 0x1.1b6e1ap+0f, 0x1.c9f25ep-1f, 0x1.c9f25ap-2f},     // exact: 0x1.c9f25cp-1, 0x1.c9f25cp-2
      {0.002f, 0x1.0624c8p-9f, 0x1.0624bcp-9f, 0x1.ffffbcp-1f},
      {-0.5f, -0x1.dac67p-2f, -0x1.c9f25cp-2f, 0x1.c9f25cp-1f},
  };
  ModelDimensions d;
  d.branches = 4;
  make_fresh_model_state(d);
  for (INTEGER jb = 1; jb <= 4; ++jb) branch_slope(jb) = table[jb - 1].slope;
  convert_rates_and_slopes();
  for (INTEGER jb = 1; jb <= 4; ++jb) {
    SCOPED_TRACE(table[jb - 1].slope);
    EXPECT_EQ(branch_slope_angle(jb), table[jb - 1].angle);
    EXPECT_EQ(branch_slope_sine(jb), table[jb - 1].sine);
    EXPECT_EQ(branch_slope_cosine(jb), table[jb - 1].cosine);
  }
}

}  // namespace
