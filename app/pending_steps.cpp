// Placeholders for set-up and post-processing steps not built yet. Each is a weak
// definition: the real step, once it exists, replaces it at link time.
// Delete a line when its step lands; delete the file when it is empty.
#include "app/set_up_steps.h"
#include "postproc/record_loop.h"

#define PENDING __attribute__((weak))

PENDING void read_dimension_cards() {}
PENDING void allocate_model_state() {}
PENDING void fill_zeros_and_number_waterbody_units() {}
PENDING void read_control_cards() {}
PENDING void read_bathymetry_files() {}
PENDING void number_output_units() {}
PENDING void read_plot_definitions() {}
PENDING void set_value_mode_flags() {}
PENDING void read_restart_file() {}
PENDING void open_log_files() {}
PENDING void set_initial_values() {}
PENDING void set_option_flags() {}
PENDING void set_derived_flags() {}
PENDING void set_branch_links() {}
PENDING void store_derived_flux_names() {}
PENDING void convert_rates_and_slopes() {}
PENDING void set_up_time_and_dates() {}
PENDING void place_connections() {}
PENDING void build_constituent_lists() {}
PENDING void build_run_title() {}
PENDING void compute_layer_elevations() {}
PENDING void compute_initial_surface() {}
PENDING void compute_branch_geometry() {}
PENDING void compute_final_geometry() {}
PENDING bool contour_output_of_waterbody_1_on() { return false; }
PENDING void read_contour_record(LOGICAL&, LOGICAL& end_of_contour, INTEGER) { end_of_contour = true; }
PENDING void write_plot_files(INTEGER, LOGICAL) {}
PENDING void write_plot_macros(INTEGER) {}
