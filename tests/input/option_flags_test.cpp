/*
 * Checks how set_option_flags() turns eight-character card fields and a few counts into the flags
 * that the model reads. The main table pairs a flag with the action that sets its field, and two
 * tests run each row with the constituents switch on and off. Separate tables cover flags with a
 * second condition and the exact keyword comparison, and the last tests cover flags taken from
 * numbers. Fields and flags are global, so a ModelStateScope has to exist before a row's functions
 * are called.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "tests/input/input_test_support.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;

// Every extent at least 1, some at 2, so that every flag has elements to show.
const ModelShape every_table{.waterbodies = 2, .branches = 2, .segments = 8, .layers = 4, .generic = 1,
                             .solids = 1, .algae = 1, .epiphyton = 2, .tributaries = 2, .withdrawals = 2,
                             .structures = 2, .connections_a = 1, .connections_b = 1, .connections_c = 1,
                             .connections_d = 1};

void set_all(Array<TEXT<8>>& field, std::string_view keyword) { field.fill(TEXT<8>(keyword)); }

// An empty array counts as false, so a flag without elements fails the test that expects it on
// instead of passing unchecked. A false result means that at least one element is off, not that
// all of them are.
bool all_true(const Array<LOGICAL>& flag) {
  if (flag.size() == 0) return false;
  for (const LOGICAL& f : flag)
    if (!f) return false;
  return true;
}

// A flag, how to make its field (and any further condition but the constituents
// switch) hold its keyword, and whether it also needs the constituents switch.
struct FlagRow {
  const char* name;
  // Stored as a function and called inside the test, because the arrays it fills are sized by the
  // test's ModelStateScope and not yet when the table is built.
  std::function<void()> set_field;
  std::function<bool()> flag_on;  // every element of the flag true
  // True for a flag that must stay off while the constituents switch is off, even though its field
  // holds the keyword.
  bool needs_constituents;
};

void PrintTo(const FlagRow& r, std::ostream* os) { *os << r.name; }

// #flag turns the variable's name into text, which later becomes part of the test name. The
// lambdas capture nothing, as fields and flags are global, and they read the flag at the time of
// the call.
#define ARRAY_ROW(flag, field, keyword, gated) \
  FlagRow{#flag, [] { set_all(field, keyword); }, [] { return all_true(flag); }, gated}
// The same row for a single-valued field and flag, with a plain assignment in place of the fill.
#define SCALAR_ROW(flag, field, keyword, gated) \
  FlagRow{#flag, [] { field = keyword; }, [] { return bool(flag); }, gated}

// Used by rows whose flag also requires its constituent to be active; setting their own field
// alone would leave those flags false.
void make_all_constituents_active() { set_all(constituent_active_option, "      ON"); }

// Rows written out in full are for flags that need a second field or just certain elements. For
// example, detail_output also needs c19_switch, and any_derived_output_on needs only one element,
// here (7, 2). Some flags share a field and differ by keyword, such as upwind_scheme and
// ultimate_scheme, so each row sets the field to its own keyword. The c16 flags work the other way
// round and are true for OFF. A new flag needs a row here for both tests to cover it.
const FlagRow flag_rows[] = {
    ARRAY_ROW(c11_switch_1_on, c11_switch_1, "      ON", false),
    ARRAY_ROW(c11_switch_2_on, c11_switch_2, "      ON", false),
    FlagRow{"fresh_option", [] { set_all(fresh_salt_keyword, "   FRESH"); make_all_constituents_active(); },
            [] { return all_true(fresh_option); }, true},
    FlagRow{"salt_option", [] { set_all(fresh_salt_keyword, "    SALT"); make_all_constituents_active(); },
            [] { return all_true(salt_option); }, true},
    ARRAY_ROW(c15_switch_1_on, c15_switch_1, "      ON", false),
    ARRAY_ROW(c15_switch_2_on, c15_switch_2, "      ON", false),
    ARRAY_ROW(c15_switch_3_on, c15_switch_3, "      ON", true),
    ARRAY_ROW(c15_switch_4_on, c15_switch_4, "      ON", false),
    ARRAY_ROW(c15_switch_5_on, c15_switch_5, "      ON", false),
    ARRAY_ROW(c15_switch_6_on, c15_switch_6, "      ON", false),
    ARRAY_ROW(c16_switch_1_off, c16_switch_1, "     OFF", false),
    ARRAY_ROW(c16_switch_2_off, c16_switch_2, "     OFF", false),
    ARRAY_ROW(c16_switch_3_off, c16_switch_3, "     OFF", false),
    ARRAY_ROW(c16_switch_4_off, c16_switch_4, "     OFF", false),
    ARRAY_ROW(c17_switch_1_on, c17_switch_1, "      ON", false),
    ARRAY_ROW(c17_switch_2_on, c17_switch_2, "      ON", false),
    ARRAY_ROW(c17_switch_3_on, c17_switch_3, "      ON", false),
    ARRAY_ROW(term_option, term_keyword, "    TERM", false),
    ARRAY_ROW(c18_switch_2_on, c18_switch_2, "      ON", false),
    ARRAY_ROW(c18_switch_3_on, c18_switch_3, "      ON", false),
    ARRAY_ROW(c18_switch_4_on, c18_switch_4, "      ON", false),
    ARRAY_ROW(c18_switch_5_on, c18_switch_5, "      ON", false),
    ARRAY_ROW(c19_switch_on, c19_switch, "      ON", false),
    FlagRow{"detail_output", [] { set_all(detail_keyword, "  DETAIL"); set_all(c19_switch, "      ON"); },
            [] { return all_true(detail_output); }, false},
    ARRAY_ROW(upwind_scheme, upwind_ultimate_keyword, "  UPWIND", false),
    ARRAY_ROW(ultimate_scheme, upwind_ultimate_keyword, "ULTIMATE", false),
    ARRAY_ROW(mann_option, mann_keyword, "    MANN", false),
    ARRAY_ROW(imp_option, imp_keyword, "     IMP", false),
    ARRAY_ROW(branch_structure_switch_on, branch_structure_switch, "      ON", false),
    ARRAY_ROW(withdrawal_switch_on, withdrawal_switch, "      ON", false),
    ARRAY_ROW(specify_option, specify_density_keyword, " SPECIFY", false),
    ARRAY_ROW(density_option, specify_density_keyword, " DENSITY", false),
    ARRAY_ROW(tributary_switch_on, tributary_switch, "      ON", false),
    ARRAY_ROW(branch_c57_switch_on, branch_c57_switch, "      ON", false),
    SCALAR_ROW(selector_ii, selector_option, "      II", false),
    SCALAR_ROW(selector_iii, selector_option, "     III", false),
    SCALAR_ROW(selector_iv, selector_option, "      IV", false),
    ARRAY_ROW(hydro_output_on, hydro_output_option, "      ON", false),
    FlagRow{"first_hydro_output_on",
            [] { for (INTEGER jw = 1; jw <= waterbody_count; ++jw) hydro_output_option(1, jw) = "      ON"; },
            [] { return all_true(first_hydro_output_on); }, false},
    ARRAY_ROW(output_group_1_on, output_group_1_switch, "      ON", false),
    ARRAY_ROW(output_group_2_on, output_group_2_switch, "      ON", false),
    ARRAY_ROW(output_group_3_on, output_group_3_switch, "      ON", false),
    ARRAY_ROW(output_group_4_on, output_group_4_switch, "      ON", false),
    ARRAY_ROW(output_group_5_on, output_group_5_switch, "      ON", false),
    ARRAY_ROW(contour_output_on, contour_output_switch, "      ON", false),
    ARRAY_ROW(ascii_output, output_group_7_file_format, "   ASCII", true),
    ARRAY_ROW(binary_output, output_group_7_file_format, "  BINARY", true),
    SCALAR_ROW(card85_on, card85_switch, "      ON", false),
    SCALAR_ROW(card90_on, card90_switch, "      ON", false),
    SCALAR_ROW(restart_card_on, restart_card_switch, "      ON", false),
    FlagRow{"do_active", [] { constituent_active_option(do_index) = "      ON"; }, [] { return bool(do_active); }, true},
    FlagRow{"solids_active", [] { constituent_active_option(solids_first_index) = "      ON"; },
            [] { return bool(solids_active); }, true},
    FlagRow{"any_derived_output_on", [] { derived_output_option(7, 2) = "      ON"; },
            [] { return bool(any_derived_output_on); }, true},
    FlagRow{"derived_20_output_on",
            [] { for (INTEGER jw = 1; jw <= waterbody_count; ++jw) derived_output_option(20, jw) = "      ON"; },
            [] { return all_true(derived_20_output_on); }, true},
    ARRAY_ROW(c107_switch_5_on, c107_switch_5, "      ON", false),
    ARRAY_ROW(c107_switch_6_on, c107_switch_6, "      ON", false),
    ARRAY_ROW(epiphyton_switch_a_on, epiphyton_switch_a, "      ON", true),
    ARRAY_ROW(epiphyton_switch_b_on, epiphyton_switch_b, "      ON", true),
    ARRAY_ROW(c139_switch_1_on, c139_switch_1, "      ON", true),
    FlagRow{"c139_switch_2_on", [] { set_all(c139_switch_2, "      ON"); constituent_active_option(do_index) = "      ON"; },
            [] { return all_true(c139_switch_2_on); }, true},
    FlagRow{"constituent_graph_on", [] { set_all(constituent_graph_option, "      ON"); make_all_constituents_active(); },
            [] { return all_true(constituent_graph_on); }, true},
    ARRAY_ROW(hydro_graph_on, hydro_graph_option, "      ON", false),
    ARRAY_ROW(derived_graph_on, derived_graph_option, "      ON", true),
};

class OptionFlag : public testing::TestWithParam<FlagRow> {};

// Each flag reads its own field: with every field blank it is false, with its own
// field holding the keyword (and the constituents switch on) it is true.
TEST_P(OptionFlag, FollowsItsOwnField) {
  const FlagRow& r = GetParam();
  ModelStateScope state(every_table);
  constituents_on = true;
  // The first run on blank fields shows that the flag does not come on by itself; without it, a
  // flag that is true from the start would pass the second half.
  set_option_flags();
  EXPECT_FALSE(r.flag_on());

  r.set_field();
  // Runs again on the same state, so the step must derive the flag from the field as it is now.
  set_option_flags();
  EXPECT_TRUE(r.flag_on());
}

// The field is set exactly as in the test above and only the constituents switch differs. So
// c15_switch_3_on, which is gated, must stay false, while c15_switch_2_on must still come on.
TEST_P(OptionFlag, WithConstituentsOffOnlyUngatedFlagsFollowTheirField) {
  const FlagRow& r = GetParam();
  ModelStateScope state(every_table);
  constituents_on = false;
  r.set_field();

  set_option_flags();

  EXPECT_EQ(r.flag_on(), !r.needs_constituents);
}

// The row's name becomes the end of the test name, so names must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cards, OptionFlag, testing::ValuesIn(flag_rows),
                         [](const testing::TestParamInfo<FlagRow>& info) { return std::string(info.param.name); });

// Conditions besides the field and the constituents switch.
struct ConditionCase {
  const char* name;
  // Sets everything up except the one condition under test, so that this condition alone decides
  // the outcome.
  std::function<void()> set_up;
  std::function<bool()> holds;
};

void PrintTo(const ConditionCase& c, std::ostream* os) { *os << c.name; }

class FurtherCondition : public testing::TestWithParam<ConditionCase> {};

TEST_P(FurtherCondition, Holds) {
  const ConditionCase& c = GetParam();
  ModelStateScope state(every_table);
  // Switched on before the case's own set-up, so a flag that stays false cannot be explained by
  // the constituents switch.
  constituents_on = true;
  c.set_up();

  set_option_flags();

  EXPECT_TRUE(c.holds());
}

// Where a flag must stay false, most cases also look at a neighbour that must be true, which shows
// that the step did run and read the field. The selector case uses a field with a single I, which
// is the tail of the other keywords and must match none of them. The last case checks the size of
// 6 as well as the values, so a shorter array fails.
INSTANTIATE_TEST_SUITE_P(
    Cards, FurtherCondition,
    testing::Values(
        ConditionCase{"FreshAndSaltNeedConstituentOneActive",
                      [] {
                        make_all_constituents_active();
                        // Left-justified, so it does not match and constituent 1 counts as
                        // inactive although the field is not blank. The other constituents stay
                        // active, which shows that they cannot stand in for it.
                        constituent_active_option(1) = "ON      ";
                        fresh_salt_keyword(1) = "   FRESH";
                        fresh_salt_keyword(2) = "    SALT";
                      },
                      [] { return !fresh_option(1) && !salt_option(2); }},
        ConditionCase{"DetailNeedsTheC19SwitchOfItsWaterbody",
                      [] {
                        // Both waterbodies ask for DETAIL but only the second has its C19 switch
                        // on, so a test of any waterbody's switch would wrongly turn on the first.
                        set_all(detail_keyword, "  DETAIL");
                        c19_switch(2) = "      ON";
                      },
                      [] { return !detail_output(1) && detail_output(2); }},
        ConditionCase{"C139SecondSwitchNeedsDissolvedOxygen",
                      [] {
                        make_all_constituents_active();
                        // Blanks this one constituent after all were made active, so the order of
                        // the two lines matters.
                        constituent_active_option(do_index) = "";
                        set_all(c139_switch_2, "      ON");
                      },
                      [] { return !c139_switch_2_on(1) && !c139_switch_2_on(2); }},
        ConditionCase{"GraphOptionOfAnInactiveConstituent",
                      [] {
                        make_all_constituents_active();
                        // The inactive constituent sits between two active ones, so a result
                        // shifted by one position would be noticed.
                        constituent_active_option(2) = "     OFF";
                        set_all(constituent_graph_option, "      ON");
                      },
                      [] { return constituent_graph_on(1) && !constituent_graph_on(2) && constituent_graph_on(3); }},
        ConditionCase{"FirstHydroOutputReadsOnlyTheFirstQuantity",
                      [] { hydro_output_option(2, 1) = "      ON"; },
                      [] { return !first_hydro_output_on(1) && hydro_output_on(2, 1); }},
        ConditionCase{"Derived20ReadsOnlyQuantity20",
                      [] { derived_output_option(19, 1) = derived_output_option(21, 1) = "      ON"; },
                      [] { return !derived_20_output_on(1) && any_derived_output_on; }},
        ConditionCase{"SelectorMatchesOneKeywordAtMost",
                      [] { selector_option = "       I"; },
                      [] { return !selector_ii && !selector_iii && !selector_iv; }},
        ConditionCase{"SpecifyCoversEveryInflowEntry",
                      [] { set_all(specify_density_keyword, " SPECIFY"); },
                      [] { return specify_option.size() == 6 && all_true(specify_option); }}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return std::string(info.param.name); });

// The 8-character comparison, shown on the contour switch and the DOWN keyword.
struct KeywordCase {
  const char* field;
  bool is_on;    // the field matches "      ON"
  bool is_down;  // the field matches "    DOWN"
};

void PrintTo(const KeywordCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class KeywordField : public testing::TestWithParam<KeywordCase> {};

// One text goes into the contour switch and into the four DOWN keywords, so each case tests both
// comparisons at once.
TEST_P(KeywordField, MatchesOverAllEightCharacters) {
  const KeywordCase& c = GetParam();
  ModelStateScope state(every_table);
  contour_output_switch(1) = c.field;
  connection_a_down_keyword(1) = c.field;
  connection_b_down_keyword(1) = c.field;
  connection_c_down_keyword(1) = c.field;
  connection_d_down_keyword(1) = c.field;

  set_option_flags();

  EXPECT_EQ(bool(contour_output_on(1)), c.is_on);
  // The second waterbody's field stays blank, so its flag must not follow the first one's.
  EXPECT_FALSE(contour_output_on(2));
  // These flags are negated: they are true for everything except the exact keyword, so a blank
  // field or a misplaced DOWN also gives true.
  EXPECT_EQ(bool(connection_a_not_down(1)), !c.is_down);
  EXPECT_EQ(bool(connection_b_not_down(1)), !c.is_down);
  EXPECT_EQ(bool(connection_c_not_down(1)), !c.is_down);
  EXPECT_EQ(bool(connection_d_not_down(1)), !c.is_down);
}

// Besides the two exact keywords, the cases move the word to the left edge, move it by one place
// or change its letter case. None of these may match, so the step must neither trim the field nor
// ignore case.
INSTANTIATE_TEST_SUITE_P(Fields, KeywordField,
                         testing::Values(KeywordCase{"      ON", true, false}, KeywordCase{"ON      ", false, false},
                                         KeywordCase{"      on", false, false}, KeywordCase{"     ON ", false, false},
                                         KeywordCase{"        ", false, false}, KeywordCase{"    DOWN", false, true},
                                         KeywordCase{"DOWN    ", false, false}, KeywordCase{"    down", false, false},
                                         KeywordCase{"   DOWN ", false, false}, KeywordCase{"      UP", false, false}));

class PresenceFlags : public testing::TestWithParam<INTEGER> {};

TEST_P(PresenceFlags, AreTrueForCountsAboveZero) {
  const INTEGER n = GetParam();
  // All the counts under test take the same n, while waterbodies and branches stay at 1. At n = 0
  // the seven flags must be false, so the one branch does not count as an inflow.
  ModelStateScope state(ModelShape{.tributaries = n, .withdrawals = n, .barriers = n, .connections_a = n,
                                   .connections_b = n, .connections_c = n, .connections_d = n});
  set_option_flags();
  for (const LOGICAL* flag : {&interior_barriers_present, &connection_a_present, &connection_b_present,
                              &connection_c_present, &connection_d_present, &inflows_present, &outflows_present})
    EXPECT_EQ(bool(*flag), n > 0);
}

// Covers both sides of the limit: -2 and 0 must give false, 1 and 3 true. A test for a nonzero
// count would fail on -2.
INSTANTIATE_TEST_SUITE_P(Counts, PresenceFlags, testing::Values(-2, 0, 1, 3));

TEST(OptionFlags, C20ValueIsPositiveAboveZeroOnly) {
  ModelStateScope state(ModelShape{.waterbodies = 4, .branches = 4});
  // The value 1.0e-6 must count as positive, so there is no tolerance around zero, and -0.5 must
  // not, so the sign matters and not just being nonzero.
  const REAL values[] = {0.0f, 1.0e-6f, -0.5f, 3.0f};
  // The model arrays count from 1 and the plain array from 0, hence jw - 1.
  for (INTEGER jw = 1; jw <= 4; ++jw) c20_value(jw) = values[jw - 1];

  set_option_flags();

  EXPECT_FALSE(c20_value_positive(1));
  EXPECT_TRUE(c20_value_positive(2));
  EXPECT_FALSE(c20_value_positive(3));
  EXPECT_TRUE(c20_value_positive(4));
}

}  // namespace
