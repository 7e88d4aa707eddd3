// Layouts of one repeated group of a field and a skip, such as (9(E13.6,2X)),
// are read by a loop of their own. A colon at the end of the group changes
// nothing in what such a layout reads but sends it through the general walk of
// the steps, so the two must agree on every input: values stored, records
// consumed, outcome, and where a failure lies.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/textio/layout_test_lines.h"

namespace {

struct ReadOutcome {
  StatementResult result;
  std::string field;  // the failing field, copied: result.field views the reader's own lines
  std::size_t lines_consumed = 0;
  std::vector<std::uint32_t> stored;  // bit patterns of every element after the read
};

ReadOutcome read_with(const char* notation, const std::vector<std::string>& lines, bool integers,
                      const std::vector<int>& run_lengths) {
  const RecordLayout layout(notation);
  LineSource src{lines};
  std::vector<REAL> reals(64, -7.0f);
  std::vector<INTEGER> ints(64, -7);
  std::vector<InItem> list;
  std::size_t at = 0;
  for (int n : run_lengths) {
    list.push_back(integers ? items(ints.data() + at, n) : items(reals.data() + at, n));
    at += std::size_t(n);
  }
  ReadOutcome o;
  o.result = src.read(layout, list);
  o.field = std::string(o.result.field);
  o.lines_consumed = src.next;
  for (std::size_t i = 0; i < 64; ++i)
    o.stored.push_back(integers ? std::uint32_t(ints[i]) : std::bit_cast<std::uint32_t>(reals[i]));
  return o;
}

// `count` fields from value `first` on, E13.6 or I8, each followed by two blanks.
std::string fields(int first, int count, bool integers) {
  std::string line;
  for (int i = first; i < first + count; ++i) {
    char field[40];
    if (integers)
      std::snprintf(field, sizeof field, "%8d  ", i);
    else
      std::snprintf(field, sizeof field, "%13.6E  ", i * 1.25);
    line += field;
  }
  return line;
}

TEST(RepeatedGroupRead, AgreesWithTheGeneralWalk) {
  const std::string reals9 = fields(1, 9, false);
  const std::string reals9b = fields(10, 9, false);
  const std::string ints9 = fields(1, 9, true);
  struct Case {
    const char* name;
    bool integers;  // the items' kind
    std::vector<std::string> lines;
    std::vector<int> runs;  // item runs of the list
    bool integer_layout = integers;
  };
  const std::vector<Case> cases = {
      {"nine values on one line", false, {reals9, reals9b}, {9}},
      {"ten values reach a second line", false, {reals9, reals9b, "spare"}, {10}},
      {"eighteen values end exactly on a line", false, {reals9, reals9b, "spare"}, {18}},
      {"no item still takes one line", false, {reals9, reals9b}, {}},
      {"runs of zero and more", false, {reals9, reals9b, "spare"}, {0, 4, 0, 7, 0}},
      {"short line reads blanks as zero", false, {"   1.500000E+00", reals9b}, {9}},
      {"empty line", false, {"", reals9b}, {3}},
      {"end of input at reversion", false, {reals9}, {12}},
      {"commas end fields early", false, {"1.5,2.5,,   3.0E+01,4", reals9b}, {12}},
      {"field that does not convert", false, {reals9, "   1.000000E+00   2.0x0000E+00"}, {12}},
      {"field that does not convert in a later run", false,
       {"   1.000000E+00   2.000000E+00   3.0000x0E+00   4.000000E+00"}, {2, 5}},
      {"short line in the middle of a run", false, {"   1.000000E+00   2.000000E+00   3", reals9b}, {1, 8, 3}},
      {"integer item under E", true, {reals9, reals9b}, {2}, false},
      {"integers", true, {ints9, ints9, "spare"}, {11}},
      {"integers with a bad digit", true, {"       1       x"}, {2}},
      {"real item under I", false, {ints9}, {1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const char* fast = c.integer_layout ? "(9(I8,2X))" : "(9(E13.6,2X))";
    const char* walked = c.integer_layout ? "(9(I8,2X,:))" : "(9(E13.6,2X,:))";
    const ReadOutcome a = read_with(fast, c.lines, c.integers, c.runs);
    const ReadOutcome b = read_with(walked, c.lines, c.integers, c.runs);
    EXPECT_EQ(a.result.outcome, b.result.outcome);
    EXPECT_EQ(a.result.record, b.result.record);
    EXPECT_EQ(a.result.column, b.result.column);
    EXPECT_EQ(a.result.width, b.result.width);
    EXPECT_EQ(a.field, b.field);
    EXPECT_EQ(a.result.item_element, b.result.item_element);
    EXPECT_EQ(a.lines_consumed, b.lines_consumed);
    EXPECT_EQ(a.stored, b.stored);
  }
}

}  // namespace
