// Flags derived from the option flags and card values, and the per-(constituent,
// waterbody) output switches that decide which constituent columns the contour
// reader and the plot writer handle.
#include <string>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "input/constituent_active.h"
#include "input/control_value_range.h"
#include "input/flag_scalars.h"
#include "input/keyword.h"
#include "state/model_state.h"

namespace {

bool any_active(INTEGER first, INTEGER last) {
  for (INTEGER jc = first; jc <= last; ++jc)
    if (constituent_active(jc)) return true;
  return false;
}

// The cards leave these rules open; nothing in the system reads the results, so
// they take their plain meaning: a Gregorian leap year, and a starting day outside
// the window strictly between days 40 and 300.
bool is_leap_year(INTEGER y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
bool outside_day_window(REAL day) { return !(day > 40.0f && day < 300.0f); }

// Every cell of each interior barrier's segment (the plain meaning of the mask;
// nothing reads it).
void mark_barrier_cells() {
  for (INTEGER j = 1; j <= interior_barrier_count; ++j) {
    const INTEGER i = interior_barrier_segment(j);
    if (i < 1 || i > segment_count)
      report_control_value_out_of_range("interior barrier " + std::to_string(j) + ": segment " +
                                        std::to_string(i) + " outside the grid of " +
                                        std::to_string(segment_count) + " segments");
    for (INTEGER k = 1; k <= layer_count; ++k) structure_cell_flag(k, i) = true;
  }
}

void derive_flags_without_constituents() {
  leap_year = is_leap_year(year);
  bool any_c19 = false;
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) any_c19 = any_c19 || c19_switch_on(jw);
  any_c19_switch_on = any_c19;
  day_outside_40_300 = outside_day_window(restart_in ? current_day : start_day);
  if (interior_barriers_present) mark_barrier_cells();
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    if (c107_switch_5_on(jw)) {
      c107_parameter_3(jw) = 0.0f;
      c107_parameter_2(jw) = 0.0f;
    }
  }
}

void derive_constituent_flags() {
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    ascii_or_binary_output(jw) = ascii_output(jw) || binary_output(jw);
    ascii_or_binary_output_copy(jw) = ascii_or_binary_output(jw);
  }
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    for (INTEGER jd = 1; jd <= derived_quantity_count; ++jd)
      derived_output_on(jd, jw) = derived_output_option(jd, jw) == keyword_on;
  solids_active = any_active(solids_first_index, solids_last_index);
  water_quality_active = any_active(solids_first_index, constituent_count);
  for (INTEGER j = 1; j <= algal_group_count; ++j)
    algal_group_on(j) = algal_group_option == keyword_on && constituent_active(algae_first_index + j - 1);
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    for (INTEGER jc = 1; jc <= constituent_count; ++jc)
      constituent_output_on(jc, jw) = constituent_output_switch(jc, jw) == keyword_on;
}

}  // namespace

void set_derived_flags() {
  derive_flags_without_constituents();
  if (!constituents_on) return;  // the output switches keep their all-false start
  derive_constituent_flags();
}
