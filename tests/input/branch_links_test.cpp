/*
 * Checks how set_branch_links turns the head segments, card fields and slopes of the branches into
 * flags for branches and waterbodies. Each test first sizes the global state with a
 * ModelStateScope, then sets segment ranges and inputs, calls the step once and looks at the
 * results. Two tables drive the larger tests, one for links between two branches and one for flat
 * beds; the plain tests cover unlinked ends, heads of -1 and card field 6.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/set_up_steps.h"
#include "tests/input/input_test_support.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;

// Branch 1 holds segments 2 to 10, branch 2 segments 12 to 20; the row sets the
// downstream head of branch 1 and the upstream head of branch 2.
struct UpstreamLinkCase {
  const char* name;
  // Segment that the downstream end of branch 1 leads to; 0 means no head.
  INTEGER dhs1;
  // Segment that feeds branch 2, or 0 for none. A negative number asks for a link to the branch
  // whose last segment has that number without the sign.
  INTEGER uhs2;
  // branch 2 after the step
  bool flow_boundary;
  // Needs both directions to agree: branch 1 leads to the first segment of branch 2, and branch 2
  // names the last segment of branch 1.
  bool joins_end_to_end;
  bool internal_flow;
  bool head_boundary;
  bool internal_head;
  bool negative_link;
  // The step may rewrite the head: -10 becomes 10 once it matches the end of branch 1, while -5
  // matches no end and stays as it is.
  INTEGER uhs2_after;
  // Number of the branch linked to the end of branch 1 by a negative head, or 0. A plain
  // end-to-end link leaves it at 0.
  INTEGER fed_at_end_of_1_by;
};

// GoogleTest finds this overload by argument type and prints the row's name in failure messages in
// place of its raw bytes.
void PrintTo(const UpstreamLinkCase& c, std::ostream* os) { *os << c.name; }

class UpstreamLinks : public testing::TestWithParam<UpstreamLinkCase> {};

TEST_P(UpstreamLinks, SetsTheUpstreamFlagsOfTheLinkedBranch) {
  const UpstreamLinkCase& c = GetParam();
  ModelStateScope state(ModelShape{.waterbodies = 1, .branches = 2, .segments = 22});
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 2;
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 10;
  branch_downstream_head_segment(1) = c.dhs1;
  branch_upstream_segment(2) = 12;
  branch_downstream_segment(2) = 20;
  branch_upstream_head_segment(2) = c.uhs2;
  // Positive in each row, so whether the field counts afterwards depends on the negative link
  // alone.
  branch_card_field5(2) = 1;
  branch_slope(1) = branch_slope(2) = 0.01f;

  set_branch_links();

  EXPECT_EQ(bool(branch_upstream_flow_boundary(2)), c.flow_boundary);
  EXPECT_EQ(bool(branch_joins_upstream_end_to_end(2)), c.joins_end_to_end);
  EXPECT_EQ(bool(branch_upstream_internal_flow(2)), c.internal_flow);
  EXPECT_EQ(bool(branch_upstream_head_boundary(2)), c.head_boundary);
  EXPECT_EQ(bool(branch_upstream_internal_head(2)), c.internal_head);
  EXPECT_EQ(bool(branch_negative_upstream_link(2)), c.negative_link);
  EXPECT_EQ(branch_upstream_head_segment(2), c.uhs2_after);
  EXPECT_EQ(branch_fed_at_end_by(1), c.fed_at_end_of_1_by);
  EXPECT_EQ(branch_fed_at_end_by(2), 0);
  // Field 5 counts only where no negative link was made.
  EXPECT_EQ(bool(branch_card_field5_positive(2)), !c.negative_link);
  // These two flags follow the head as the step leaves it, not as the card gave it, hence the
  // comparison with uhs2_after.
  EXPECT_EQ(bool(branch_upstream_no_link(2)), c.uhs2_after == 0);
  EXPECT_EQ(bool(branch_upstream_link_minus_one(2)), c.uhs2_after == -1);
  // Branch 1's downstream end follows its head segment alone.
  EXPECT_EQ(bool(branch_downstream_internal_head(1)), c.dhs1 > 0);
  EXPECT_EQ(bool(branch_downstream_head_boundary(1)), c.dhs1 != 0);
  EXPECT_EQ(bool(branch_downstream_flow_boundary(1)), c.dhs1 == 0);
  EXPECT_EQ(branch_downstream_head_active_segment(1), c.dhs1);
}

// In NegativeHead, -10 names segment 10, the end of branch 1, so branch 2 gets an internal flow
// and branch 1 records 2 as the branch fed. In BothRules branch 1 also leads to segment 12, so the
// end-to-end flag is set as well. The names become parts of test names, so they must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    BranchCard, UpstreamLinks,
    testing::Values(
        // name, dhs1, uhs2, flow bnd, end-to-end, int flow, head bnd, int head, neg, uhs2 after, fed(1)
        UpstreamLinkCase{"EndToEnd", 12, 10, true, true, true, false, false, false, 10, 0},
        // Branch 1 leads into branch 2, but not to its first segment: no end-to-end link.
        UpstreamLinkCase{"DownstreamHeadPastTheFirstSegment", 15, 10, false, false, false, true, true, false, 10, 0},
        UpstreamLinkCase{"NegativeHead", 0, -10, true, false, true, false, false, true, 10, 2},
        UpstreamLinkCase{"BothRules", 12, -10, true, true, true, false, false, true, 10, 2},
        UpstreamLinkCase{"HeadInsideBranch", 12, 5, false, false, false, true, true, false, 5, 0},
        UpstreamLinkCase{"NegativeHeadInsideBranch", 0, -5, false, false, false, true, false, false, -5, 0},
        UpstreamLinkCase{"MinusOneHeldByNoBranch", 0, -1, false, false, false, true, false, false, -1, 0},
        UpstreamLinkCase{"HeadBeyondEveryBranch", 0, 30, false, false, false, true, true, false, 30, 0},
        UpstreamLinkCase{"NoHead", 12, 0, true, false, false, false, false, false, 0, 0}),
    [](const testing::TestParamInfo<UpstreamLinkCase>& info) { return std::string(info.param.name); });

// The head segments are left as the fresh state has them, and both ends must then count as having
// no link.
TEST(BranchLinks, BranchWithNoHeadsHasFlowBoundariesAtBothEnds) {
  ModelStateScope state(ModelShape{.branches = 1, .segments = 6});
  waterbody_first_branch(1) = waterbody_last_branch(1) = 1;
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 5;
  branch_slope(1) = 0.5f;

  set_branch_links();

  EXPECT_TRUE(branch_upstream_flow_boundary(1));
  EXPECT_TRUE(branch_downstream_flow_boundary(1));
  EXPECT_TRUE(branch_upstream_no_link(1));
  EXPECT_TRUE(branch_downstream_no_link(1));
  EXPECT_FALSE(branch_upstream_head_boundary(1));
  EXPECT_FALSE(branch_downstream_head_boundary(1));
  EXPECT_FALSE(waterbody_has_minus_one_link(1));
  EXPECT_FALSE(waterbody_has_zero_slope(1));
}

// Each mark must stay with its owner: the head of -1 on branch 2 marks waterbody 2 and not
// waterbody 1. Such a head is a head boundary but not an internal head, and a negative field 6
// does not count as positive.
TEST(BranchLinks, FieldSixAndMinusOneHeadsMarkTheirBranchAndWaterbody) {
  ModelStateScope state(ModelShape{.waterbodies = 2, .branches = 2, .segments = 12});
  waterbody_first_branch(1) = waterbody_last_branch(1) = 1;
  waterbody_first_branch(2) = waterbody_last_branch(2) = 2;
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 5;
  branch_upstream_segment(2) = 7;
  branch_downstream_segment(2) = 10;
  branch_downstream_head_segment(2) = -1;
  branch_card_field6(1) = 3;
  branch_card_field6(2) = -3;
  branch_slope(1) = branch_slope(2) = 0.5f;

  set_branch_links();

  EXPECT_TRUE(branch_downstream_link_minus_one(2));
  EXPECT_TRUE(branch_downstream_head_boundary(2));
  EXPECT_FALSE(branch_downstream_internal_head(2));
  EXPECT_FALSE(waterbody_has_minus_one_link(1));
  EXPECT_TRUE(waterbody_has_minus_one_link(2));
  EXPECT_TRUE(branch_card_field6_positive(1));
  EXPECT_FALSE(branch_card_field6_positive(2));
}

struct SlopeCase {
  const char* name;
  REAL slope_1;
  REAL slope_2;
  // Value of the flag of waterbody 1 before the step runs.
  bool already_set;
  bool zero_slope;
};

void PrintTo(const SlopeCase& c, std::ostream* os) { *os << c.name; }

class ZeroSlope : public testing::TestWithParam<SlopeCase> {};

TEST_P(ZeroSlope, MarksAWaterbodyWithAFlatBranch) {
  const SlopeCase& c = GetParam();
  ModelStateScope state(ModelShape{.waterbodies = 2, .branches = 3, .segments = 16});
  // Waterbody 1 holds branches 1 and 2, waterbody 2 branch 3, which is flat.
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 2;
  waterbody_first_branch(2) = waterbody_last_branch(2) = 3;
  // The arrays count from 0 and the branches from 1, hence jb - 1 below.
  const INTEGER us[] = {2, 6, 11};
  const INTEGER ds[] = {4, 9, 14};
  for (INTEGER jb = 1; jb <= 3; ++jb) {
    branch_upstream_segment(jb) = us[jb - 1];
    branch_downstream_segment(jb) = ds[jb - 1];
  }
  branch_slope(1) = c.slope_1;
  branch_slope(2) = c.slope_2;
  // Flat in each row, so waterbody 2 is always marked, and a mark that leaked into waterbody 1
  // would fail SmallSlopeIsNotFlat.
  branch_slope(3) = 0.0f;
  waterbody_has_zero_slope(1) = c.already_set;

  set_branch_links();

  EXPECT_EQ(bool(waterbody_has_zero_slope(1)), c.zero_slope);
  EXPECT_TRUE(waterbody_has_zero_slope(2));
}

// Flat means exactly zero, with no tolerance: 0.0001 is not flat, while -0.0 compares equal to 0
// and is. The last row shows that the step only sets the flag, so a mark made earlier survives two
// sloping branches.
INSTANTIATE_TEST_SUITE_P(
    BranchCard, ZeroSlope,
    testing::Values(SlopeCase{"FirstBranchFlat", 0.0f, 0.5f, false, true},
                    SlopeCase{"LastBranchFlat", 0.5f, 0.0f, false, true},
                    SlopeCase{"SmallSlopeIsNotFlat", 0.0001f, 0.5f, false, false},
                    SlopeCase{"NegativeZeroIsFlat", -0.0f, 0.5f, false, true},
                    SlopeCase{"NeverClearedByTheStep", 0.5f, 0.5f, true, true}),
    [](const testing::TestParamInfo<SlopeCase>& info) { return std::string(info.param.name); });

}  // namespace
