// The final call: clock and Julian day lines of every zone, the Model and Data
// zones and the statistics lines of the comparison files.
#include <cmath>
#include <string>
#include <vector>

#include "postproc/comparison_files.h"
#include "tests/postproc/postproc_fixture.h"

namespace postproc_test {
namespace {

using test_support::write_text_file;

struct ClockCase {
  float julian_day;
  INTEGER month, day, year;
  const char* clock;  // the text between the quotation marks
};

// Hours and minutes are cut from the day's fraction in single precision.
const ClockCase clock_cases[] = {
    {3.2f, 1, 3, 1997, " 4:48   1/ 3/97"},
    {1.05f, 2, 1, 2001, " 1:11   2/ 1/ 1"},
    {100.1f, 4, 10, 2000, " 2:23   4/10/ 0"},
    {120.5f, 4, 30, 1999, "12:00   4/30/99"},
    {120.75f, 4, 30, 2003, "18:00   4/30/ 3"},
    // 04:00 of day 1 in single precision lies just below the hour
    {float(1.0 + 4.0 / 24.0), 1, 1, 2004, " 3:59   1/ 1/ 4"},
    {200.0f, 0, 19, 1998, " 0:00   0/19/98"},
    {0.5f, 12, 31, 1899, "12:00  12/31/99"},
};

TEST_F(PostprocTest, ClockAndJulianDayLinesPerZone) {
  const INTEGER zones = INTEGER(std::size(clock_cases));
  for (INTEGER n = 1; n <= zones; ++n) {
    const ClockCase& c = clock_cases[n - 1];
    zone_julian_day(n) = c.julian_day;
    zone_month(n) = c.month;
    zone_day(n) = c.day;
    zone_year(n) = c.year;
  }
  connect_unit(plot_data_unit, "cpl.dat", "unknown");

  write_plot_files(zones + 1, true);
  disconnect_all_units();

  const std::vector<std::string> lines = file_lines("cpl.dat");
  ASSERT_EQ(lines.size(), std::size_t(2 * zones));
  for (INTEGER n = 1; n <= zones; ++n) {
    const ClockCase& c = clock_cases[n - 1];
    char zone[4];
    std::snprintf(zone, sizeof zone, "%3d", n);
    char day[8];
    std::snprintf(day, sizeof day, "%6.2f", double(c.julian_day));
    EXPECT_EQ(lines[std::size_t(2 * n - 2)], std::string("TEXT X=0.2, y=0.15, ZN=") + zone + ", C=BLACK,T= \"" + c.clock + "\"");
    EXPECT_EQ(lines[std::size_t(2 * n - 1)],
              std::string("TEXT X=0.2, y=0.20, ZN=") + zone + ", C=BLACK,T= \"Julian Day " + day + "\"");
  }
}

TEST(ZoneClock, CutsTowardZero) {
  EXPECT_EQ(zone_clock(1.05f).hour, 1);
  EXPECT_EQ(zone_clock(1.05f).minute, 11);
  EXPECT_EQ(zone_clock(100.1f).hour, 2);
  EXPECT_EQ(zone_clock(100.1f).minute, 23);
  // A day beyond the REAL range gives no clock at all: the lowest INTEGER.
  EXPECT_EQ(zone_clock(INFINITY).hour, INT32_MIN);
}

// Observations and statistics in "pnvdo.dat" and "pnvtemp.dat"; "pnvdom.dat"
// holds the Model zone alone.
TEST_F(PostprocTest, ComparisonZonesWithStatistics) {
  series_day(1) = 10.0f;
  series_day(2) = 11.0f;
  series_oxygen(1) = 8.0f;
  series_oxygen(2) = 6.0f;
  series_temperature(1) = 20.0f;
  series_temperature(2) = 22.0f;
  series_ldom(1) = 1.25f;
  series_ldom(2) = -99.0f;
  // Inside the period: day 10.5 (model 7.0 and 21.0) and day 11 (6.0 and 22.0).
  observed_count = 3;
  const float obs_day[] = {9.0f, 10.5f, 11.0f};
  const float obs_oxygen[] = {5.0f, 7.5f, 4.5f};
  const float obs_temp[] = {1.0f, 20.0f, 22.0f};
  for (int j = 1; j <= 3; ++j) {
    observed_day(j) = obs_day[j - 1];
    observed_oxygen(j) = obs_oxygen[j - 1];
    observed_temperature(j) = obs_temp[j - 1];
  }
  connect_comparison_units();
  connect_unit(plot_data_unit, "cpl.dat", "unknown");

  write_plot_files(3, true);
  disconnect_all_units();

  // Oxygen errors 0.5 and 1.5: AME 1.00, RMS sqrt(1.25) = 1.118; temperature
  // errors 1 and 0: AME 0.50, RMS sqrt(0.5) = 0.707.
  EXPECT_EQ(file_lines("pnvdo.dat"), (std::vector<std::string>{
                                         "ZONE T=\"Model\", I=  2, F=POINT",
                                         "   10.00    8.00",
                                         "   11.00    6.00",
                                         "ZONE T=\"Data\", I=   3, F=POINT",
                                         "    9.0000    5.00",
                                         "   10.5000    7.50",
                                         "   11.0000    4.50",
                                         "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME=   1.00\"",
                                         "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \"RMS=   1.12\"",
                                         "TEXT X=0.2, y=0.25, ZN=  1, C=BLACK,T= \"Run Statistics\"",
                                     }));
  EXPECT_EQ(file_lines("pnvtemp.dat"), (std::vector<std::string>{
                                           "ZONE T=\"Model\", I=  2, F=POINT",
                                           "   10.00   20.00",
                                           "   11.00   22.00",
                                           "ZONE T=\"Data\", I=   3, F=POINT",
                                           "    9.0000    1.00",
                                           "   10.5000   20.00",
                                           "   11.0000   22.00",
                                           "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME=   0.50\"",
                                           "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \"RMS=   0.71\"",
                                           "TEXT X=0.2, y=0.25, ZN=  1, C=BLACK,T= \"Run Statistics\"",
                                       }));
  EXPECT_EQ(file_lines("pnvdom.dat"), (std::vector<std::string>{
                                          "ZONE T=\"Model\", I=  2, F=POINT",
                                          "   10.00    1.25",
                                          "   11.00  -99.00",
                                      }));
}

}  // namespace
}  // namespace postproc_test
