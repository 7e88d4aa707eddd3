// Starting values of the model state, set once after the restart file (if any)
// has been read. Blocks 1 and 3 always run; the cold-start block is skipped on a
// restart so that the restored fields keep the values of the restart file.
#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "init/init_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "state/slice_views.h"
#include "textio/text_helpers.h"

namespace {

// Sets every element of each array (or view) to `value`.
template <class V, class... A>
void fill_all(const V& value, A&... arrays) {
  (arrays.fill(value), ...);
}

// Values that every run starts from, restart or not.
void set_block_1() {
  fill_all(INTEGER{0}, segment_bottom_layer, waterbody_plot_segment_max_bottom_layer,
                   waterbody_derived_output_count, branch_constituent_count_a,
                   branch_constituent_count_b, branch_constituent_count_c,
                   tributary_constituent_count, waterbody_flux_output_count,
                   waterbody_max_bottom_layer);
  active_constituent_count = 0;
  active_cell_count = 0;
  max_layer_thickness = 0.0f;
  max_segment_length = 0.0f;
  // The initial water surface starts from layer 2 and depth 0.0, on a restart too:
  // the restart file's own surface layers and depths are not used.
  waterbody_surface_layer.fill(2);
  fill_all(0.0f, surface_depth, layer_top_elevation, tributary_value_b, tributary_concentration,
           height_above_bottom, distance_from_upstream, distance_from_downstream,
           branch_layer_plan_area);

  // Values that nothing reads afterwards.
  fill_all(INTEGER{0}, waterbody_integer_state, branch_integer_state_a, branch_integer_state_b);
  start_zero_word = 0;
  fill_all(0.0f, connection_c_table_a, connection_c_table_b, connection_c_table_c,
           connection_c_table_d, connection_c_table_e, connection_c_table_f,
           connection_c_table_g, connection_c_table_h, connection_c_state_a,
           connection_c_state_b, connection_c_state_c, connection_c_state_d);
  fill_all(0.0f, segment_state_a, segment_state_b, segment_state_c, segment_state_d,
           segment_state_e, segment_state_f, segment_state_g, segment_state_h, segment_state_i);
  fill_all(0.0f, branch_state_a, branch_state_b, branch_state_11, branch_state_12,
           branch_state_13, branch_state_14, branch_state_15, branch_state_16, branch_state_17,
           branch_state_18, branch_state_19, branch_state_20, branch_state_21,
           branch_constituent_state_a, branch_constituent_state, waterbody_state_1,
           waterbody_state_2, waterbody_state_a, waterbody_state_b);
  fill_all(0.0f, cell_state_a, cell_state_b, cell_state_c, cell_state_d, cell_state_e,
           cell_state_f, cell_state_g, cell_state_h, hydro_output_plane7, hydro_output_plane8,
           hydro_output_plane9, hydro_output_plane10, hydro_output_plane11,
           hydro_output_plane12, hydro_output_plane13, hydro_output_plane14,
           derived_field_plane18);
  fill_all(0.0f, branch_layer_state_a, branch_layer_state_b, branch_layer_state_3,
           branch_layer_state_4);
  start_zero_real_1 = 0.0f;
  start_zero_real_2 = 0.0f;
  start_zero_real_3 = 0.0f;
  start_zero_real_4 = 0.0f;
  start_zero_real_5 = 0.0f;
  start_zero_real_6 = 0.0f;
  start_zero_real_7 = 0.0f;
  start_zero_real_8 = 0.0f;
  start_zero_real_9 = 0.0f;
  elapsed_seconds_copy = 0.0f;
}

// Values of a cold start; a restart keeps what the restart file gave.
void set_cold_start_block() {
  fill_all(0.0f, temperature, constituent_concentration, hydro_output_plane2, segment_value_b);

  // Values that nothing reads afterwards.
  fill_all(0.0f, cell_state_1, cell_state_2, cell_state_3, cell_state_i, cell_state_j,
           hydro_output_plane1, hydro_output_plane3, hydro_output_plane5, hydro_output_plane6,
           hydro_output_plane8, hydro_output_plane9, hydro_output_plane10,
           hydro_output_plane12, hydro_output_plane13, hydro_output_plane14);
  fill_all(0.0f, constituent_cell_state, constituent_cell_state_a, constituent_cell_state_b,
           constituent_kinetic_rate, derived_field, derived_flux_field, flux_cell_state,
           algal_cell_state, epiphyton_cell_state_a, epiphyton_cell_state_b);
  fill_all(0.0f, branch_state_1, branch_state_2, branch_state_3, branch_state_4,
           branch_state_5, branch_state_6, branch_state_7, branch_state_8, branch_state_9,
           branch_state_10, branch_state_11, branch_state_12, branch_state_13,
           branch_state_14, branch_state_15, branch_state_16, branch_state_17,
           branch_state_18, branch_state_19, branch_state_20, branch_state_21,
           branch_state_22, branch_state_23, branch_state_24, branch_state_25,
           branch_state_c, branch_state_d, branch_constituent_state_a,
           branch_constituent_state_b);
  fill_all(0.0f, branch_layer_state_1, branch_layer_state_2, branch_layer_state_c,
           branch_layer_state_d, branch_layer_constituent_state_1,
           branch_layer_constituent_state_2, branch_layer_constituent_state_a,
           branch_layer_constituent_state_b);
  fill_all(0.0f, segment_state_j, segment_state_k);
  cold_start_one_1 = 1;
  cold_start_one_2 = 1;
  cold_start_one_3 = 1;
  cold_start_one_4 = 1;
  algal_cell_text.fill(TEXT<10>());
  epiphyton_cell_text.fill(TEXT<10>());
}

// Values that every run ends the step with, restart or not.
void set_block_3() {
  min_layer_thickness = 1.0E10f;
  min_segment_length = 1.0E10f;
  // Line 11 receives the run stamp later.
  title_lines(11) = TEXT<72>();
  fill_all(LOGICAL(false), constituent_output_on, derived_output_on, ascii_or_binary_output,
                   ascii_or_binary_output_copy, structure_cell_flag, algal_group_on,
                   hydro_output_on, waterbody_has_minus_one_link,
                   branch_negative_upstream_link, waterbody_has_zero_slope,
                   branch_upstream_internal_flow, branch_joins_upstream_end_to_end,
                   segment_single_layer);
  water_quality_active = false;
  day_outside_40_300 = false;

  // Values that nothing reads afterwards.
  for (TEXT<8>& name : constituent_short_name) name = adjust_right(name);
  for (TEXT<8>& name : derived_short_name) name = adjust_right(name);
  segment_state_l.fill(1.0f);
  cell_text_a.fill(TEXT<10>());
  cell_text_b.fill(TEXT<9>("    m    "));
  start_true_flag_1 = true;
  start_true_flag_2 = true;
  start_true_flag_3 = true;
  start_true_flag_4 = true;
  fill_all(LOGICAL(false), segment_flag_state, connection_d_flag, connection_a_outflow_flag,
                   connection_b_outflow_flag, branch_flag_a, branch_flag_b, branch_flag_c);
  start_zero_flag_1 = false;
  start_zero_flag_2 = false;
}

}  // namespace

void set_initial_values() {
  set_block_1();
  if (!restart_in) set_cold_start_block();
  set_block_3();
}
