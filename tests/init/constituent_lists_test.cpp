/*
 * Checks build_constituent_lists, which turns option tables of ON/OFF texts into counts and lists
 * of the indices that are switched on. Tests call make_case first for a small model with every
 * option off, switch on chosen entries, run the build and compare the results through active_list
 * and column. All of this works on global model state, so an option set before make_case would be
 * lost. Counts and list positions are 1-based, and the second index of a list picks the tributary
 * or waterbody.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "app/set_up_steps.h"
#include "tests/init/fresh_model_state.h"

using namespace init_test;

namespace {

// Both texts fill the eight-character option field exactly, with the word at its right end: six
// blanks and ON, or five blanks and OFF.
const char* const on = "      ON";
const char* const off = "     OFF";

// One generic constituent, one solids group, one CBOD group, one algal group:
// 18 constituents, LDOM at 10, CBOD at 14, algae at 15, DO at 16.
void make_case(INTEGER tributaries = 2) {
  ModelDimensions d;
  d.waterbodies = 2;
  d.branches = 2;
  d.tributaries = tributaries;
  d.generic = 1;
  d.solids = 1;
  d.cbod = 1;
  d.algal = 1;
  // Has to come before the assignments below: it creates the state at these dimensions and also
  // sets constituents_on to false.
  make_fresh_model_state(d);
  active_constituent_count = 0;
  constituent_active_option.fill(TEXT<8>(off));
  tributary_constituent_option.fill(TEXT<8>(off));
  branch_constituent_option_a.fill(TEXT<8>(off));
  branch_constituent_option_b.fill(TEXT<8>(off));
  branch_constituent_option_c.fill(TEXT<8>(off));
  derived_output_option.fill(TEXT<8>(off));
  flux_output_option.fill(TEXT<8>(off));
  // Undoes the false left by make_fresh_model_state; with the switch off the build would leave the
  // counts at 0, and a test of that case must clear it again after make_case.
  constituents_on = true;
}

// Reads only the first active_constituent_count entries, so whatever the list holds beyond the
// count is not compared.
std::vector<INTEGER> active_list() {
  std::vector<INTEGER> list;
  for (INTEGER n = 1; n <= active_constituent_count; ++n) list.push_back(active_constituent_list(n));
  return list;
}

// The caller passes the expected count, so a test checks the stored count separately; entries past
// it in column j go unseen.
std::vector<INTEGER> column(const Array<INTEGER>& list, INTEGER count, INTEGER j) {
  std::vector<INTEGER> v;
  for (INTEGER n = 1; n <= count; ++n) v.push_back(list(n, j));
  return v;
}

TEST(ConstituentLists, ActiveConstituentsInAscendingOrder) {
  make_case();
  // Switched on out of order, so the expected 2, 5, 9 shows that the list follows constituent
  // number and not the order of setting.
  for (INTEGER jc : {9, 2, 5}) constituent_active_option(jc) = on;
  build_constituent_lists();
  EXPECT_EQ(active_constituent_count, 3);
  EXPECT_EQ(active_list(), (std::vector<INTEGER>{2, 5, 9}));
}

TEST(ConstituentLists, PlotSlotsTenAndFourteen) {
  // With the CBOD and algal groups off, slot 10 is LDOM and slot 14 is DO; with
  // everything on, slot 14 is the CBOD group.
  struct Case {
    const char* what;
    std::vector<INTEGER> inactive;
    INTEGER slot_10;
    INTEGER slot_14;
  };
  // With 14 and 15 off, the list runs 1 to 13 and then 16, so slot 14 holds 16. With 2 and 3 off,
  // every later constituent moves up two slots: slot 10 holds 12 and slot 14 holds 16.
  const std::vector<Case> cases = {
      {"CBOD and algae off", {14, 15}, 10, 16},
      {"everything on", {}, 10, 14},
      {"generic and solids off", {2, 3}, 12, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_case();
    constituent_active_option.fill(TEXT<8>(on));
    for (INTEGER jc : c.inactive) constituent_active_option(jc) = off;
    build_constituent_lists();
    // Stops the case before slot 14 is read from a list too short to have filled it.
    ASSERT_GE(active_constituent_count, 14);
    EXPECT_EQ(active_constituent_count, constituent_count - INTEGER(c.inactive.size()));
    EXPECT_EQ(active_constituent_list(10), c.slot_10);
    EXPECT_EQ(active_constituent_list(14), c.slot_14);
  }
}

TEST(ConstituentLists, OnlyTheRightJustifiedKeywordSwitchesOn) {
  struct Case {
    const char* option;
    bool is_on;
  };
  const Case cases[] = {
      {"      ON", true}, {"ON      ", false}, {"     ON ", false}, {"      on", false}, {"     OFF", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    make_case();
    // The same text goes into five option tables at once, so each spelling is checked against all
    // five counts; lower case or a shifted ON counts as off.
    constituent_active_option(4) = c.option;
    tributary_constituent_option(4, 1) = c.option;
    branch_constituent_option_a(4, 1) = c.option;
    derived_output_option(4, 1) = c.option;
    flux_output_option(4, 1) = c.option;
    build_constituent_lists();
    const INTEGER n = c.is_on ? 1 : 0;
    EXPECT_EQ(active_constituent_count, n);
    EXPECT_EQ(tributary_constituent_count(1), n);
    EXPECT_EQ(branch_constituent_count_a(1), n);
    EXPECT_EQ(waterbody_derived_output_count(1), n);
    EXPECT_EQ(waterbody_flux_output_count(1), n);
  }
}

TEST(ConstituentLists, TributaryListsHoldInactiveConstituentsToo) {
  make_case();
  constituent_active_option(3) = on;
  // Only 3 is active in the model, yet 7 and 18 must stay in the tributary's list: the tributary
  // options are not filtered by the active ones.
  for (INTEGER jc : {3, 7, 18}) tributary_constituent_option(jc, 1) = on;
  tributary_constituent_option(1, 2) = on;
  build_constituent_lists();
  EXPECT_EQ(tributary_constituent_count(1), 3);
  EXPECT_EQ(column(tributary_constituent_list, 3, 1), (std::vector<INTEGER>{3, 7, 18}));
  EXPECT_EQ(tributary_constituent_count(2), 1);
  EXPECT_EQ(tributary_constituent_list(1, 2), 1);
  EXPECT_EQ(active_constituent_count, 1);
}

TEST(ConstituentLists, BranchCountsAndWaterbodyOutputLists) {
  make_case();
  for (INTEGER jc : {1, 2, 3}) branch_constituent_option_a(jc, 1) = on;
  branch_constituent_option_b(5, 2) = on;
  for (INTEGER jc : {6, 8}) branch_constituent_option_c(jc, 2) = on;
  // Given as 23, 1, 12 and expected as 1, 12, 23; waterbody 1 gets none, which shows that each
  // waterbody is counted on its own.
  for (INTEGER jd : {23, 1, 12}) derived_output_option(jd, 2) = on;
  for (INTEGER jf : {73, 40}) flux_output_option(jf, 1) = on;
  build_constituent_lists();
  EXPECT_EQ(branch_constituent_count_a(1), 3);
  EXPECT_EQ(branch_constituent_count_a(2), 0);
  EXPECT_EQ(branch_constituent_count_b(1), 0);
  EXPECT_EQ(branch_constituent_count_b(2), 1);
  EXPECT_EQ(branch_constituent_count_c(2), 2);
  EXPECT_EQ(waterbody_derived_output_count(1), 0);
  EXPECT_EQ(waterbody_derived_output_count(2), 3);
  EXPECT_EQ(column(derived_output_list, 3, 2), (std::vector<INTEGER>{1, 12, 23}));
  EXPECT_EQ(waterbody_flux_output_count(1), 2);
  EXPECT_EQ(column(flux_output_list, 2, 1), (std::vector<INTEGER>{40, 73}));
  EXPECT_EQ(waterbody_flux_output_count(2), 0);
}

TEST(ConstituentLists, NothingIsBuiltWhenConstituentsAreOff) {
  make_case();
  constituent_active_option.fill(TEXT<8>(on));
  tributary_constituent_option.fill(TEXT<8>(on));
  branch_constituent_option_a.fill(TEXT<8>(on));
  derived_output_option.fill(TEXT<8>(on));
  flux_output_option.fill(TEXT<8>(on));
  // The marker -1 is no constituent number, so finding it still in entry 1 afterwards proves that
  // the build did not write there.
  active_constituent_list.fill(-1);
  constituents_on = false;
  build_constituent_lists();
  EXPECT_EQ(active_constituent_count, 0);
  EXPECT_EQ(active_constituent_list(1), -1);
  for (INTEGER jt = 1; jt <= tributary_count; ++jt) EXPECT_EQ(tributary_constituent_count(jt), 0);
  EXPECT_EQ(branch_constituent_count_a(1), 0);
  EXPECT_EQ(waterbody_derived_output_count(1), 0);
  EXPECT_EQ(waterbody_flux_output_count(1), 0);
}

// With no tributary the lists after the tributary lists are still built.
TEST(ConstituentLists, NoTributaries) {
  make_case(0);
  constituent_active_option(2) = on;
  branch_constituent_option_b(7, 2) = on;
  // Derived output goes to waterbody 1 and flux output to waterbody 2, each as the first entry of
  // its own column.
  derived_output_option(5, 1) = on;
  flux_output_option(9, 2) = on;
  build_constituent_lists();
  EXPECT_EQ(active_list(), (std::vector<INTEGER>{2}));
  EXPECT_EQ(branch_constituent_count_b(2), 1);
  EXPECT_EQ(waterbody_derived_output_count(1), 1);
  EXPECT_EQ(derived_output_list(1, 1), 5);
  EXPECT_EQ(waterbody_flux_output_count(2), 1);
  EXPECT_EQ(flux_output_list(1, 2), 9);
}

}  // namespace
