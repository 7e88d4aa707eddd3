// The comparison files at the comparison segment, the final call of the plot
// writer, and the TEXT lines with each zone's clock, date and Julian day.
#include "postproc/comparison_files.h"

#include <cmath>
#include <cstdint>

#include "observed/observed_data.h"
#include "postproc/plot_tables.h"
#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

// I3 has room for 999 model points, while the data zone's I4 has room for 9999 observations.
const RecordLayout model_zone_layout("('ZONE T=\"Model\", I=',I3,', F=POINT')");
const RecordLayout model_point_layout("(2F8.2)");
const RecordLayout data_zone_layout("('ZONE T=\"Data\", I=',I4,', F=POINT')");
const RecordLayout data_point_layout("(F10.4,F8.2)");
const RecordLayout ame_layout("('TEXT X=0.2, y=0.20, ZN=',I3,',',' C=BLACK,','T= \"AME= ',F6.2,'\"')");
const RecordLayout rms_layout("('TEXT X=0.2, y=0.15, ZN=',I3,',',' C=BLACK,','T= \"RMS= ',F6.2,'\"')");
const RecordLayout caption_layout("('TEXT X=0.2, y=0.25, ZN=',I3,',',' C=BLACK,','T= \"Run Statistics\"')");
const RecordLayout clock_layout(
    "('TEXT X=0.2, y=0.15, ZN=',I3,',',' C=BLACK,','T= \"',I2,':',I2,2X,I2,'/',I2,'/',I2,'\"')");
// Puts a literal 0 before a one-digit minute: 7 hours 5 minutes gives " 7:05", where I2 would give
// " 7: 5".
const RecordLayout clock_early_minute_layout(
    "('TEXT X=0.2, y=0.15, ZN=',I3,',',' C=BLACK,','T= \"',I2,':0',I1,2X,I2,'/',I2,'/',I2,'\"')");
const RecordLayout julian_day_layout(
    "('TEXT X=0.2, y=0.20, ZN=',I3,',',' C=BLACK,','T= \"Julian Day ',F6.2,'\"')");

// A REAL cut toward zero to an INTEGER. A value outside the INTEGER range (or a
// NaN) gives the lowest INTEGER, as the processor's own conversion does.
INTEGER cut_to_integer(REAL x) {
  // Converting an out-of-range REAL is undefined in C++, so the range is tested first. Written as
  // a negated test, it also catches a NaN, for which both comparisons are false. In single
  // precision the lower bound rounds to -2147483648, a value that gives INT32_MIN either way.
  if (!(x > -2147483649.0f && x < 2147483648.0f)) return INT32_MIN;
  return INTEGER(x);
}

// The point count in the zone line has to equal the number of lines that follow, so both use
// series_count, which must be set before the call.
void write_model_zone(int unit, const GrowingTable<REAL>& series) {
  write_with_layout(unit, model_zone_layout, {out(series_count)});
  for (INTEGER n = 1; n <= series_count; ++n)
    write_with_layout(unit, model_point_layout, {out(series_day.value(n)), out(series.value(n))});
}

void write_data_zone(int unit, const GrowingTable<REAL>& observed, REAL ame, REAL rms) {
  write_with_layout(unit, data_zone_layout, {out(observed_count)});
  for (INTEGER n = 1; n <= observed_count; ++n)
    write_with_layout(unit, data_point_layout, {out(observed_day.value(n)), out(observed.value(n))});
  // The 1 fills ZN=, tying the three texts to the model zone, which is written to the unit before
  // this one.
  write_with_layout(unit, ame_layout, {out(INTEGER(1)), out(ame)});
  write_with_layout(unit, rms_layout, {out(INTEGER(1)), out(rms)});
  write_with_layout(unit, caption_layout, {out(INTEGER(1))});
}

// n serves as both the zone number in the text and the index into the zone tables.
void write_zone_texts(INTEGER zones) {
  for (INTEGER n = 1; n <= zones; ++n) {
    const REAL julian_day = zone_julian_day.value(n);
    const ZoneClock clock = zone_clock(julian_day);
    // 1995 becomes 95, to fit the I2 field.
    const INTEGER two_digit_year = zone_year.value(n) % 100;
    const RecordLayout& layout = clock.minute >= 10 ? clock_layout : clock_early_minute_layout;
    write_with_layout(plot_data_unit, layout,
                      {out(n), out(clock.hour), out(clock.minute), out(zone_month.value(n)), out(zone_day.value(n)),
                       out(two_digit_year)});
    write_with_layout(plot_data_unit, julian_day_layout, {out(n), out(julian_day)});
  }
}

}  // namespace

// Both parts are cut, not rounded. Day 100.53125 leaves 0.53125 * 24 = 12.75 hours, so hour 12,
// and 0.75 * 60 = 45 minutes. A time just short of a full minute shows the minute before.
ZoneClock zone_clock(REAL julian_day) {
  const REAL hours = (julian_day - std::trunc(julian_day)) * 24.0f;
  const INTEGER hour = cut_to_integer(hours);
  const REAL minutes = (hours - REAL(hour)) * 60.0f;
  return {hour, cut_to_integer(minutes)};
}

void connect_comparison_units() {
  connect_unit(oxygen_comparison_unit, "pnvdo.dat", "unknown");
  connect_unit(temperature_comparison_unit, "pnvtemp.dat", "unknown");
  connect_unit(ldom_comparison_unit, "pnvdom.dat", "unknown");
}

// Goes after connect_comparison_units and before the zones. Each file names two variables,
// matching the two values on every point line.
void write_comparison_head_lines() {
  write_free_form(oxygen_comparison_unit, "TITLE =\"PNV Dissolved Oxygen\"");
  write_free_form(oxygen_comparison_unit, "VARIABLES = day, do");
  write_free_form(temperature_comparison_unit, "TITLE =\"PNV Temperature\"");
  write_free_form(temperature_comparison_unit, "VARIABLES = day, temp");
  write_free_form(ldom_comparison_unit, "TITLE =\"PNV DOM\"");
  write_free_form(ldom_comparison_unit, "VARIABLES = day, dom");
}

void write_final_comparisons(INTEGER record_number) {
  // The record number is one past the last zone: 13 means 12 zones.
  const INTEGER zones = record_number - 1;
  // Set before the next call, because the scoring and the model zones both take their length from
  // series_count.
  series_count = zones;
  compute_fit_statistics();

  write_model_zone(oxygen_comparison_unit, series_oxygen);
  write_data_zone(oxygen_comparison_unit, observed_oxygen, oxygen_ame, oxygen_rms);
  write_model_zone(temperature_comparison_unit, series_temperature);
  write_data_zone(temperature_comparison_unit, observed_temperature, temperature_ame, temperature_rms);
  // This file gets a model zone only, with no data zone or statistics.
  write_model_zone(ldom_comparison_unit, series_ldom);
  // These lines go to the plot data unit, not to a comparison file.
  write_zone_texts(zones);
}
