/*
 * Checks what set_derived_flags() computes from fields, switches and constituent numbers already
 * held in the model state. A test first creates a ModelStateScope, which sizes the arrays, then
 * sets its inputs, runs the step and reads the resulting flags. The inputs and results are shared
 * global state, so an input that a test does not set keeps its value from the fresh state.
 * ActiveGroups runs one body over a table of active constituents, and the last test expects the
 * step to end the process.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "tests/input/input_test_support.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;

// Six blanks and ON make up eight characters. The blanks count in the comparison, so the keyword
// has to stand right-justified.
constexpr const char* on = "      ON";

// Two solids, two algal groups: constituents 1 leading, 2-3 solids, 4-13 singles,
// 14-15 algae, 16 dissolved oxygen, 17-18 the last singles.
const ModelShape two_groups{.waterbodies = 2, .branches = 2, .segments = 8, .layers = 3, .solids = 2, .algae = 2};

TEST(ConstituentOutput, StaysFalseWithConstituentsOff) {
  ModelStateScope state(two_groups);
  // Every output switch asks for output, so the constituents switch alone can hold the flags
  // false. With blank fields the test would pass whatever that switch did.
  constituent_output_switch.fill(TEXT<8>(on));
  derived_output_option.fill(TEXT<8>(on));
  constituents_on = false;

  set_derived_flags();

  for (const LOGICAL& f : constituent_output_on) EXPECT_FALSE(f);
  for (const LOGICAL& f : derived_output_on) EXPECT_FALSE(f);
}

// A switch takes effect even where its constituent is not active. Of the 18 x 2 elements just (5,
// 1) may become true; the other two attempts fail on position and on letter case.
TEST(ConstituentOutput, FollowsEachSwitchActiveOrNot) {
  ModelStateScope state(two_groups);
  constituents_on = true;
  constituent_output_switch(5, 1) = on;        // constituent 5 is not active
  constituent_output_switch(6, 2) = "ON      "; // left-justified: no match
  constituent_output_switch(7, 2) = "      on";

  set_derived_flags();

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    for (INTEGER jc = 1; jc <= constituent_count; ++jc)
      EXPECT_EQ(bool(constituent_output_on(jc, jw)), jc == 5 && jw == 1) << "constituent " << jc << " waterbody " << jw;
}

TEST(DerivedFlags, DerivedOutputAndFileFormatWithConstituentsOn) {
  ModelStateScope state(two_groups);
  constituents_on = true;
  derived_output_option(20, 2) = on;
  // Waterbody 1 has one of the two file formats, which is enough for the combined flag. Waterbody
  // 2 has neither, since its ascii_output keeps the fresh value.
  ascii_output(1) = true;
  binary_output(2) = false;

  set_derived_flags();

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    for (INTEGER jd = 1; jd <= derived_quantity_count; ++jd)
      EXPECT_EQ(bool(derived_output_on(jd, jw)), jd == 20 && jw == 2);
  EXPECT_TRUE(ascii_or_binary_output(1));
  EXPECT_TRUE(ascii_or_binary_output_copy(1));
  EXPECT_FALSE(ascii_or_binary_output(2));
  EXPECT_FALSE(ascii_or_binary_output_copy(2));
}

// Which constituents are active, and the group flags that follow.
struct ActiveCase {
  const char* name;
  std::vector<INTEGER> active;
  bool algal_option_on;
  bool solids_active;
  bool water_quality_active;
  bool algal_group_1;
  bool algal_group_2;
};

// GoogleTest calls this to show a parameter in its messages; without it a struct is printed as raw
// bytes.
void PrintTo(const ActiveCase& c, std::ostream* os) { *os << c.name; }

class ActiveGroups : public testing::TestWithParam<ActiveCase> {};

TEST_P(ActiveGroups, FollowTheActiveConstituents) {
  const ActiveCase& c = GetParam();
  ModelStateScope state(two_groups);
  // The case table names constituents by plain numbers, so the numbering is confirmed before
  // anything is derived from it. A changed layout stops the test here instead of giving misleading
  // flag failures.
  ASSERT_EQ(solids_first_index, 2);
  ASSERT_EQ(algae_first_index, 14);
  ASSERT_EQ(constituent_count, 18);
  constituents_on = true;
  // Starting from true makes the cases that expect false fail if the step could only raise the
  // flag and not lower it.
  solids_active = true;  // set anew by the step
  for (INTEGER jc : c.active) constituent_active_option(jc) = on;
  algal_group_option = c.algal_option_on ? on : "     OFF";

  set_derived_flags();

  EXPECT_EQ(bool(solids_active), c.solids_active);
  EXPECT_EQ(bool(water_quality_active), c.water_quality_active);
  EXPECT_EQ(bool(algal_group_on(1)), c.algal_group_1);
  EXPECT_EQ(bool(algal_group_on(2)), c.algal_group_2);
}

// Constituent 15 lies at 15 - 14 + 1 = 2 within the algae, so group 2 alone turns on. The leading
// constituent by itself does not make water quality active, while constituent 18 does. With the
// algal option off, both groups stay off although their constituents still count for water
// quality.
INSTANTIATE_TEST_SUITE_P(
    Constituents, ActiveGroups,
    testing::Values(ActiveCase{"NoneActive", {}, true, false, false, false, false},
                    ActiveCase{"OnlyTheLeadingConstituent", {1}, true, false, false, false, false},
                    ActiveCase{"SecondSolid", {3}, true, true, true, false, false},
                    ActiveCase{"LastConstituent", {18}, true, false, true, false, false},
                    ActiveCase{"SecondAlgalGroup", {15}, true, false, true, false, true},
                    ActiveCase{"AlgaeWithTheOptionOff", {14, 15}, false, false, true, false, false}),
    [](const testing::TestParamInfo<ActiveCase>& info) { return std::string(info.param.name); });

// The four parameters hold different values, so clearing the wrong one shows up. Waterbody 2 loses
// parameters 2 and 3 and keeps 1 and 4; waterbody 1, with its switch off, keeps what it had.
TEST(DerivedFlags, C107SwitchFiveClearsTwoParameters) {
  ModelStateScope state(two_groups);
  for (INTEGER jw = 1; jw <= 2; ++jw) {
    c107_parameter_1(jw) = 1.0f;
    c107_parameter_2(jw) = 2.0f;
    c107_parameter_3(jw) = 3.0f;
    c107_parameter_4(jw) = 4.0f;
  }
  c107_switch_5_on(2) = true;

  set_derived_flags();

  EXPECT_EQ(c107_parameter_2(1), 2.0f);
  EXPECT_EQ(c107_parameter_3(1), 3.0f);
  EXPECT_EQ(c107_parameter_1(2), 1.0f);
  EXPECT_EQ(c107_parameter_2(2), 0.0f);
  EXPECT_EQ(c107_parameter_3(2), 0.0f);
  EXPECT_EQ(c107_parameter_4(2), 4.0f);
}

TEST(DerivedFlags, AnyC19SwitchFollowsTheWaterbodyFlags) {
  ModelStateScope state(two_groups);
  set_derived_flags();
  EXPECT_FALSE(any_c19_switch_on);
  // One waterbody is enough to raise the flag. The second run works on the same state, so the step
  // has to compute the flag again rather than keep its earlier false.
  c19_switch_on(2) = true;
  set_derived_flags();
  EXPECT_TRUE(any_c19_switch_on);
}

// The barrier mask marks cells of the barrier's segment; a segment outside the
// grid ends the run instead of marking memory outside the mask.
TEST(DerivedFlags, BarrierSegmentOutsideTheGridEndsTheRun) {
  ModelStateScope state(ModelShape{.segments = 8, .barriers = 2});
  interior_barriers_present = true;
  // The first barrier lies inside the grid and the second is one past its 8 segments, so the check
  // has to reach every barrier and not just the first.
  interior_barrier_segment(1) = 4;
  interior_barrier_segment(2) = 9;
  // EXPECT_EXIT runs the step in a child process, so the exit with status 70 ends the child and
  // not the test program. The pattern is matched against the child's standard error.
  EXPECT_EXIT(set_derived_flags(), testing::ExitedWithCode(70),
              "value out of range, unit 10, file .*vn_con\\.npt");
}

}  // namespace
