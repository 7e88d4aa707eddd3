/*
 * Holds the set-up order in one constant table, which the full run, the partial run and the
 * returned span share, so a position means the same step in each.
 */
#include "app/set_up_steps.h"

#include <iterator>

namespace {

constexpr SetUpStep steps[] = {
    read_dimension_cards,
    allocate_model_state,
    fill_zeros_and_number_waterbody_units,
    read_control_cards,
    read_bathymetry_files,
    number_output_units,
    read_plot_definitions,
    set_value_mode_flags,
    read_restart_file,
    open_log_files,
    set_initial_values,
    set_option_flags,
    set_derived_flags,
    set_branch_links,
    store_derived_flux_names,
    convert_rates_and_slopes,
    set_up_time_and_dates,
    place_connections,
    build_constituent_lists,
    build_run_title,
    compute_layer_elevations,
    compute_initial_surface,
    compute_branch_geometry,
    compute_final_geometry,
};

}  // namespace

std::span<const SetUpStep> set_up_steps() { return steps; }

void run_set_up_steps(std::size_t first, std::size_t end) {
  // An end beyond the table is clipped: with 24 steps, 22 to 30 runs the last two. A first at or
  // past end runs nothing.
  for (std::size_t s = first; s < end && s < std::size(steps); ++s) steps[s]();
}

void set_up_model() {
  for (const SetUpStep step : steps) step();
}
