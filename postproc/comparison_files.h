#pragma once
// The three comparison files "pnvdo.dat" (unit 31), "pnvtemp.dat" (unit 32) and
// "pnvdom.dat" (unit 33), and the TEXT lines that close "cpl.dat".
#include "state/element_types.h"

inline constexpr int oxygen_comparison_unit = 31;
inline constexpr int temperature_comparison_unit = 32;
inline constexpr int ldom_comparison_unit = 33;
inline constexpr int plot_data_unit = 21;

// Connects units 31 to 33 to their files; a unit that already holds its file
// keeps it open at its position.
void connect_comparison_units();
// The TITLE and VARIABLES lines of the three files, on the call for record 1.
void write_comparison_head_lines();
// The final call: scores the series, writes the Model and Data zones with the
// statistics, and appends the clock and Julian day lines of every zone to "cpl.dat".
void write_final_comparisons(INTEGER record_number);

// The clock text of a zone cut from the fraction of its Julian day, in single precision.
struct ZoneClock {
  INTEGER hour;
  INTEGER minute;
};
ZoneClock zone_clock(REAL julian_day);
