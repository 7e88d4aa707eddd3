/*
 * Checks how set_value_mode_flags() sorts control-file values into three flags (plain, minus one,
 * below minus one), how it sums up the last two for each waterbody, and how it turns two option
 * fields into run switches. Each test first builds a ModelStateScope, then writes the model's
 * shared arrays, calls the step and reads the flags back from the same arrays. The order matters,
 * since the scope sets the shape of the state that the writes index. Tables of values and gates
 * are crossed to make the parameters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "tests/input/input_test_support.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;

constexpr const char* on = "      ON";

// The four tested values, each of waterbody 2 and, where it has one, its gate.
enum class Tested { C14, C139, Constituent, Epiphyton };

struct TestedValue {
  const char* name;
  Tested which;
  bool has_gate;         // a gate field that must be "      ON"
  bool gate_holds_plain; // the plain flag is gated as well
};

// The constituent row is the mixed one: its closed gate holds back the two negative flags but not
// the plain flag. The c14 row has no gate, so its flags must ignore the gate setting.
constexpr TestedValue tested_values[] = {
    {"c14_value", Tested::C14, false, false},
    {"c139_value", Tested::C139, true, true},
    {"constituent_waterbody_value", Tested::Constituent, true, false},
    {"epiphyton_value", Tested::Epiphyton, true, true},
};

constexpr INTEGER jc_tested = 3;
// Must stay within the epiphyton count of the ModelShape that the ValueMode cases build, which is
// 2.
constexpr INTEGER g_tested = 2;

// Writes waterbody 2 only, so that waterbody 1 can show that nothing spills over. For C14 the gate
// argument has no effect.
void set_tested(const TestedValue& t, REAL v, bool gate_open) {
  const char* gate = gate_open ? on : "     OFF";
  switch (t.which) {
    case Tested::C14: c14_value(2) = v; break;
    case Tested::C139: c139_value(2) = v; c139_switch_1(2) = gate; break;
    case Tested::Constituent: constituent_waterbody_value(jc_tested, 2) = v; constituent_active_option(jc_tested) = gate; break;
    case Tested::Epiphyton: epiphyton_value(2, g_tested) = v; epiphyton_switch_a(2, g_tested) = gate; break;
  }
}

struct Flags {
  bool plain, minus_one, below_minus_one;
};

// Must read the very element that set_tested() wrote. The index order differs: constituent before
// waterbody, but waterbody before epiphyton group.
Flags tested_flags(const TestedValue& t) {
  switch (t.which) {
    case Tested::C14: return {c14_value_plain(2), c14_value_minus_one(2), c14_value_below_minus_one(2)};
    case Tested::C139: return {c139_value_plain(2), c139_value_minus_one(2), c139_value_below_minus_one(2)};
    case Tested::Constituent:
      return {constituent_value_plain(jc_tested, 2), constituent_value_minus_one(jc_tested, 2),
              constituent_value_below_minus_one(jc_tested, 2)};
    case Tested::Epiphyton:
      return {epiphyton_value_plain(2, g_tested), epiphyton_value_minus_one(2, g_tested),
              epiphyton_value_below_minus_one(2, g_tested)};
  }
  return {};
}

// A value as the control file types it, and the flags it gives through an open gate.
struct ValueCase {
  const char* text;
  bool plain, minus_one, below_minus_one;
};

// Near 1 a REAL steps by about 1.19e-7 away from zero. An excess of 0.5e-7 is under half a step
// and rounds back to -1.0, while 1.0e-7 is over half and rounds to the next value below. Values
// between -1 and 0 set no flag, and -0.0 counts as zero.
constexpr ValueCase value_cases[] = {
    {"-1.0", false, true, false},
    {"-1", false, true, false},
    {"-1.00000005", false, true, false},  // rounds to the REAL -1.0
    {"-1.0000001", false, false, true},   // rounds below -1.0
    {"-1.5", false, false, true},
    {"-1.0E6", false, false, true},
    {"-0.5", false, false, false},
    {"-0.0", true, false, false},
    {"0.0", true, false, false},
    {"2.5", true, false, false},
};

struct ModeCase {
  TestedValue tested;
  ValueCase value;
  bool gate_open;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.tested.name << " " << c.value.text << (c.gate_open ? "" : " gate closed");
}

class ValueMode : public testing::TestWithParam<ModeCase> {};

TEST_P(ValueMode, SetsTheFlagsOfItsRangeAndTheWaterbodySummary) {
  const ModeCase& c = GetParam();
  ModelStateScope state(ModelShape{.waterbodies = 2, .branches = 2, .generic = 1, .epiphyton = 2});
  set_tested(c.tested, std::strtof(c.value.text, nullptr), c.gate_open);

  set_value_mode_flags();

  // A value without a gate counts as open: c14_value at -1.0 with the gate "closed" still expects
  // its minus-one flag.
  const bool open = c.gate_open || !c.tested.has_gate;
  // With a closed gate, a constituent value of 0.0 still expects plain to be true, although open
  // is false.
  const bool plain_open = c.gate_open || !c.tested.gate_holds_plain;
  const Flags f = tested_flags(c.tested);
  EXPECT_EQ(f.plain, c.value.plain && plain_open);
  EXPECT_EQ(f.minus_one, c.value.minus_one && open);
  EXPECT_EQ(f.below_minus_one, c.value.below_minus_one && open);
  // The summary can equal the single flag because no other value of waterbody 2 was set to a
  // negative number.
  EXPECT_EQ(bool(waterbody_any_minus_one(2)), c.value.minus_one && open);
  EXPECT_EQ(bool(waterbody_any_below_minus_one(2)), c.value.below_minus_one && open);
  // Waterbody 1 holds 0.0 everywhere.
  EXPECT_FALSE(waterbody_any_minus_one(1));
  EXPECT_FALSE(waterbody_any_below_minus_one(1));
}

// Gives 52 cases: each of the 4 values takes all 10 texts with the gate open and 3 with it closed,
// one text per flag.
std::vector<ModeCase> mode_cases() {
  std::vector<ModeCase> cases;
  for (const TestedValue& t : tested_values) {
    for (const ValueCase& v : value_cases) cases.push_back({t, v, true});
    // These must be spelled exactly as in value_cases, since a text without a match adds no case
    // and raises no error.
    for (const char* text : {"-1.0", "-1.5", "0.0"})
      for (const ValueCase& v : value_cases)
        if (std::string(v.text) == text) cases.push_back({t, v, false});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(CardValues, ValueMode, testing::ValuesIn(mode_cases()));

// Without epiphyton groups the step reads no epiphyton value and still makes
// the summaries of every waterbody from its other values.
TEST(ValueMode, SummariesStartFalseAndEpiphytonTestsNeedGroups) {
  ModelStateScope state(ModelShape{.waterbodies = 2});
  // Starting from true shows that the step itself clears the summaries; waterbody 1 would
  // otherwise keep the old value.
  waterbody_any_minus_one.fill(true);
  waterbody_any_below_minus_one.fill(true);
  c14_value(2) = -1.0f;

  set_value_mode_flags();

  EXPECT_FALSE(waterbody_any_minus_one(1));
  EXPECT_FALSE(waterbody_any_below_minus_one(1));
  EXPECT_TRUE(waterbody_any_minus_one(2));
  EXPECT_FALSE(waterbody_any_below_minus_one(2));
}

// The two run switches compare their field over all 8 characters.
struct SwitchCase {
  const char* field;
  bool on;
};

// The quotation marks make leading and trailing blanks visible in the test listing.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << '"' << c.field << '"'; }

class RunSwitches : public testing::TestWithParam<SwitchCase> {};

TEST_P(RunSwitches, MatchOnlyTheRightJustifiedKeyword) {
  const SwitchCase& c = GetParam();
  ModelStateScope state(ModelShape{});
  restart_in_option = c.field;
  constituents_option = c.field;

  set_value_mode_flags();

  EXPECT_EQ(bool(restart_in), c.on);
  EXPECT_EQ(bool(constituents_on), c.on);
}

INSTANTIATE_TEST_SUITE_P(Keywords, RunSwitches,
                         testing::Values(SwitchCase{"      ON", true}, SwitchCase{"ON      ", false},
                                         SwitchCase{"      on", false}, SwitchCase{"     ON ", false},
                                         SwitchCase{"   ON   ", false}, SwitchCase{"     OFF", false},
                                         SwitchCase{"        ", false}));

}  // namespace
