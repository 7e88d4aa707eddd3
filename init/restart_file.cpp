// On a restart, the saved model state comes back from the model's restart file:
// eleven free-form records, each starting on a new line, whose lengths follow
// from the dimensions of this run's control file. Every value read replaces the
// one held before. The one value checked is the surface layer of each segment,
// which later steps use as a layer index: a layer number past the grid's last
// layer ends the run before any step uses it.
#include <string>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "state/slice_views.h"
#include "textio/failure.h"
#include "textio/free_form.h"
#include "textio/unit_table.h"

namespace {

// A surface layer below 1 or at the last layer is handled where it is used; one
// past the last layer has no cell at all.
void check_restored_surface_layers(int unit) {
  for (INTEGER i = 1; i <= segment_count; ++i)
    if (segment_top_layer(i) > layer_count)
      report_failure(failure_out_of_range, unit,
                     "restart file record 9: surface layer " + std::to_string(segment_top_layer(i)) +
                         " of segment " + std::to_string(i) + " exceeds " + std::to_string(layer_count) +
                         " layers");
}

}  // namespace

void read_restart_file() {
  if (!restart_in) return;
  const int unit = restart_input_unit;
  connect_unit(unit, restart_input_file_name.view(), "OLD");

  // 1: four integers that nothing reads
  read_free_form(unit, {item(restart_integer_1), item(restart_integer_2), item(restart_integer_3),
                        item(restart_integer_4)});
  // 2: positions in the time-step schedule and the output-date lists
  read_free_form(unit, {item(time_step_index), items(output_group_1_date_index), item(card85_date_index),
                        items(output_group_5_date_index), items(output_group_3_date_index),
                        items(contour_date_index), items(output_group_4_date_index),
                        item(restart_date_index), items(output_group_2_date_index),
                        items(output_group_7_date_index)});
  // 3: the clock
  read_free_form(unit, {item(current_day), item(current_day_number), item(year), item(elapsed_seconds),
                        item(elapsed_seconds_copy), item(time_step), item(restart_real_1),
                        item(time_step_2), item(restart_real_2), item(time_step_ratio)});
  // 4: next output dates (the groups in another order than in record 2)
  read_free_form(unit, {items(output_group_1_next_date), item(card85_next_date),
                        items(output_group_3_next_date), items(contour_next_date),
                        items(output_group_5_next_date), item(restart_next_date),
                        items(output_group_2_next_date), items(output_group_4_next_date),
                        items(output_group_7_next_date)});
  // 5 and 6: per-branch and per-waterbody state
  read_free_form(unit, {items(branch_state_1), items(branch_state_2), items(branch_state_3),
                        items(branch_state_4), items(branch_state_5), items(branch_state_6),
                        items(branch_state_7), items(branch_state_8), items(branch_state_9),
                        items(branch_state_10), items(branch_constituent_state),
                        items(waterbody_state_1), items(waterbody_state_2)});
  read_free_form(unit, {items(branch_state_11), items(branch_state_12), items(branch_state_13),
                        items(branch_state_14), items(branch_state_15), items(branch_state_16),
                        items(branch_state_17), items(branch_state_18), items(branch_state_19),
                        items(branch_state_20), items(branch_state_21), items(branch_state_22),
                        items(branch_state_23), items(branch_state_24), items(branch_state_25)});
  // 7: per-layer state of every branch
  read_free_form(unit, {items(branch_layer_state_1), items(branch_layer_state_2),
                        items(branch_layer_constituent_state_1), items(branch_layer_constituent_state_2),
                        items(branch_layer_state_3), items(branch_layer_state_4)});
  // 8 to 10: per-segment state and layer positions
  read_free_form(unit, {items(surface_depth), items(segment_state_1),
                        items(segment_initial_surface_elevation)});
  read_free_form(unit, {items(waterbody_surface_layer), items(segment_top_layer),
                        items(segment_integer_state)});
  check_restored_surface_layers(unit);
  read_free_form(unit, {items(segment_flag_state), items(segment_state_2)});
  // 11: the cell fields; the three hydrodynamic planes and the temperature each
  // take one whole plane of their field, the other planes keep their values
  read_free_form(unit, {items(hydro_output_plane2), items(hydro_output_plane3), items(cell_state_1),
                        items(cell_state_2), items(hydro_output_plane6), items(cell_state_3),
                        items(temperature), items(constituent_cell_state),
                        items(constituent_concentration), items(flux_cell_state)});

  disconnect_unit(unit);
}
