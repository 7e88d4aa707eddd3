/*
 * Checks how file unit numbers are handed out from one running counter. Each parameterized case
 * sets a model shape and two item counts, runs number_waterbody_units() and then
 * number_output_units(), and compares the resulting tables with literal numbers. The second call
 * carries on where the first stopped, so their order matters. A last pass merges the tables to
 * show that the numbers form one unbroken run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "state/waterbody_units.h"
#include "tests/input/input_test_support.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;

struct UnitCase {
  const char* name;
  INTEGER waterbodies;
  INTEGER card85_items;
  INTEGER card90_items;
  // Expected units: (waterbody, kind, unit) samples of the output table.
  std::vector<std::vector<INTEGER>> table_samples;
  std::vector<INTEGER> card85_units;
  std::vector<std::vector<INTEGER>> card90_units;  // per item, its four units
  INTEGER counter_after;
};

void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class OutputUnits : public testing::TestWithParam<UnitCase> {};

TEST_P(OutputUnits, FollowTheWaterbodyUnitsInOneRun) {
  const UnitCase& c = GetParam();
  ModelStateScope state(ModelShape{.waterbodies = c.waterbodies, .branches = c.waterbodies});
  // Both counts must be set before number_output_units() sizes the card tables from them. A
  // negative count still gives an existing table, of size 0.
  card85_item_count = c.card85_items;
  card90_item_count = c.card90_items;
  number_waterbody_units();

  number_output_units();

  for (const std::vector<INTEGER>& s : c.table_samples)
    EXPECT_EQ(output_unit_table(s[0], s[1]), s[2]) << "waterbody " << s[0] << " kind " << s[1];
  // Existence and size are asserted, not just expected, because the loops below index by the
  // expected size.
  ASSERT_TRUE(card85_unit_list.exists());
  ASSERT_EQ(card85_unit_list.size(), std::int64_t(c.card85_units.size()));
  for (std::size_t j = 0; j < c.card85_units.size(); ++j) EXPECT_EQ(card85_unit_list(j + 1), c.card85_units[j]);
  ASSERT_TRUE(card90_unit_table.exists());
  ASSERT_EQ(card90_unit_table.size(), std::int64_t(c.card90_units.size() * 4));
  for (std::size_t j = 0; j < c.card90_units.size(); ++j)
    for (int u = 1; u <= 4; ++u) EXPECT_EQ(card90_unit_table(j + 1, u), c.card90_units[j][u - 1]);
  EXPECT_EQ(next_unit_number, c.counter_after);

  // Every number from 40 on is handed out once, with no gap.
  std::vector<INTEGER> all;
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    all.push_back(bathymetry_unit(jw));
    all.push_back(waterbody_unit_2(jw));
    all.push_back(waterbody_unit_3(jw));
  }
  all.insert(all.end(), output_unit_table.begin(), output_unit_table.end());
  all.insert(all.end(), card85_unit_list.begin(), card85_unit_list.end());
  all.insert(all.end(), card90_unit_table.begin(), card90_unit_table.end());
  // Once sorted, a duplicate or a gap shows up as the first all[j] that differs from 40 + j.
  std::sort(all.begin(), all.end());
  for (std::size_t j = 0; j < all.size(); ++j) EXPECT_EQ(all[j], INTEGER(40 + j));
  EXPECT_EQ(INTEGER(40 + all.size()), c.counter_after);
}

// In "Two" the waterbodies take 40 to 45, three each. The table then runs kind by kind with the
// waterbody changing fastest: kind 1 gets 46 and 47, kind 2 starts at 48, and kind 7 ends at 59,
// which leaves the counter at 60.
INSTANTIATE_TEST_SUITE_P(
    Waterbodies, OutputUnits,
    testing::Values(
        UnitCase{"One", 1, 2, 1,
                 {{1, 1, 43}, {1, 2, 44}, {1, 3, 45}, {1, 4, 46}, {1, 5, 47}, {1, 6, 48}, {1, 7, 49}},
                 {50, 51}, {{52, 53, 54, 55}}, 56},
        UnitCase{"Two", 2, 0, 0, {{1, 1, 46}, {2, 1, 47}, {1, 2, 48}, {1, 4, 52}, {2, 4, 53}, {2, 7, 59}},
                 {}, {}, 60},
        UnitCase{"Three", 3, 1, 2,
                 {{1, 1, 49}, {2, 1, 50}, {3, 1, 51}, {1, 2, 52}, {1, 4, 58}, {3, 4, 60}, {3, 7, 69}},
                 {70}, {{71, 72, 73, 74}, {75, 76, 77, 78}}, 79},
        UnitCase{"NegativeItemCounts", 1, -3, -1, {{1, 4, 46}}, {}, {}, 50},
        UnitCase{"NoWaterbody", 0, 1, 0, {}, {40}, {}, 41}),
    [](const testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

TEST(OutputUnits, ContourFileUnitIsTheFourthKind) {
  ModelStateScope state(ModelShape{.waterbodies = 2, .branches = 2});
  card85_item_count = card90_item_count = 0;
  number_waterbody_units();

  number_output_units();

  EXPECT_EQ(contour_file_unit(1), 52);
  EXPECT_EQ(contour_file_unit(2), 53);
}

}  // namespace
