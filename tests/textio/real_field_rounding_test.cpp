// REAL fields as the contour file writes them (E13.6: seven significant digits
// and a two-digit exponent) and around the limits of the short conversion path
// (digits below 2^24, powers of ten up to 10^10): every one must read as the
// float nearest to its decimal value, as the C library's strtof gives it.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "textio/input_conversion.h"

namespace {

void expect_nearest(const std::string& field, int decimals, const std::string& reference) {
  float v = 0.0f;
  ASSERT_TRUE(field_to_real(field, decimals, v)) << field;
  const float want = std::strtof(reference.c_str(), nullptr);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(want))
      << '"' << field << "\" under d=" << decimals << " gave " << v << ", nearest is " << want;
}

TEST(RealFieldRounding, ContourFieldsOfEveryExponent) {
  std::mt19937 rng(1306);
  for (int exponent = -14; exponent <= 14; ++exponent)
    for (int round = 0; round < 4000; ++round) {
      const std::uint32_t digits = 1000000 + rng() % 9000000;  // seven significant digits
      char field[32];
      std::snprintf(field, sizeof field, "%c%u.%06uE%+03d", rng() % 4 == 0 ? '-' : ' ', digits / 1000000,
                    digits % 1000000, exponent);
      expect_nearest(field, 6, field);
    }
}

TEST(RealFieldRounding, AroundTheLimitsOfTheShortPath) {
  struct Case {
    const char* field;
    int decimals;
    const char* reference;
  };
  const Case cases[] = {
      {"16777215", 0, "16777215"},      // the largest digits a float holds exactly with one below
      {"16777216", 0, "16777216"},      // 2^24
      {"16777217", 0, "16777217"},      // a tie between two floats: to the even one
      {"16777219", 0, "16777219"},      // another tie, the other way
      {"99999999", 0, "99999999"},      // eight digits above 2^24
      {"16777217E3", 0, "16777217e3"},  // above 2^24 with a power of ten
      {"1677721.7E1", 0, "16777217"},   // the same digits with a point
      {"123456789", 0, "123456789"},    // nine digits
      {"1.234567E+10", 0, "1.234567e10"},
      {"1.234567E+11", 0, "1.234567e11"},
      {"1.234567E+17", 0, "1.234567e17"},  // digits x 10^11: beyond the exact powers
      {"1.234567E-04", 0, "1.234567e-4"},  // digits / 10^10
      {"1.234567E-05", 0, "1.234567e-5"},  // digits / 10^11
      {"3.333333E-01", 0, "3.333333e-1"},
      {"0.1", 0, "0.1"},
      {"7", 4, "7e-4"},                 // implied decimals count as a power of ten
      {"1234567", 10, "1234567e-10"},
      {"1234567", 11, "1234567e-11"},
      {"0.000000001234567", 0, "1.234567e-9"},  // leading zeros are no significant digits
      {"-9.999999E+09", 0, "-9.999999e9"},
  };
  for (const Case& c : cases) expect_nearest(c.field, c.decimals, c.reference);
}

// Thirteen columns that look like E13.6 but are not quite: each must read as
// the general rules say (blanks ignored, other letters refused).
TEST(RealFieldRounding, NearlyTheContourFormReadsByTheGeneralRules) {
  struct Case {
    const char* field;
    bool ok;
    const char* reference;  // the value, when ok
  };
  const Case cases[] = {
      {" 1.2 4567E+01", true, "12.4567"},     {" 1.234567E 01", true, "12.34567"},
      {"+1.234567E+01", true, "12.34567"},    {" 1.234567D+01", true, "12.34567"},
      {" 1.234567e+01", true, "12.34567"},    {"-0.000000E+00", true, "-0.0"},
      {" 0.000000E+00", true, "0.0"},         {" 9.999999E-05", true, "9.999999e-5"},
      {" 1.23a567E+01", false, nullptr},      {" 1.234567E+0x", false, nullptr},
      {" 1.234567E+/1", false, nullptr},      {" 1.2345:7E+01", false, nullptr},
      {" 1/234567E+01", false, nullptr},      {" 1.234567X+01", false, nullptr},
  };
  for (const Case& c : cases) {
    float v = -7.0f;
    EXPECT_EQ(field_to_real(c.field, 6, v), c.ok) << '"' << c.field << '"';
    if (c.ok) {
      const float want = std::strtof(c.reference, nullptr);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(want)) << '"' << c.field << '"';
    } else {
      EXPECT_EQ(v, -7.0f) << '"' << c.field << "\" stored a value";
    }
  }
}

}  // namespace
