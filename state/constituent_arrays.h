/*
 * Defines the global arrays for constituents, derived quantities, outputs, fluxes and organism
 * groups from two lists that differ in when their arrays are created. Code that creates or
 * registers this family has to expand both lists, as either one alone leaves arrays out.
 * lay_out_constituents() must run before creation, because it sets constituent_count and
 * inflow_total_count, which serve as extents here. With 2 generic, 1 suspended solids, 1 CBOD and
 * 3 algal groups it numbers the constituents 1 to 21, the algae at 16 to 18, so constituent_count
 * is 21. Epiphyton groups add nothing to that count and are sized by epiphyton_group_count alone.
 */
#pragma once
// Constituent, group, derived-quantity, hydrodynamic-output and derived-flux tables
// and cell fields.
// Each array is declared here once, with its element type and extents:
// X(name, element type, extents in index order).
#include "state/array_lists.h"
#include "state/dimensions.h"

// The arrays that carry slice views, created before the views are set.
#define CONSTITUENT_VIEWED_ARRAYS(X) \
  X(constituent_concentration, REAL, layer_count, segment_count, constituent_count) \
  X(constituent_kinetic_rate, REAL, layer_count, segment_count, constituent_count) \
  X(derived_field, REAL, layer_count, segment_count, derived_quantity_count) \
  X(derived_flux_field, REAL, layer_count, segment_count, derived_flux_count) \
  X(hydro_output_field, REAL, layer_count, segment_count, hydro_output_count) \
  X(algal_cell_state, REAL, layer_count, segment_count, algal_group_count, 5) \
  X(algal_cell_field, REAL, layer_count, segment_count, algal_group_count, 5)

// Declares the viewed arrays under the same scheme as the larger list below, so both kinds are
// ready as objects at the same time and differ only in when create() is called. A name may stand
// in one list only: a row copied into both would define the same variable twice and fail to
// compile. Moving a row changes when its storage is created, so an array that a view refers to has
// to stay here. An extent may be a plain number as well as a count: algal_cell_state passes
// layer_count, segment_count, algal_group_count and 5, giving it four indices.
CONSTITUENT_VIEWED_ARRAYS(DECLARE_MODEL_ARRAY)

// Created by the allocation stage, before card C06 is read.
#define CONSTITUENT_ARRAYS(X) \
  /* Cell fields per constituent, flux, quantity or group */ \
  X(constituent_cell_state, REAL, layer_count, segment_count, constituent_count) \
  X(constituent_cell_state_a, REAL, layer_count, segment_count, constituent_count) \
  X(constituent_cell_state_b, REAL, layer_count, segment_count, constituent_count) \
  X(flux_cell_state, REAL, layer_count, segment_count, derived_flux_count) \
  X(algal_cell_text, TEXT<10>, layer_count, segment_count, algal_group_count) \
  X(epiphyton_cell_state_a, REAL, layer_count, segment_count, epiphyton_group_count) \
  X(epiphyton_cell_state_b, REAL, layer_count, segment_count, epiphyton_group_count) \
  X(epiphyton_cell_text, TEXT<10>, layer_count, segment_count, epiphyton_group_count) \
  X(branch_layer_constituent_state_1, REAL, layer_count, constituent_count, branch_count) \
  X(branch_layer_constituent_state_2, REAL, layer_count, constituent_count, branch_count) \
  X(branch_layer_constituent_state_a, REAL, layer_count, constituent_count, branch_count) \
  X(branch_layer_constituent_state_b, REAL, layer_count, constituent_count, branch_count) \
  /* Per-constituent tables */ \
  X(constituent_short_name, TEXT<8>, constituent_count) \
  X(constituent_active_option, TEXT<8>, constituent_count) \
  X(constituent_display_name, TEXT<43>, constituent_count) \
  X(constituent_label, TEXT<19>, constituent_count) \
  X(constituent_unit_text, TEXT<6>, constituent_count) \
  X(constituent_unit_letter, TEXT<4>, constituent_count) \
  X(constituent_graph_value_1, REAL, constituent_count) \
  X(constituent_graph_value_2, REAL, constituent_count) \
  X(constituent_graph_value_3, REAL, constituent_count) \
  X(constituent_graph_option, TEXT<8>, constituent_count) \
  X(constituent_graph_on, LOGICAL, constituent_count) \
  X(active_constituent_list, INTEGER, constituent_count) \
  X(branch_constituent_list_a, INTEGER, constituent_count) \
  X(branch_constituent_list_b, INTEGER, constituent_count) \
  X(branch_constituent_list_c, INTEGER, constituent_count) \
  /* Constituent tables per waterbody, branch, tributary or inflow */ \
  X(constituent_waterbody_value, REAL, constituent_count, waterbody_count) \
  X(constituent_value_plain, LOGICAL, constituent_count, waterbody_count) \
  X(constituent_value_minus_one, LOGICAL, constituent_count, waterbody_count) \
  X(constituent_value_below_minus_one, LOGICAL, constituent_count, waterbody_count) \
  X(constituent_output_switch, TEXT<8>, constituent_count, waterbody_count) \
  X(constituent_output_on, LOGICAL, constituent_count, waterbody_count) \
  X(branch_constituent_option_a, TEXT<8>, constituent_count, branch_count) \
  X(branch_constituent_option_b, TEXT<8>, constituent_count, branch_count) \
  X(branch_constituent_option_c, TEXT<8>, constituent_count, branch_count) \
  X(tributary_constituent_option, TEXT<8>, constituent_count, tributary_count) \
  X(tributary_constituent_list, INTEGER, constituent_count, tributary_count) \
  X(tributary_concentration, REAL, constituent_count, inflow_total_count) \
  X(branch_constituent_state, REAL, constituent_count, branch_count) \
  X(branch_constituent_state_a, REAL, constituent_count, branch_count) \
  X(branch_constituent_state_b, REAL, constituent_count, branch_count) \
  /* Derived quantities */ \
  X(derived_short_name, TEXT<8>, derived_quantity_count) \
  X(derived_output_option, TEXT<8>, derived_quantity_count, waterbody_count) \
  X(derived_output_on, LOGICAL, derived_quantity_count, waterbody_count) \
  X(derived_output_list, INTEGER, derived_quantity_count, waterbody_count) \
  X(waterbody_derived_output_count, INTEGER, waterbody_count) \
  X(derived_20_output_on, LOGICAL, waterbody_count) \
  X(derived_display_name, TEXT<43>, derived_quantity_count) \
  X(derived_graph_value_1, REAL, derived_quantity_count) \
  X(derived_graph_value_2, REAL, derived_quantity_count) \
  X(derived_graph_value_3, REAL, derived_quantity_count) \
  X(derived_graph_option, TEXT<8>, derived_quantity_count) \
  X(derived_graph_on, LOGICAL, derived_quantity_count) \
  /* Hydrodynamic outputs */ \
  X(hydro_display_name, TEXT<43>, hydro_output_count) \
  X(hydro_unit_text, TEXT<9>, hydro_output_count) \
  X(hydro_graph_value_1, REAL, hydro_output_count) \
  X(hydro_graph_value_2, REAL, hydro_output_count) \
  X(hydro_graph_option, TEXT<8>, hydro_output_count) \
  X(hydro_graph_on, LOGICAL, hydro_output_count) \
  X(hydro_output_option, TEXT<8>, hydro_output_count, waterbody_count) \
  X(hydro_output_on, LOGICAL, hydro_output_count, waterbody_count) \
  X(first_hydro_output_on, LOGICAL, waterbody_count) \
  /* Derived fluxes */ \
  X(derived_flux_name, TEXT<45>, derived_flux_count) \
  X(flux_output_option, TEXT<8>, derived_flux_count, waterbody_count) \
  X(flux_output_list, INTEGER, derived_flux_count, waterbody_count) \
  X(waterbody_flux_output_count, INTEGER, waterbody_count) \
  /* Group parameter tables */ \
  X(algal_group_parameter_01, REAL, algal_group_count) \
  X(generic_constituent_parameter_1, REAL, generic_constituent_count) \
  X(generic_constituent_rate_2, REAL, generic_constituent_count) \
  X(generic_constituent_rate_3, REAL, generic_constituent_count) \
  X(generic_constituent_rate_4, REAL, generic_constituent_count) \
  X(suspended_solids_rate, REAL, suspended_solids_count) \
  X(algal_group_rate_02, REAL, algal_group_count) \
  X(algal_group_rate_03, REAL, algal_group_count) \
  X(algal_group_rate_04, REAL, algal_group_count) \
  X(algal_group_rate_05, REAL, algal_group_count) \
  X(algal_group_rate_06, REAL, algal_group_count) \
  X(algal_group_parameter_07, REAL, algal_group_count) \
  X(algal_group_parameter_08, REAL, algal_group_count) \
  X(algal_group_parameter_09, REAL, algal_group_count) \
  X(algal_group_parameter_10, REAL, algal_group_count) \
  X(algal_group_parameter_11, REAL, algal_group_count) \
  X(algal_group_parameter_12, REAL, algal_group_count) \
  X(algal_group_parameter_13, REAL, algal_group_count) \
  X(algal_group_parameter_14, REAL, algal_group_count) \
  X(algal_group_parameter_15, REAL, algal_group_count) \
  X(algal_group_parameter_16, REAL, algal_group_count) \
  X(algal_group_parameter_17, REAL, algal_group_count) \
  X(algal_group_parameter_18, REAL, algal_group_count) \
  X(algal_group_parameter_19, REAL, algal_group_count) \
  X(algal_group_parameter_20, REAL, algal_group_count) \
  X(algal_group_parameter_21, REAL, algal_group_count) \
  X(algal_group_parameter_22, REAL, algal_group_count) \
  X(algal_group_parameter_23, REAL, algal_group_count) \
  X(algal_group_parameter_24, REAL, algal_group_count) \
  X(algal_group_parameter_25, INTEGER, algal_group_count) \
  X(algal_group_parameter_26, REAL, algal_group_count) \
  X(epiphyton_group_rate_01, REAL, epiphyton_group_count) \
  X(epiphyton_group_rate_02, REAL, epiphyton_group_count) \
  X(epiphyton_group_rate_03, REAL, epiphyton_group_count) \
  X(epiphyton_group_rate_04, REAL, epiphyton_group_count) \
  X(epiphyton_group_rate_05, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_06, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_07, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_08, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_09, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_10, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_11, INTEGER, epiphyton_group_count) \
  X(epiphyton_group_parameter_12, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_13, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_14, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_15, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_16, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_17, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_18, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_19, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_20, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_21, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_22, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_23, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_24, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_25, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_26, REAL, epiphyton_group_count) \
  X(cbod_group_rate_1, REAL, cbod_group_count) \
  X(cbod_group_parameter_2, REAL, cbod_group_count) \
  X(cbod_group_parameter_3, REAL, cbod_group_count) \
  X(cbod_group_parameter_4, REAL, cbod_group_count) \
  X(cbod_group_parameter_5, REAL, cbod_group_count) \
  X(cbod_group_parameter_6, REAL, cbod_group_count) \
  X(algal_group_parameter_27, REAL, algal_group_count) \
  X(algal_group_parameter_28, REAL, algal_group_count) \
  X(epiphyton_group_parameter_27, REAL, epiphyton_group_count) \
  X(epiphyton_group_parameter_28, REAL, epiphyton_group_count) \
  /* Other group tables */ \
  X(algal_group_on, LOGICAL, algal_group_count) \
  X(epiphyton_switch_a, TEXT<8>, waterbody_count, epiphyton_group_count) \
  X(epiphyton_switch_b, TEXT<8>, waterbody_count, epiphyton_group_count) \
  X(epiphyton_value, REAL, waterbody_count, epiphyton_group_count) \
  X(epiphyton_switch_a_on, LOGICAL, waterbody_count, epiphyton_group_count) \
  X(epiphyton_switch_b_on, LOGICAL, waterbody_count, epiphyton_group_count) \
  X(epiphyton_value_plain, LOGICAL, waterbody_count, epiphyton_group_count) \
  X(epiphyton_value_minus_one, LOGICAL, waterbody_count, epiphyton_group_count) \
  X(epiphyton_value_below_minus_one, LOGICAL, waterbody_count, epiphyton_group_count)

CONSTITUENT_ARRAYS(DECLARE_MODEL_ARRAY)
