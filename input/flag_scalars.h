#pragma once
// Single-valued flags of the set-up: the two run switches, the presence flags of
// the counts, the flags of single keyword fields and the derived flags. Flags with
// extents live in the state family lists beside the fields they come from.
#include "state/element_types.h"

// Run switches, set by the value-mode step before the restart file is read.
inline LOGICAL restart_in = false;       // card C94 field 3 is "      ON": the restart file is read
inline LOGICAL constituents_on = false;  // card C97 field 1 is "      ON": constituents are modelled

// Presence flags: true when their count is above 0.
inline LOGICAL interior_barriers_present = false;  // interior_barrier_count
inline LOGICAL connection_a_present = false;       // connection_a_count
inline LOGICAL connection_b_present = false;       // connection_b_count
inline LOGICAL connection_c_present = false;       // connection_c_count
inline LOGICAL connection_d_present = false;       // connection_d_count
inline LOGICAL inflows_present = false;            // tributary_count; the connection placement may raise it
inline LOGICAL outflows_present = false;           // withdrawal_count; the connection placement may raise it

// Flags of single keyword fields.
inline LOGICAL selector_ii = false;            // card C59 field 1 "      II"
inline LOGICAL selector_iii = false;           // card C59 field 1 "     III"
inline LOGICAL selector_iv = false;            // card C59 field 1 "      IV"
inline LOGICAL card85_on = false;              // card C85 field 1 "      ON"
inline LOGICAL card90_on = false;              // card C90 field 1 "      ON"
inline LOGICAL restart_card_on = false;        // card C94 field 1 "      ON"
inline LOGICAL do_active = false;              // dissolved oxygen active (card C98), with constituents_on
inline LOGICAL solids_active = false;          // first suspended solid active; the derived flags set it anew
inline LOGICAL any_derived_output_on = false;  // some card C99 field "      ON", with constituents_on

// Derived flags.
inline LOGICAL leap_year = false;            // the year of the time card is a leap year
inline LOGICAL any_c19_switch_on = false;    // some waterbody's card C19 switch is on
inline LOGICAL day_outside_40_300 = false;   // the starting day is not strictly inside 40 to 300
inline LOGICAL water_quality_active = false; // some constituent from the suspended solids on is active

// Units of the model's error and warning logs.
inline constexpr INTEGER error_log_unit = 33;    // "vn.err"
inline constexpr INTEGER warning_log_unit = 32;  // "vn.wrn"
