#pragma once
// The steps of the model set-up, each built in the folder of its subsystem.
// `set_up_model` runs them once each, in this order.
#include <cstddef>
#include <span>

// state/: control file, title lines, dimension cards, constituent layout
void read_dimension_cards();
// state/: first allocation block, slice views, second allocation block
void allocate_model_state();
// state/: zero fills and waterbody unit numbers
void fill_zeros_and_number_waterbody_units();
// input/: cards C06 to C179, then the control file is closed and the grid checked
void read_control_cards();
// input/: one bathymetry file per waterbody
void read_bathymetry_files();
// input/: output unit numbers
void number_output_units();
// input/: "graph.npt"
void read_plot_definitions();
// input/: value-mode flags, restart_in and constituents_on
void set_value_mode_flags();
// init/: the restart file (on a restart only; the step itself tests restart_in)
void read_restart_file();
// input/: "vn.err" and "vn.wrn"
void open_log_files();
// init/: initial values
void set_initial_values();
// input/: option flags
void set_option_flags();
// input/: derived flags and constituent output switches
void set_derived_flags();
// input/: branch boundary and link flags
void set_branch_links();
// state/: derived-flux names
void store_derived_flux_names();
// init/: rates per second and branch slope angles
void convert_rates_and_slopes();
// init/: simulation time and output dates
void set_up_time_and_dates();
// init/: connection placement and structure tables
void place_connections();
// init/: constituent lists
void build_constituent_lists();
// init/: run title
void build_run_title();
// init/: layer elevations
void compute_layer_elevations();
// init/: initial water surface
void compute_initial_surface();
// init/: branch geometry
void compute_branch_geometry();
// init/: final geometry
void compute_final_geometry();

// Runs every step above in order.
void set_up_model();

using SetUpStep = void (*)();
// The steps in the order set_up_model runs them. A process that keeps the
// state reached before one step can start later runs from there (the fuzz
// harness runs each input only from the step that first reads its file).
std::span<const SetUpStep> set_up_steps();
// Runs the steps with positions first .. end - 1 in set_up_steps().
void run_set_up_steps(std::size_t first, std::size_t end);
