// Reading "pnv95.dat" and scoring the model series against the observations.
#include <cmath>
#include <string>
#include <vector>

#include "observed/observed_data.h"
#include "tests/postproc/postproc_fixture.h"

namespace postproc_test {
namespace {

// Parameters show in test listings by their name.
template <class T>
  requires requires(const T& t) { t.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

using test_support::write_text_file;

struct ReadCase {
  const char* name;
  const char* text;
  INTEGER count;
  // Entry 2 after reading (also when it is an incomplete record): day, temperature, oxygen.
  float day_2, temperature_2, oxygen_2;
};

class ObservedReader : public PostprocTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(ObservedReader, CountsCompleteRecords) {
  write_text_file("pnv95.dat", GetParam().text);
  read_observed_data();
  EXPECT_EQ(observed_count, GetParam().count);
  EXPECT_EQ(observed_day.value(2), GetParam().day_2);
  EXPECT_EQ(observed_temperature.value(2), GetParam().temperature_2);
  EXPECT_EQ(observed_oxygen.value(2), GetParam().oxygen_2);
  // The file stays connected for the macro writer to take over.
  EXPECT_EQ(unit_file_name(25), resolve_file_name("pnv95.dat"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObservedReader,
    testing::Values(
        ReadCase{"one_record_a_line", "1 2 3 4 5 6 7\r\n8.5 9 10 11 12 13 14.25\r\n", 2, 8.5f, 9.0f, 14.25f},
        // four values, then three: one record
        ReadCase{"split_over_two_lines", "1 2 3 4\r\n5 6 7\r\n8 9 10 11\r\n12 13 14\r\n", 2, 8.0f, 9.0f, 14.0f},
        // nine values on a line: the last two are skipped
        ReadCase{"nine_on_a_line", "1 2 3 4 5 6 7 98 99\r\n8 9 10 11 12 13 14\r\n", 2, 8.0f, 9.0f, 14.0f},
        // the last record is cut by the end of the file: read but not counted
        ReadCase{"incomplete_last", "1 2 3 4 5 6 7\r\n8 9 10\r\n", 1, 8.0f, 9.0f, 0.0f},
        ReadCase{"empty", "", 0, 0.0f, 0.0f, 0.0f},
        ReadCase{"commas_lf_no_last_line_end", "1,2,3,4,5,6,7\n8.5, 9.5 ,10,11,12,13,14", 2, 8.5f, 9.5f, 14.0f}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(PostprocTest, MissingObservedData) {
  EXPECT_EXIT(read_observed_data(), testing::ExitedWithCode(29), "file not found, unit 25, file .*pnv95.dat");
}

struct BadValueCase {
  const char* name;
  const char* value;
  int exit_code;
  const char* message;
};

class BadObservedValue : public PostprocTest, public testing::WithParamInterface<BadValueCase> {};

// A token that is no value at all, and a truth value where a REAL belongs.
TEST_P(BadObservedValue, EndsRun) {
  write_text_file("pnv95.dat", std::string("1 2 3 4 5 6 7\r\n8 9 ") + GetParam().value + " 11 12 13 14\r\n");
  EXPECT_EXIT(read_observed_data(), testing::ExitedWithCode(GetParam().exit_code), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadObservedValue,
    testing::Values(BadValueCase{"not_a_value", "abc", 59, "list-directed I/O syntax error, unit 25, file .*pnv95.dat"},
                    BadValueCase{"second_point", "1.2.3", 59, "list-directed I/O syntax error, unit 25"},
                    BadValueCase{"truth_value", "true", 64, "input conversion error, unit 25, file .*pnv95.dat"}),
    [](const testing::TestParamInfo<BadValueCase>& info) { return std::string(info.param.name); });

struct FitCase {
  const char* name;
  std::vector<float> times, model;               // the series
  std::vector<float> observed_days, observed;    // the observations
  float ame, rms;                                // NaN: no observation inside the period
};

class FitStatistics : public testing::TestWithParam<FitCase> {};

// The oxygen pass scores `model` against `observed`; the temperature pass scores
// twice those values, which doubles both results exactly.
TEST_P(FitStatistics, MeanAbsoluteAndRootMeanSquareError) {
  const FitCase& p = GetParam();
  reset_run_tables();
  series_count = INTEGER(p.times.size());
  for (std::size_t n = 0; n < p.times.size(); ++n) {
    series_day(INTEGER(n + 1)) = p.times[n];
    series_oxygen(INTEGER(n + 1)) = p.model[n];
    series_temperature(INTEGER(n + 1)) = 2.0f * p.model[n];
  }
  observed_count = INTEGER(p.observed_days.size());
  for (std::size_t j = 0; j < p.observed_days.size(); ++j) {
    observed_day(INTEGER(j + 1)) = p.observed_days[j];
    observed_oxygen(INTEGER(j + 1)) = p.observed[j];
    observed_temperature(INTEGER(j + 1)) = 2.0f * p.observed[j];
  }

  compute_fit_statistics();

  if (std::isnan(p.ame)) {
    EXPECT_TRUE(std::isnan(oxygen_ame) && std::isnan(oxygen_rms));
    EXPECT_TRUE(std::isnan(temperature_ame) && std::isnan(temperature_rms));
  } else {
    // Exact: every step is one single-precision rounding, and doubling the
    // inputs doubles each step exactly.
    EXPECT_EQ(oxygen_ame, p.ame);
    EXPECT_EQ(oxygen_rms, p.rms);
    EXPECT_EQ(temperature_ame, 2.0f * p.ame);
    EXPECT_EQ(temperature_rms, 2.0f * p.rms);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FitStatistics,
    testing::Values(
        // halfway between 8.0 and 6.0 the model value is 7.0
        FitCase{"halfway", {10.0f, 11.0f}, {8.0f, 6.0f}, {10.5f}, {7.5f}, 0.5f, 0.5f},
        // at the first model time: not counted; at the last: the last value
        FitCase{"period_ends", {10.0f, 11.0f, 12.0f}, {8.0f, 6.0f, 5.0f}, {10.0f, 12.0f}, {100.0f, 4.0f}, 1.0f, 1.0f},
        // at an interior model time: that time's value
        FitCase{"interior_time", {10.0f, 11.0f, 12.0f}, {8.0f, 6.0f, 5.0f}, {11.0f}, {3.0f}, 3.0f, 3.0f},
        // before and after the period: nothing added
        FitCase{"outside_period", {10.0f, 11.0f}, {8.0f, 6.0f}, {9.0f, 10.5f, 13.0f}, {0.0f, 7.0f, 0.0f}, 0.0f, 0.0f},
        // errors 1 and 3: AME 2, RMS sqrt(5)
        FitCase{"two_errors", {0.0f, 4.0f}, {0.0f, 4.0f}, {1.0f, 3.0f}, {2.0f, 0.0f}, 2.0f, std::sqrt(5.0f)},
        // Days and values not exact in binary, each step rounded to float:
        // dt = 10.3 - 10.1 = 0.199999809, a = 0.500002384, b = 0.499997616,
        // v = 3.6500175 + 3.04998541 = 6.70000267, difference -0.199997425
        // (-0x1.99984p-3; in double arithmetic it would be -0x1.99982p-3).
        FitCase{"inexact_days", {10.1f, 10.3f}, {7.3f, 6.1f}, {10.2f}, {6.9f}, 0x1.99984p-3f, 0x1.99984p-3f},
        // The same first observation and a second one in the next interval.
        FitCase{"inexact_days_two_intervals",
                {10.1f, 10.3f, 10.7f},
                {7.3f, 6.1f, 6.7f},
                {10.2f, 10.45f},
                {6.9f, 6.2f},
                0x1.4ccc2p-3f,
                0x1.558b1ep-3f},
        FitCase{"one_model_time", {10.0f}, {8.0f}, {10.0f}, {8.0f}, NAN, NAN},
        FitCase{"no_observation", {10.0f, 11.0f}, {8.0f, 6.0f}, {}, {}, NAN, NAN},
        FitCase{"none_inside", {10.0f, 11.0f}, {8.0f, 6.0f}, {1.0f, 20.0f}, {8.0f, 6.0f}, NAN, NAN}),
    [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace postproc_test
