// Editing of single output fields: I, F, E, G and A, asterisks on overflow,
// exact rounding of the stored float with ties to the even digit, NaN and Infinity.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

#include "textio/output_editing.h"

namespace {

enum class Family { I, F, E, G };

std::string edit(Family family, int width, int decimals, double value) {
  // The editors get a bare pointer and a width, so the string is sized to exactly that width. The
  // question marks make any column an editor leaves unwritten show up in the comparison.
  std::string field(std::size_t(width), '?');
  switch (family) {
    case Family::I:
      // The value must fit in 32 bits, because converting a double outside that range is
      // undefined. The decimals are not used for integers.
      edit_integer(field.data(), width, std::int32_t(value));
      break;
    case Family::F:
      edit_fixed(field.data(), width, decimals, float(value));
      break;
    case Family::E:
      edit_exponent(field.data(), width, decimals, float(value));
      break;
    case Family::G:
      edit_general(field.data(), width, decimals, float(value));
      break;
  }
  return field;
}

struct Case {
  Family family;
  int width;
  int decimals;
  double value;  // converted to the field's type (exactly, for every value below)
  const char* expected;
};

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using enum Family;

TEST(OutputEditing, Integers) {
  // The sign needs a column too, so -10 does not fit in two and the whole field turns to
  // asterisks. The smallest 32-bit integer needs eleven columns and has no positive counterpart in
  // its type, so an editor cannot simply negate it.
  const Case cases[] = {
      {I, 3, 0, 0, "  0"},        {I, 2, 0, -5, "-5"},         {I, 2, 0, 105, "**"},
      {I, 2, 0, -10, "**"},       {I, 1, 0, 10, "*"},          {I, 1, 0, 7, "7"},
      {I, 4, 0, 2999, "2999"},    {I, 4, 0, 3000, "3000"},     {I, 3, 0, 3000, "***"},
      {I, 11, 0, -2147483648.0, "-2147483648"},  {I, 10, 0, -2147483648.0, "**********"},
      {I, 12, 0, 2147483647, "  2147483647"},
  };
  for (const Case& c : cases) EXPECT_EQ(edit(c.family, c.width, c.decimals, c.value), c.expected) << c.value;
}

TEST(OutputEditing, FixedRoundsTheStoredValueWithTiesToEven) {
  // A decimal literal need not be a tie once it is stored as a float: 0.15f is slightly above 0.15
  // and gives 0.2, while 0.35f is slightly below 0.35 and gives 0.3. For -0.5 with two decimals,
  // -0.50 needs five columns; a width of 4 drops the zero to give -.50, and a width of 3 leaves
  // only asterisks.
  const Case cases[] = {
      // ties: both values are stored exactly
      {F, 8, 1, 2.25, "     2.2"},   {F, 8, 1, 2.75, "     2.8"},    {F, 6, 2, 0.125, "  0.12"},
      {F, 6, 2, 0.375, "  0.38"},    {F, 6, 2, 0.625, "  0.62"},     {F, 8, 0, 2.5, "      2."},
      {F, 8, 0, 3.5, "      4."},    {F, 8, 2, -2.125, "   -2.12"},
      // not ties: the float lies just below or above the decimal text
      {F, 8, 2, 0.005f, "    0.00"}, {F, 8, 2, 0.015f, "    0.01"}, {F, 8, 1, 0.35f, "     0.3"},
      {F, 8, 1, 0.15f, "     0.2"},  {F, 7, 3, 1.0005f, "  1.000"},  {F, 10, 4, 3.14159274f, "    3.1416"},
      // leading zero only when there is a column for it, sign only on a non-zero result
      {F, 6, 2, 0.5, "  0.50"},      {F, 6, 2, -0.5, " -0.50"},      {F, 4, 2, -0.5, "-.50"},
      {F, 3, 2, 0.5, ".50"},         {F, 3, 2, -0.5, "***"},         {F, 6, 2, -0.0, "  0.00"},
      {F, 6, 2, -0.001f, "  0.00"},  {F, 8, 2, -1e-30f, "    0.00"}, {F, 8, 2, 1e-40f, "    0.00"},
      {F, 8, 2, -99.0, "  -99.00"},
      // widths
      {F, 8, 1, 123456.7f, "123456.7"}, {F, 8, 1, 1234567.0, "********"}, {F, 8, 1, -99999.9f, "-99999.9"},
      {F, 8, 1, -999999.9f, "********"}, {F, 10, 4, 3.4028235e38f, "**********"},
      {F, 42, 1, 3.4028235e38f, " 340282346638528859811704183484516925440.0"},
      {F, 44, 40, 0.1f, "  0.1000000014901161193847656250000000000000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(edit(c.family, c.width, c.decimals, c.value), c.expected)
        << "F" << c.width << "." << c.decimals << " of " << c.value;
}

TEST(OutputEditing, GeneralChoosesFixedOrExponentForm) {
  // The form depends on the value after rounding to three significant digits. 999.4 becomes 999.
  // and stays fixed, but 999.6 becomes 1000 and moves to the exponent form; in the other direction
  // 0.09996 becomes 0.100 and is shown fixed. The fixed form ends in four blanks, the columns an
  // exponent would take.
  const Case cases[] = {
      {G, 10, 3, -99.0, " -99.0    "},  {G, 10, 3, 25.123f, "  25.1    "}, {G, 10, 3, 0.0, "  0.00    "},
      {G, 10, 3, -0.0, "  0.00    "},   {G, 10, 3, 999.4f, "  999.    "}, {G, 10, 3, 999.6f, " 0.100E+04"},
      {G, 10, 3, 1000.0, " 0.100E+04"}, {G, 10, 3, 0.05f, " 0.500E-01"}, {G, 10, 3, -0.005f, "-0.500E-02"},
      {G, 10, 3, 0.1f, " 0.100    "},   {G, 10, 3, 0.0999f, " 0.999E-01"}, {G, 10, 3, 0.09996f, " 0.100    "},
      {G, 10, 3, 9.996f, "  10.0    "}, {G, 10, 3, 99.96f, "  100.    "}, {G, 10, 3, 1.0, "  1.00    "},
      {G, 10, 3, -1.0, " -1.00    "},   {G, 10, 3, -0.999f, "-0.999    "}, {G, 10, 3, 2.125, "  2.12    "},
      {G, 10, 3, 2.375, "  2.38    "},  {G, 10, 3, 12350.0, " 0.124E+05"}, {G, 10, 3, 12250.0, " 0.122E+05"},
      {G, 10, 3, -12345.0, "-0.123E+05"}, {G, 10, 3, 1e-40f, " 0.100E-39"}, {G, 10, 3, 1.4e-45f, " 0.140E-44"},
      {G, 10, 3, 3.4028235e38f, " 0.340E+39"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(edit(c.family, c.width, c.decimals, c.value), c.expected) << "G10.3 of " << c.value;
}

TEST(OutputEditing, ExponentForm) {
  // With three decimals a negative value takes ten columns, as in -0.500E+00. A width of 9 still
  // works by dropping the zero before the point, but a width of 8 does not. Rounding 999.6 up
  // carries into the exponent, giving 0.100E+04.
  const Case cases[] = {
      {E, 10, 3, 0.0, " 0.000E+00"},    {E, 10, 3, 1.0, " 0.100E+01"},   {E, 10, 3, -99.0, "-0.990E+02"},
      {E, 9, 3, -0.5, "-.500E+00"},     {E, 8, 3, -0.5, "********"},     {E, 13, 6, 1.5, " 0.150000E+01"},
      {E, 13, 6, -123.456f, "-0.123456E+03"}, {E, 10, 3, 999.6f, " 0.100E+04"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(edit(c.family, c.width, c.decimals, c.value), c.expected)
        << "E" << c.width << "." << c.decimals << " of " << c.value;
}

TEST(OutputEditing, NotANumberAndInfinityAreLeftAligned) {
  // One blank comes first, then the word, then blanks up to the width. That first blank is
  // required: Infinity has eight letters, yet a width of 8 gives asterisks, and -Infinity needs
  // ten columns. A NaN shows no sign even when it is negated.
  const Case cases[] = {
      {F, 6, 2, nan, " NaN  "},        {G, 10, 3, nan, " NaN      "},  {G, 10, 3, -nan, " NaN      "},
      {F, 10, 4, inf, " Infinity "},   {F, 10, 4, -inf, " -Infinity"}, {G, 10, 3, -inf, " -Infinity"},
      {G, 10, 3, inf, " Infinity "},   {F, 9, 1, inf, " Infinity"},    {F, 8, 1, inf, "********"},
      {F, 9, 1, -inf, "*********"},    {E, 10, 3, inf, " Infinity "},
  };
  for (const Case& c : cases) EXPECT_EQ(edit(c.family, c.width, c.decimals, c.value), c.expected) << c.value;
}

TEST(OutputEditing, TextIsRightJustifiedOrCut) {
  struct TextCase {
    int width;
    const char* text;
    const char* expected;
  };
  // Text that is too long keeps its leading characters and never turns to asterisks as a number
  // does. Empty text still fills the whole field with blanks.
  const TextCase cases[] = {
      {7, "abcdefg", "abcdefg"}, {12, "abcdefgh", "    abcdefgh"}, {4, "abcdefgh", "abcd"}, {3, "", "   "},
  };
  for (const TextCase& c : cases) {
    std::string field(std::size_t(c.width), '?');
    edit_text(field.data(), c.width, c.text);
    EXPECT_EQ(field, c.expected);
  }
}

// Reference editing from the C library's printf, which rounds the exact binary
// value to nearest with ties to even, shaped by the field rules.
std::string reference_fixed(int width, int decimals, float x) {
  char text[128];
  // Widening a float to double is exact, so printf rounds the stored value itself. The sign is
  // left off here because whether it appears depends on the rounded digits.
  std::snprintf(text, sizeof text, "%.*f", decimals, std::fabs(double(x)));
  std::string s = text;
  // Looks for a non-zero digit in the rounded text, not in x: -0.001 with two decimals reads 0.00
  // and stays unsigned. This must come before the width checks, since the sign takes a column.
  if (std::signbit(x) && s.find_first_of("123456789") != std::string::npos) s = "-" + s;
  const std::size_t zero_at = s[0] == '-' ? 1 : 0;
  // Only a zero directly before the point may go, and only when the field is too narrow: -0.50 in
  // four columns becomes -.50, while 10.50 would keep its zero.
  if (int(s.size()) > width && s.compare(zero_at, 2, "0.") == 0) s.erase(zero_at, 1);
  if (int(s.size()) > width) return std::string(std::size_t(width), '*');
  return std::string(std::size_t(width) - s.size(), ' ') + s;
}

std::string reference_general_10_3(float x) {
  // Negative zero also compares equal to 0, and returning here keeps it unsigned; the fixed branch
  // below would put a minus in front of it.
  if (x == 0) return "  0.00    ";
  char text[64];
  std::snprintf(text, sizeof text, "%.2e", std::fabs(double(x)));  // d.dde+xx
  // The exponent's sign is at index 5, after the digit, the point, two digits and the e. Rounding
  // has already happened: 999.6 prints as 1.00e+03, so the result is 4 and the exponent form
  // follows.
  const int exponent = std::atoi(text + 5) + 1;                    // for 0.ddd
  const std::string sign = std::signbit(x) ? "-" : "";
  if (exponent >= 0 && exponent <= 3) {
    // Taking the exponent from 3 leaves three significant digits, and the # flag keeps the point
    // when no decimals remain, as in 999. with exponent 3. The longest result is six characters,
    // as in -0.999, so the subtraction below cannot wrap round.
    std::snprintf(text, sizeof text, "%#.*f", 3 - exponent, std::fabs(double(x)));
    const std::string f = sign + text;
    return std::string(6 - f.size(), ' ') + f + "    ";
  }
  char e[32];
  // Moves the point one place left by reusing the digits around it: 1.00e+03 supplies 1, 0 and 0
  // and becomes 0.100E+04. Index 1 is the point and is skipped.
  std::snprintf(e, sizeof e, "0.%c%c%cE%c%02d", text[0], text[2], text[3], exponent < 0 ? '-' : '+',
                std::abs(exponent));
  const std::string s = sign + e;
  return std::string(10 - s.size(), ' ') + s;
}

// Floats of three kinds: any bit pattern, values in the range the plot files
// show, and short binary fractions, many of which are exact decimal ties.
float sample(std::mt19937& rng, int kind) {
  switch (kind) {
    case 0:
      // Draws again on NaN and infinity, which the reference functions do not shape; the table of
      // special values covers them.
      for (;;) {
        const float x = std::bit_cast<float>(std::uint32_t(rng()));
        if (std::isfinite(x)) return x;
      }
    case 1:
      return std::uniform_real_distribution<float>(-2000.0f, 2000.0f)(rng);
    default:
      // A whole number up to 100000 in size over a power of two up to 128 is exact in a float. A
      // draw of 9 over 4 gives 2.25, a true tie at one decimal.
      return float(int(rng() % 200001) - 100000) / float(1 << (rng() % 8));
  }
}

TEST(OutputEditing, FixedAgreesWithExactDecimalRounding) {
  // The fixed seed makes a failure repeatable, and round % 3 gives each kind of sample the same
  // number of turns.
  std::mt19937 rng(12345);
  const int formats[][2] = {{8, 1}, {8, 2}, {6, 2}, {7, 3}, {10, 4}, {40, 20}};
  for (int round = 0; round < 300000; ++round) {
    const float x = sample(rng, round % 3);
    for (const auto& f : formats) {
      std::string field(std::size_t(f[0]), '?');
      edit_fixed(field.data(), f[0], f[1], x);
      // ASSERT leaves the test at the first mismatch instead of reporting thousands, and hexfloat
      // prints the exact bits of the value to reproduce it.
      ASSERT_EQ(field, reference_fixed(f[0], f[1], x))
          << "F" << f[0] << "." << f[1] << " of " << std::hexfloat << x;
    }
  }
}

TEST(OutputEditing, GeneralAgreesWithExactDecimalRounding) {
  std::mt19937 rng(54321);
  for (int round = 0; round < 300000; ++round) {
    const float x = sample(rng, round % 3);
    std::string field(10, '?');
    // Width and decimals must stay 10 and 3, because the reference has that shape built in.
    edit_general(field.data(), 10, 3, x);
    ASSERT_EQ(field, reference_general_10_3(x)) << "G10.3 of " << std::hexfloat << x;
  }
}

}  // namespace
