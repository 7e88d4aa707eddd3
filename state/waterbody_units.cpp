/*
 * Clears the partly filled input tables, then gives each waterbody three consecutive file units.
 */
#include "state/waterbody_units.h"

#include "app/set_up_steps.h"
#include "state/model_state.h"
#include "state/zero_fills.h"

void number_waterbody_units() {
  // Starting afresh makes a repeated call give the same numbers; two waterbodies leave 46 as next
  // free.
  next_unit_number = first_waterbody_unit;
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    bathymetry_unit(jw) = next_unit_number;
    waterbody_unit_2(jw) = next_unit_number + 1;
    waterbody_unit_3(jw) = next_unit_number + 2;
    next_unit_number += 3;
  }
}

void fill_zeros_and_number_waterbody_units() {
  fill_zeros();
  number_waterbody_units();
}
