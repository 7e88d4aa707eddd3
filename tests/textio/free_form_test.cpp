/*
 * Checks free-form reading and writing through the unit table. Each reading test puts a small text
 * in restart.dat, connects it, reads it into REAL, INTEGER or LOGICAL items and looks at what was
 * stored, which record comes next, or how the run ended. Items get a start value first where a
 * null value must show as one left untouched. Reads that must fail run in the child process of a
 * gtest exit check, so the test itself goes on with the next case.
 */
#include "textio/free_form.h"

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/textio/scratch_folder.h"
#include "textio/unit_table.h"

namespace {

using testing::ExitedWithCode;

// The expected messages spell out unit 11, so they must change with this number.
constexpr int unit = 11;

class FreeForm : public testing::Test {
 protected:
  // Runs before the folder member is destroyed, so no unit is connected to a file there by then.
  void TearDown() override { disconnect_all_units(); }

  // Connects the unit to a file holding `text`.
  void input(const std::string& text) {
    // The unit may still hold the previous case's text; connecting again makes reading start at
    // the first record of the new one.
    disconnect_unit(unit);
    write_file("restart.dat", text);
    connect_unit(unit, "restart.dat", "OLD");
  }

  // The one REAL value a file holding `text` gives (9.0 when none is stored).
  REAL only_real(const std::string& text) {
    input(text);
    REAL v = 9.0f;
    read_free_form(unit, {item(v)});
    return v;
  }

  // Reads a plain record, to show where the last free-form read left the unit.
  std::string next_record() {
    std::string_view r;
    return read_record(unit, r) ? std::string(r) : std::string("<end of file>");
  }

  ScratchFolder folder;
};

struct RealCase {
  const char* text;
  // Its length also sets how many items are read, so 9.0 at the end marks items left untouched,
  // and fewer items than values leave the rest unread.
  std::vector<float> expected;  // the items start at 9.0
};

// A blank after the star ends the value: 2* 4 is two nulls and then 4, whereas 2*7.5 is two
// values. An exponent needs no letter when it has a sign, so 120-1 is 120 times 0.1, or 12. A
// slash leaves the remaining items alone.
TEST_F(FreeForm, RealValuesSeparatorsNullsAndRepeats) {
  const RealCase cases[] = {
      {"1.5,,3", {1.5f, 9.0f, 3.0f}},
      {",5", {9.0f, 5.0f}},
      {"1 , , 2", {1.0f, 9.0f, 2.0f}},
      {"1,2,\n3", {1.0f, 2.0f, 3.0f}},
      {"1\t2 \t 3", {1.0f, 2.0f, 3.0f}},
      {"3*0.0", {0.0f, 0.0f, 0.0f}},
      {"2*", {9.0f, 9.0f}},
      {"2* 4", {9.0f, 9.0f, 4.0f}},
      {"2*,4", {9.0f, 9.0f, 4.0f}},
      {"1 2*7.5 8", {1.0f, 7.5f, 7.5f, 8.0f}},
      {"12 1.2E1 1.2e1 1.2D1 1.2d+1 1.2Q1 1.2+1 120-1 +12. .12e2", std::vector<float>(10, 12.0f)},
      {"-0.5 -.5 -5e-1", {-0.5f, -0.5f, -0.5f}},
      {"1 2 / 5", {1.0f, 2.0f, 9.0f, 9.0f}},
      {"1,2/", {1.0f, 2.0f, 9.0f, 9.0f}},
      {"/", {9.0f}},
      {"\n\n  7\n", {7.0f}},
      {"4 5 6 and anything after", {4.0f, 5.0f, 6.0f}},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.text);
    input(c.text);
    std::vector<float> values(c.expected.size(), 9.0f);
    EXPECT_TRUE(read_free_form(unit, {items(values.data(), std::int64_t(values.size()))}));
    EXPECT_EQ(values, c.expected);
  }
}

// 16777217 lies half way between two floats and goes to the even 16777216. A REAL too large
// becomes infinity and one too small becomes zero, neither ending the run.
TEST_F(FreeForm, RealValuesRoundOnceFromTheDecimalText) {
  const float inf = std::numeric_limits<float>::infinity();
  struct {
    const char* text;
    float expected;
  } cases[] = {
      {"0.1", 0.1f},
      {"16777217", 16777216.0f},
      // Exactly half way between two floats plus a little: through a double it
      // would become the tie and round to even, 1.0.
      {"1.0000000596046447753906250001", 1.00000012f},
      {"3.4028234e38", 3.4028234e38f},
      {"1e39", inf},
      {"-1.0E+39", -inf},
      {"100000000000000000000000000000000000000000", inf},
      {"1e-40", 1e-40f},
      {"1e-50", 0.0f},
      {"0.0000000000000000000000000000000000000000000000001", 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(only_real(c.text), c.expected);
  }
  const REAL v = only_real("-1e-50");
  EXPECT_EQ(v, 0.0f);
  // Needed because -0.0 == 0.0 holds, so the check above cannot see the sign.
  EXPECT_TRUE(std::signbit(v));
}

// Short numbers convert in one exact float operation, long ones from their
// whole decimal text: values on both sides of every limit of the short form,
// and at the limits of the float range, each against the compiler's own rounding.
TEST_F(FreeForm, RealValuesAtTheLimitsOfEachConversion) {
  // Half the smallest subnormal is about 7.006e-46, so 7.1e-46 rounds up to 1.4e-45 and 7e-46 down
  // to 0. In the same way 3.40282356e38 still rounds to the largest float, but 3.40282357e38 to
  // infinity.
  const float inf = std::numeric_limits<float>::infinity();
  struct {
    const char* text;
    float expected;
  } cases[] = {
      {"16777215", 16777215.0f},        {"16777216", 16777216.0f},       {"16777219", 16777220.0f},
      {"1677721.5", 1677721.5f},        {"16777.219e3", 16777220.0f},    {"0.0000000003", 0.0000000003f},
      {"3e-10", 3e-10f},                {"3e-11", 3e-11f},               {"7e10", 7e10f},
      {"7e11", 7e11f},                  {"7.e+0010", 7e10f},             {"7.e+00010", 7e10f},
      {"1234567890123456789", 1234567890123456789.0f},                   {"12345678901234567890", 12345678901234567890.0f},
      {"0.1234567890123456789", 0.1234567890123456789f},                 {"0000000000000000000001.5", 1.5f},
      {"-0.0", -0.0f},                  {"-0e9999", -0.0f},              {"-0.e99999", -0.0f},
      {"0.000e-77777", 0.0f},           {"3.4028235e38", 3.4028235e38f}, {"3.40282356e38", 3.4028235e38f},
      {"3.40282357e38", inf},           {"-3.5e38", -inf},               {"1.17549435e-38", 1.17549435e-38f},
      {"1.4e-45", 1.4e-45f},            {"7.1e-46", 1.4e-45f},           {"7e-46", 0.0f},
      {"-2.5d3", -2500.0f},             {"2.5q-3", 0.0025f},             {"25-4", 0.0025f},
      {"+.5", 0.5f},                    {"5.", 5.0f},                    {"5+1", 50.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const REAL v = only_real(c.text);
    // Bits are compared so that -0.0 and 0.0 count as different.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(c.expected)) << v;
  }
}

// A repeated value is taken apart once and stored as each kind of item
// needs it, across items; a failing copy fails at the first item it meets.
TEST_F(FreeForm, RepeatedValuesFillItemsOfEveryKind) {
  input("3*-2.75 2*7 4*1.5 2*T 2*.f. 2*3 3*/\n");
  REAL r[2] = {};
  INTEGER after_reals = 0;
  INTEGER i[2] = {};
  REAL x = 0.0f;
  INTEGER cut[3] = {};
  LOGICAL l[6];
  ASSERT_TRUE(read_free_form(unit, {items(r, 2), item(after_reals), items(i, 2), item(x), items(cut, 3), items(l, 6)}));
  EXPECT_EQ(r[0], -2.75f);
  EXPECT_EQ(r[1], -2.75f);
  EXPECT_EQ(after_reals, -2);  // a REAL text cut toward zero
  EXPECT_EQ(i[0], 7);
  EXPECT_EQ(i[1], 7);
  EXPECT_EQ(x, 1.5f);
  for (INTEGER v : cut) EXPECT_EQ(v, 1);
  // T is stored as -1 and F as 0, while a number keeps its integer value as bits.
  const std::int32_t bits[6] = {-1, -1, 0, 0, 3, 3};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(l[k].bits, bits[k]) << k;

  // The items are INTEGER. 64 is for a readable value that does not fit the item, such as T or one
  // past the largest INTEGER; 59 is for a text that is no valid value, or a repeat count of 0.
  struct {
    const char* text;
    int number;
  } failing[] = {{"2*1.5 2*T", 64}, {"2*3*4", 59}, {"2*1.5x", 59}, {"00*1", 59}, {"2*5 2147483648", 64}};
  for (const auto& c : failing) {
    SCOPED_TRACE(c.text);
    input(c.text);
    INTEGER values[4];
    EXPECT_EXIT(read_free_form(unit, {items(values, 4)}), ExitedWithCode(c.number), "");
  }
}

// Where a value ends: blanks, tabs, commas, slashes and the record end, right
// after any kind of value.
TEST_F(FreeForm, SeparatorsCloseEveryKindOfValue) {
  // 2*,,1 gives three nulls, two from the repeat and one between the commas, so 1 lands in the
  // fourth item.
  struct {
    const char* text;
    std::vector<float> expected;  // the items start at 9.0
  } cases[] = {
      {"1.5/", {1.5f, 9.0f}},      {"2*/", {9.0f, 9.0f, 9.0f}}, {"2*1e1/7", {10.0f, 10.0f, 9.0f}},
      {"-3\t,4", {-3.0f, 4.0f}},  {"5e-1,,6", {0.5f, 9.0f, 6.0f}}, {"2*,,1", {9.0f, 9.0f, 9.0f, 1.0f}},
      {"7\n\t8", {7.0f, 8.0f}},  {"1.25e+2", {125.0f}},     {",2*3", {9.0f, 3.0f, 3.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    input(c.text);
    std::vector<float> values(c.expected.size(), 9.0f);
    EXPECT_TRUE(read_free_form(unit, {items(values.data(), std::int64_t(values.size()))}));
    EXPECT_EQ(values, c.expected);
  }
  input("T/ 5\n");
  LOGICAL flags[2] = {LOGICAL::from_bits(5), LOGICAL::from_bits(5)};
  ASSERT_TRUE(read_free_form(unit, {items(flags, 2)}));
  EXPECT_EQ(flags[0].bits, -1);
  EXPECT_EQ(flags[1].bits, 5);
}

TEST_F(FreeForm, IntegerValuesTruncateTowardZero) {
  // Leading zeros do not count towards the range, and the smallest INTEGER is written as a
  // difference because 2147483648 does not fit a 32-bit int.
  struct {
    const char* text;
    INTEGER expected;
  } cases[] = {
      {"7", 7},          {"-7", -7},   {"+7", 7},         {"2.7", 2},
      {"-2.7", -2},      {"1e3", 1000}, {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1}, {"0000000000000000000042", 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    input(c.text);
    INTEGER v = 99;
    read_free_form(unit, {item(v)});
    EXPECT_EQ(v, c.expected);
  }
}

TEST_F(FreeForm, TruthValues) {
  // The first letter after an optional point decides, so fine is false.
  struct {
    const char* text;
    std::int32_t bits;
  } cases[] = {
      {"T", -1}, {"t", -1}, {".TRUE.", -1}, {"True", -1}, {".t", -1},
      {"F", 0},  {".false.", 0}, {"fine", 0},
      {"3", 3},  {"2", 2},  {"-2.7", -2},  // numbers cut to integers; odd ones count as true
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    input(c.text);
    // 5 is none of the expected bits, so a value that was not stored shows.
    LOGICAL v = LOGICAL::from_bits(5);
    read_free_form(unit, {item(v)});
    EXPECT_EQ(v.bits, c.bits);
    EXPECT_EQ(bool(v), (c.bits & 1) != 0);
  }
  input("2*T,F");
  LOGICAL flags[3];
  read_free_form(unit, {items(flags, 3)});
  EXPECT_TRUE(flags[0]);
  EXPECT_TRUE(flags[1]);
  EXPECT_FALSE(flags[2]);
}

TEST_F(FreeForm, MixedItemsTakeValuesInListOrder) {
  input("3 2.5\n T 4*1\n");
  INTEGER n = 0;
  REAL x = 0.0f;
  LOGICAL on;
  REAL column[4] = {};
  ASSERT_TRUE(read_free_form(unit, {item(n), item(x), item(on), items(column, 4)}));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(x, 2.5f);
  EXPECT_TRUE(on);
  for (REAL v : column) EXPECT_EQ(v, 1.0f);
}

TEST_F(FreeForm, EachStatementStartsOnANewRecord) {
  // 25 values over 10, 10 and 5 on three lines, then a line of 3 more.
  std::string text;
  for (int i = 1; i <= 25; ++i) text += std::to_string(i) + (i % 10 == 0 || i == 25 ? "\n" : " ");
  text += "101 102 103\n7 8 9\nlast\n";
  input(text);
  REAL record[25] = {};
  ASSERT_TRUE(read_free_form(unit, {items(record, 25)}));
  for (int i = 0; i < 25; ++i) EXPECT_EQ(record[i], float(i + 1));
  // The 102 and 103 left on the line are dropped, and the empty list then passes over 7 8 9.
  REAL one = 0.0f;
  ASSERT_TRUE(read_free_form(unit, {item(one)}));
  EXPECT_EQ(one, 101.0f) << "the line after the last line used";
  ASSERT_TRUE(read_free_form(unit, {}));  // an empty list passes over one record
  EXPECT_EQ(next_record(), "last");
}

TEST_F(FreeForm, EndOfFileBranch) {
  input("1 2 3\n4 5\n");
  REAL values[7] = {0, 0, 0, 0, 0, 0, 0};
  for (REAL& v : values) v = -1.0f;
  // The true asks for a false return at the end of the file instead of the end of the run; the
  // five values already stored stay.
  EXPECT_FALSE(read_free_form(unit, {items(values, 7)}, true));
  const REAL expected[7] = {1, 2, 3, 4, 5, -1, -1};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(values[i], expected[i]);

  input("");
  REAL v = 6.0f;
  EXPECT_FALSE(read_free_form(unit, {item(v)}, true));
  // Even an empty list needs a record to pass over.
  EXPECT_FALSE(read_free_form(unit, {}, true));
  EXPECT_EQ(v, 6.0f);
}

TEST_F(FreeForm, EndOfFileWithoutBranchEndsTheRun) {
  const std::string line = "runlib: severe (24): end-of-file during read, unit 11, file " +
                           folder.full("restart.dat") + "\n";
  input("1 2\n");
  REAL values[3];
  EXPECT_EXIT(read_free_form(unit, {items(values, 3)}), ExitedWithCode(24), begins_with(line));
  input("");
  EXPECT_EXIT(read_free_form(unit, {}), ExitedWithCode(24), begins_with(line));
}

TEST_F(FreeForm, MalformedValuesEndTheRun) {
  enum Kind { Real, Integer, Logical };
  struct {
    const char* text;
    Kind kind;
    int number;
  } cases[] = {
      {"1.2.3", Real, 59},    {"abc", Real, 59},     {"+", Real, 59},        {"-.", Real, 59},
      {"1e", Real, 59},       {"1.5x", Real, 59},    {"0*5", Real, 59},      {"*5", Real, 59},
      {"'text'", Real, 59},   {"e5", Integer, 59},   {"x", Logical, 59},
      {"T", Real, 64},        {".true.", Real, 64},  {"F", Integer, 64},
      {"2147483648", Integer, 64}, {"-2147483649", Integer, 64}, {"3e9", Integer, 64},
      {"99999999999999999999", Integer, 64}, {"1e39", Integer, 64}, {"2147483648", Logical, 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // 1 suits all three kinds, so the read gets to the bad text as its second value.
    input(std::string("1 ") + c.text + "\n");
    const std::string message = c.number == 59 ? "list-directed I/O syntax error" : "input conversion error";
    const std::string line = "runlib: severe (" + std::to_string(c.number) + "): " + message +
                             ", unit 11, file " + folder.full("restart.dat") + "\n";
    REAL r[2];
    INTEGER i[2];
    LOGICAL l[2];
    auto read = [&] {
      if (c.kind == Real) read_free_form(unit, {items(r, 2)});
      if (c.kind == Integer) read_free_form(unit, {items(i, 2)});
      if (c.kind == Logical) read_free_form(unit, {items(l, 2)});
    };
    EXPECT_EXIT(read(), ExitedWithCode(c.number), begins_with(line));
  }
}

TEST_F(FreeForm, WritesOneRecordPerCall) {
  connect_unit(21, "cpl.dat", "unknown");
  write_free_form(21, "TITLE = \"Contours\"");  // 18 characters
  write_free_form(21);
  write_free_form(21, "  keep trailing  ");
  disconnect_unit(21);
  // Each record starts with one blank and ends with CR LF; a call without text writes just that
  // blank.
  EXPECT_EQ(read_file("cpl.dat"), " TITLE = \"Contours\"\r\n \r\n   keep trailing  \r\n");
}

}  // namespace
