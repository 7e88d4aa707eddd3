// Unit numbers of the seven output kinds of every waterbody and of the items of
// cards C85 and C90, handed out in one ascending run after the waterbody units.
// No file is connected on any of them here.
#include "app/set_up_steps.h"
#include "state/model_state.h"

void number_output_units() {
  // Kind by kind: every waterbody's kind 1, then every waterbody's kind 2, ...
  for (INTEGER m = 1; m <= 7; ++m)
    for (INTEGER jw = 1; jw <= waterbody_count; ++jw) output_unit_table(jw, m) = next_unit_number++;

  create_card85_unit_list();
  for (INTEGER j = 1; j <= card85_item_count; ++j) card85_unit_list(j) = next_unit_number++;

  // The four units of one item are consecutive.
  create_card90_unit_table();
  for (INTEGER j = 1; j <= card90_item_count; ++j)
    for (INTEGER c = 1; c <= 4; ++c) card90_unit_table(j, c) = next_unit_number++;
}
