#pragma once
// Dimension scalars of cards C02 to C05, the constant extents, the constituent
// index layout and the counts derived from them.
#include "state/element_types.h"

inline constexpr INTEGER control_file_unit = 10;

// Card C02
inline INTEGER waterbody_count = 0;
inline INTEGER branch_count = 0;
inline INTEGER segment_count = 0;
inline INTEGER layer_count = 0;
// Card C03
inline INTEGER tributary_count = 0;
inline INTEGER branch_structure_max = 0;  // raised by the connection placement
inline INTEGER interior_barrier_count = 0;
inline INTEGER withdrawal_count = 0;
inline INTEGER connection_a_count = 0;
inline INTEGER connection_b_count = 0;
inline INTEGER connection_c_count = 0;
inline INTEGER connection_d_count = 0;
// Card C04 (note the order: epiphyton before CBOD on the card)
inline INTEGER generic_constituent_count = 0;
inline INTEGER suspended_solids_count = 0;
inline INTEGER algal_group_count = 0;
inline INTEGER epiphyton_group_count = 0;
inline INTEGER cbod_group_count = 0;
// Card C05
inline INTEGER output_date_max = 0;

// Constant extents
inline constexpr INTEGER derived_flux_count = 73;
inline constexpr INTEGER hydro_output_count = 15;
inline constexpr INTEGER derived_quantity_count = 23;
inline constexpr INTEGER connection_c_table_size = 19;

// Constituent axis: the leading constituent, the generic group, the suspended
// solids, ten singles, the CBOD group, the algal groups and three singles.
inline INTEGER leading_constituent_index = 1;
inline INTEGER generic_first_index = 0;
inline INTEGER generic_last_index = 0;
inline INTEGER solids_first_index = 0;
inline INTEGER solids_last_index = 0;
inline INTEGER po4_index = 0;
inline INTEGER nh4_index = 0;
inline INTEGER no3_index = 0;
inline INTEGER dsi_index = 0;
inline INTEGER pbsi_index = 0;
inline INTEGER fe_index = 0;
inline INTEGER ldom_index = 0;
inline INTEGER rdom_index = 0;
inline INTEGER lpom_index = 0;
inline INTEGER rpom_index = 0;
inline INTEGER cbod_first_index = 0;
inline INTEGER cbod_last_index = 0;
inline INTEGER algae_first_index = 0;
inline INTEGER algae_last_index = 0;
inline INTEGER do_index = 0;
inline INTEGER tic_index = 0;
inline INTEGER trailing_constituent_index = 0;

// Derived counts
inline INTEGER constituent_count = 0;
inline INTEGER inflow_total_count = 0;
inline INTEGER outflow_total_count = 0;

// Counts read from cards C85 and C90 that size the two unit lists.
inline INTEGER card85_item_count = 0;
inline INTEGER card90_item_count = 0;
