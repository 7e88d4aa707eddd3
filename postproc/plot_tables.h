#pragma once
// Tables of the post-processing kept for the whole run outside the model state:
// per-zone time stamps, the model series at the comparison segment, and the
// fixed values of the plot writer.
#include "postproc/growing_table.h"
#include "state/element_types.h"

// Per-zone time stamps, indexed by record number; every entry starts at zero.
inline GrowingTable<REAL> zone_julian_day;   // current_day of the zone
inline GrowingTable<INTEGER> zone_year;      // year of the zone
inline GrowingTable<INTEGER> zone_month;     // 1 .. 12, or 0 for an unknown month name
inline GrowingTable<INTEGER> zone_day;       // day of month, from the time line

// Model series at the comparison segment, indexed by record number.
inline GrowingTable<REAL> series_day;
inline GrowingTable<REAL> series_oxygen;
inline GrowingTable<REAL> series_temperature;
inline GrowingTable<REAL> series_ldom;
inline INTEGER series_count = 0;  // set by the final call to the number of zones

// Number of segments of branch 1, counted on the call for record 1.
inline INTEGER zone_segment_count = 0;

// Month name of the current time record (columns 18-26 of its time line).
inline TEXT<9> month_name;

// Fixed values of the plot writer.
inline constexpr REAL empty_cell_value = -99.0f;
inline constexpr INTEGER comparison_segment = 32;
inline constexpr INTEGER ldom_slot = 10;
inline constexpr INTEGER doxy_slot = 14;
// The single-precision value nearest 0.000011574 (not exactly 1/86400).
inline constexpr REAL constituent_2_factor = 1.1574E-5f;
inline constexpr const char* month_table[12] = {
    "  January", " February", "    March", "    April", "      May", "     June",
    "     July", "   August", "September", "  October", " November", " December"};
