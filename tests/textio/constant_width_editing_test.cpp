// The constant-width editors of the point lines give the general editors'
// characters for every value: exact rounding with ties to even, the leading 0,
// signs of values that round to zero, overflow asterisks, both forms of G, and
// the texts of NaN and the infinities.
#include <gtest/gtest.h>

#include <string>

#include "tests/textio/edit_value_table.h"
#include "textio/constant_width_editing.h"
#include "textio/output_editing.h"

namespace {

std::string general_fixed(int decimals, float x) {
  std::string field(8, '?');
  edit_fixed(field.data(), 8, decimals, x);
  return field;
}

TEST(ConstantWidthEditing, AgreesWithTheGeneralEditors) {
  for (const float x : edit_value_table(600000)) {
    std::string f1(8, '?'), f2(8, '?'), g(10, '?'), general_g(10, '?');
    edit_f8_1(f1.data(), x);
    edit_f8_2(f2.data(), x);
    edit_g10_3(g.data(), x);
    edit_general(general_g.data(), 10, 3, x);
    ASSERT_EQ(f1, general_fixed(1, x)) << "F8.1 of " << std::hexfloat << x;
    ASSERT_EQ(f2, general_fixed(2, x)) << "F8.2 of " << std::hexfloat << x;
    ASSERT_EQ(g, general_g) << "G10.3 of " << std::hexfloat << x;
  }
}

// A few texts written out, so that a fault shared with the general editors shows too.
TEST(ConstantWidthEditing, TextsOfThePointLines) {
  struct Case {
    float x;
    const char* f1;
    const char* f2;
    const char* g;
  };
  const Case cases[] = {
      {750.0f, "   750.0", "  750.00", "  750.    "},   {101.25f, "   101.2", "  101.25", "  101.    "},
      {2.25f, "     2.2", "    2.25", "  2.25    "},     {2.75f, "     2.8", "    2.75", "  2.75    "},
      {0.125f, "     0.1", "    0.12", " 0.125    "},    {-0.04f, "     0.0", "   -0.04", "-0.400E-01"},
      {-0.06f, "    -0.1", "   -0.06", "-0.600E-01"},    {-99.0f, "   -99.0", "  -99.00", " -99.0    "},
      {999.6f, "   999.6", "  999.60", " 0.100E+04"},    {-0.0f, "     0.0", "    0.00", "  0.00    "},
      {999999.9f, "999999.9", "********", " 0.100E+07"}, {-99999.95f, "********", "********", "-0.100E+06"},
  };
  for (const Case& c : cases) {
    std::string f1(8, '?'), f2(8, '?'), g(10, '?');
    edit_f8_1(f1.data(), c.x);
    edit_f8_2(f2.data(), c.x);
    edit_g10_3(g.data(), c.x);
    EXPECT_EQ(f1, c.f1) << c.x;
    EXPECT_EQ(f2, c.f2) << c.x;
    EXPECT_EQ(g, c.g) << c.x;
  }
}

}  // namespace
