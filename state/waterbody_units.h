#pragma once
// The three units of every waterbody, the first for its bathymetry file.

// Starts `next_unit_number` at 40 and gives waterbody jw the units 40 + 3(jw - 1)
// to 40 + 3(jw - 1) + 2, leaving `next_unit_number` at 40 + 3 * waterbody_count.
void number_waterbody_units();
