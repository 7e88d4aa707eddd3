// The constituent axis and the flow totals derived from the dimension cards.
#include "state/constituent_layout.h"

#include <gtest/gtest.h>

#include <limits>

#include "state/dimensions.h"

namespace {

// One row gives the five group sizes as input and the positions expected from them. A group is
// described by its first and last position, while PO4 stands for the ten singles that follow it.
struct LayoutCase {
  const char* what;
  INTEGER generic, solids, algal, epiphyton, cbod;  // card C04 order
  // expected positions
  INTEGER generic_first, generic_last, solids_first, solids_last, po4;
  INTEGER cbod_first, cbod_last, algae_first, algae_last, do_, tic, trailing;
};

// Positions run on from 2, since 1 is the leading constituent. For generic 2, solids 1, cbod 1 and
// algae 3: generic 2 to 3, solids 4, ten singles 5 to 14, cbod 15, algae 16 to 18, then 19, 20 and
// 21. An empty group has its last position one below its first, such as 2 and 1, so a loop from
// first to last does nothing.
const LayoutCase layout_cases[] = {
    {"no groups", 0, 0, 0, 0, 0, /**/ 2, 1, 2, 1, 2, 12, 11, 12, 11, 12, 13, 14},
    {"one of each group", 1, 1, 1, 1, 1, /**/ 2, 2, 3, 3, 4, 14, 14, 15, 15, 16, 17, 18},
    {"generic 2, solids 1, cbod 1, algae 3", 2, 1, 3, 5, 1, /**/ 2, 3, 4, 4, 5, 15, 15, 16, 18, 19, 20, 21},
    {"several of each group", 3, 4, 2, 0, 5, /**/ 2, 4, 5, 8, 9, 19, 23, 24, 25, 26, 27, 28},
    {"epiphyton takes no position", 0, 0, 0, 9, 0, /**/ 2, 1, 2, 1, 2, 12, 11, 12, 11, 12, 13, 14},
    {"negative sizes act as 0", -2, -1, -3, -4, -5, /**/ 2, 1, 2, 1, 2, 12, 11, 12, 11, 12, 13, 14},
    {"negative and positive mixed", -1, 2, -7, 0, 1, /**/ 2, 1, 2, 3, 4, 14, 14, 15, 14, 15, 16, 17},
};

TEST(ConstituentLayout, PlacesEveryGroupAndSingle) {
  for (const LayoutCase& c : layout_cases) {
    SCOPED_TRACE(c.what);
    // The counts are globals that outlast a turn of the loop, so all five are set each time before
    // the layout is computed from them.
    generic_constituent_count = c.generic;
    suspended_solids_count = c.solids;
    algal_group_count = c.algal;
    epiphyton_group_count = c.epiphyton;
    cbod_group_count = c.cbod;
    lay_out_constituents();

    EXPECT_EQ(leading_constituent_index, 1);
    EXPECT_EQ(generic_first_index, c.generic_first);
    EXPECT_EQ(generic_last_index, c.generic_last);
    EXPECT_EQ(solids_first_index, c.solids_first);
    EXPECT_EQ(solids_last_index, c.solids_last);
    // The ten singles follow each other from PO4 to RPOM.
    const INTEGER singles[] = {po4_index, nh4_index,  no3_index,  dsi_index,  pbsi_index,
                               fe_index,  ldom_index, rdom_index, lpom_index, rpom_index};
    for (int s = 0; s < 10; ++s) EXPECT_EQ(singles[s], c.po4 + s) << "single " << s;
    EXPECT_EQ(cbod_first_index, c.cbod_first);
    EXPECT_EQ(cbod_last_index, c.cbod_last);
    EXPECT_EQ(algae_first_index, c.algae_first);
    EXPECT_EQ(algae_last_index, c.algae_last);
    EXPECT_EQ(do_index, c.do_);
    EXPECT_EQ(tic_index, c.tic);
    EXPECT_EQ(trailing_constituent_index, c.trailing);
    // The trailing constituent takes the last position, so its index is also the length of the
    // axis.
    EXPECT_EQ(constituent_count, c.trailing);
    // The counts keep the values read, whatever their sign.
    EXPECT_EQ(generic_constituent_count, c.generic);
    EXPECT_EQ(algal_group_count, c.algal);
    EXPECT_EQ(cbod_group_count, c.cbod);
  }
}

// The six inputs are followed by the two totals expected from them.
struct FlowCase {
  INTEGER tributaries, withdrawals, a, b, c, d;
  INTEGER inflows, outflows;
};

TEST(FlowTotals, CountEachConnectionAmongInflowsAndOutflows) {
  // Each connection adds one inflow and one outflow. In the second row, 1 tributary and four kinds
  // of connection with 1 each give 1 + 4 = 5 inflows, and 2 withdrawals give 2 + 4 = 6 outflows.
  const FlowCase cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},   {1, 2, 1, 1, 1, 1, 5, 6},
      {0, 4, 0, 0, 3, 0, 3, 7},   {3, 0, -1, 2, 0, -5, 5, 2},  // negative connection counts act as 0
      {-2, -3, 0, 0, 0, 0, 0, 0},                              // negative tributary and withdrawal counts too
  };
  for (const FlowCase& f : cases) {
    tributary_count = f.tributaries;
    withdrawal_count = f.withdrawals;
    connection_a_count = f.a;
    connection_b_count = f.b;
    connection_c_count = f.c;
    connection_d_count = f.d;
    // The same call derives the flow totals and the constituent positions; only the totals are
    // looked at here.
    lay_out_constituents();
    EXPECT_EQ(inflow_total_count, f.inflows)
        << f.tributaries << " tributaries, " << f.withdrawals << " withdrawals";
    EXPECT_EQ(outflow_total_count, f.outflows)
        << f.tributaries << " tributaries, " << f.withdrawals << " withdrawals";
    EXPECT_EQ(connection_a_count, f.a);
  }
}

TEST(ConstituentLayoutLimits, SumsBeyondIntegerRangeStayDefined) {
  // Signed overflow is undefined in C++, so the sums must stop at 2147483647 instead of wrapping.
  // Withdrawals are 0 below, which leaves the four connection counts alone to push the outflow
  // total past the range.
  const INTEGER most = std::numeric_limits<INTEGER>::max();
  generic_constituent_count = most;
  suspended_solids_count = most;
  algal_group_count = cbod_group_count = 0;
  tributary_count = most;
  connection_a_count = connection_b_count = connection_c_count = connection_d_count = most;
  withdrawal_count = 0;
  lay_out_constituents();
  EXPECT_EQ(generic_first_index, 2);
  EXPECT_EQ(constituent_count, most);
  EXPECT_EQ(inflow_total_count, most);
  EXPECT_EQ(outflow_total_count, most);
}

}  // namespace
