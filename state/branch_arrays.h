/*
 * Keeps one table of branch and waterbody arrays and turns it into global array objects. A row
 * reaches the compiler through whichever macro is passed as X: DECLARE_MODEL_ARRAY defines the
 * object, CREATE_MODEL_ARRAY calls its create() with the extents, and REGISTER_MODEL_ARRAY pushes
 * its address onto registry. All three read the same row, so name, type and extents cannot drift
 * apart. The counts used as extents must hold their final values before the creating expansion
 * runs, because create() receives whatever they contain at that moment. Rows expand from top to
 * bottom, so their order is also the order of creation and registration.
 */
#pragma once
// Per-branch and per-waterbody tables.
// Each array is declared here once, with its element type and extents:
// X(name, element type, extents in index order).
#include "state/array_lists.h"
#include "state/dimensions.h"

// Created by the allocation stage, before card C06 is read.
#define BRANCH_ARRAYS(X) \
  /* Branch and waterbody layout */ \
  X(branch_upstream_segment, INTEGER, branch_count) \
  X(branch_downstream_segment, INTEGER, branch_count) \
  X(branch_upstream_head_segment, INTEGER, branch_count) \
  X(branch_downstream_head_segment, INTEGER, branch_count) \
  X(branch_card_field5, INTEGER, branch_count) \
  X(branch_card_field6, INTEGER, branch_count) \
  X(branch_min_active_layers, INTEGER, branch_count) \
  X(branch_slope, REAL, branch_count) \
  X(waterbody_first_branch, INTEGER, waterbody_count) \
  X(waterbody_last_branch, INTEGER, waterbody_count) \
  X(waterbody_bottom_elevation, REAL, waterbody_count) \
  X(waterbody_start_branch, INTEGER, waterbody_count) \
  X(c13_value_1, REAL, waterbody_count) \
  X(c13_value_2, REAL, waterbody_count) \
  X(branch_first_active_segment, INTEGER, branch_count) \
  X(branch_downstream_head_active_segment, INTEGER, branch_count) \
  X(branch_upstream_head_branch, INTEGER, branch_count) \
  X(branch_downstream_head_branch, INTEGER, branch_count) \
  X(branch_fed_at_end_by, INTEGER, branch_count) \
  X(branch_elevation_done, INTEGER, branch_count) \
  /* Layer geometry per waterbody */ \
  X(layer_thickness, REAL, layer_count, waterbody_count) \
  X(layer_center_spacing, REAL, layer_count, waterbody_count) \
  /* Branch slope */ \
  X(branch_slope_angle, REAL, branch_count) \
  X(branch_slope_sine, REAL, branch_count) \
  X(branch_slope_cosine, REAL, branch_count) \
  /* Branch boundary and link flags */ \
  X(branch_upstream_no_link, LOGICAL, branch_count) \
  X(branch_downstream_no_link, LOGICAL, branch_count) \
  X(branch_upstream_link_minus_one, LOGICAL, branch_count) \
  X(branch_downstream_link_minus_one, LOGICAL, branch_count) \
  X(branch_upstream_internal_head, LOGICAL, branch_count) \
  X(branch_downstream_internal_head, LOGICAL, branch_count) \
  X(branch_upstream_head_boundary, LOGICAL, branch_count) \
  X(branch_downstream_head_boundary, LOGICAL, branch_count) \
  X(branch_upstream_flow_boundary, LOGICAL, branch_count) \
  X(branch_downstream_flow_boundary, LOGICAL, branch_count) \
  X(branch_upstream_internal_flow, LOGICAL, branch_count) \
  X(branch_negative_upstream_link, LOGICAL, branch_count) \
  X(branch_joins_upstream_end_to_end, LOGICAL, branch_count) \
  X(branch_card_field5_positive, LOGICAL, branch_count) \
  X(branch_card_field6_positive, LOGICAL, branch_count) \
  X(waterbody_has_minus_one_link, LOGICAL, waterbody_count) \
  X(waterbody_has_zero_slope, LOGICAL, waterbody_count) \
  /* Water surface and layer extremes per waterbody */ \
  X(waterbody_surface_layer, INTEGER, waterbody_count) \
  X(waterbody_max_bottom_layer, INTEGER, waterbody_count) \
  X(waterbody_plot_segment_max_bottom_layer, INTEGER, waterbody_count) \
  X(waterbody_max_surface_depth, REAL, waterbody_count) \
  X(waterbody_max_surface_depth_segment, INTEGER, waterbody_count) \
  X(waterbody_downstream_surface_elevation, REAL, waterbody_count) \
  /* Distances and areas per branch */ \
  X(distance_from_upstream, REAL, segment_count, branch_count) \
  X(distance_from_downstream, REAL, segment_count, branch_count) \
  X(branch_layer_plan_area, REAL, layer_count, branch_count) \
  /* Per-branch constituent counts */ \
  X(branch_constituent_count_a, INTEGER, branch_count) \
  X(branch_constituent_count_b, INTEGER, branch_count) \
  X(branch_constituent_count_c, INTEGER, branch_count) \
  /* Values of the contour time records */ \
  X(branch_value_a, REAL, branch_count) \
  X(branch_value_b, REAL, branch_count) \
  /* Option words of the waterbody and branch cards */ \
  X(c11_switch_1, TEXT<8>, waterbody_count) \
  X(c11_switch_2, TEXT<8>, waterbody_count) \
  X(fresh_salt_keyword, TEXT<8>, waterbody_count) \
  X(c15_switch_1, TEXT<8>, waterbody_count) \
  X(c15_switch_2, TEXT<8>, waterbody_count) \
  X(c15_switch_3, TEXT<8>, waterbody_count) \
  X(c15_switch_4, TEXT<8>, waterbody_count) \
  X(c15_switch_5, TEXT<8>, waterbody_count) \
  X(c15_switch_6, TEXT<8>, waterbody_count) \
  X(c16_switch_1, TEXT<8>, waterbody_count) \
  X(c16_switch_2, TEXT<8>, waterbody_count) \
  X(c16_switch_3, TEXT<8>, waterbody_count) \
  X(c16_switch_4, TEXT<8>, waterbody_count) \
  X(c17_switch_1, TEXT<8>, branch_count) \
  X(c17_switch_2, TEXT<8>, branch_count) \
  X(c17_switch_3, TEXT<8>, branch_count) \
  X(term_keyword, TEXT<8>, waterbody_count) \
  X(c18_switch_2, TEXT<8>, waterbody_count) \
  X(c18_switch_3, TEXT<8>, waterbody_count) \
  X(c18_switch_4, TEXT<8>, waterbody_count) \
  X(c18_switch_5, TEXT<8>, waterbody_count) \
  X(c19_switch, TEXT<8>, waterbody_count) \
  X(detail_keyword, TEXT<8>, waterbody_count) \
  X(upwind_ultimate_keyword, TEXT<8>, waterbody_count) \
  X(mann_keyword, TEXT<8>, waterbody_count) \
  X(c22_keyword, TEXT<8>, waterbody_count) \
  X(imp_keyword, TEXT<8>, waterbody_count) \
  X(branch_c57_switch, TEXT<8>, branch_count) \
  X(c107_switch_5, TEXT<8>, waterbody_count) \
  X(c107_switch_6, TEXT<8>, waterbody_count) \
  X(c139_switch_1, TEXT<8>, waterbody_count) \
  X(c139_switch_2, TEXT<8>, waterbody_count) \
  X(c142_switch_1, TEXT<8>, waterbody_count) \
  /* Option flags of the waterbody and branch cards */ \
  X(c11_switch_1_on, LOGICAL, waterbody_count) \
  X(c11_switch_2_on, LOGICAL, waterbody_count) \
  X(fresh_option, LOGICAL, waterbody_count) \
  X(salt_option, LOGICAL, waterbody_count) \
  X(c15_switch_1_on, LOGICAL, waterbody_count) \
  X(c15_switch_2_on, LOGICAL, waterbody_count) \
  X(c15_switch_3_on, LOGICAL, waterbody_count) \
  X(c15_switch_4_on, LOGICAL, waterbody_count) \
  X(c15_switch_5_on, LOGICAL, waterbody_count) \
  X(c15_switch_6_on, LOGICAL, waterbody_count) \
  X(c16_switch_1_off, LOGICAL, waterbody_count) \
  X(c16_switch_2_off, LOGICAL, waterbody_count) \
  X(c16_switch_3_off, LOGICAL, waterbody_count) \
  X(c16_switch_4_off, LOGICAL, waterbody_count) \
  X(c17_switch_1_on, LOGICAL, branch_count) \
  X(c17_switch_2_on, LOGICAL, branch_count) \
  X(c17_switch_3_on, LOGICAL, branch_count) \
  X(term_option, LOGICAL, waterbody_count) \
  X(c18_switch_2_on, LOGICAL, waterbody_count) \
  X(c18_switch_3_on, LOGICAL, waterbody_count) \
  X(c18_switch_4_on, LOGICAL, waterbody_count) \
  X(c18_switch_5_on, LOGICAL, waterbody_count) \
  X(c19_switch_on, LOGICAL, waterbody_count) \
  X(upwind_scheme, LOGICAL, waterbody_count) \
  X(ultimate_scheme, LOGICAL, waterbody_count) \
  X(c20_value_positive, LOGICAL, waterbody_count) \
  X(mann_option, LOGICAL, waterbody_count) \
  X(imp_option, LOGICAL, waterbody_count) \
  X(branch_c57_switch_on, LOGICAL, branch_count) \
  X(c107_switch_5_on, LOGICAL, waterbody_count) \
  X(c107_switch_6_on, LOGICAL, waterbody_count) \
  X(c139_switch_1_on, LOGICAL, waterbody_count) \
  X(c139_switch_2_on, LOGICAL, waterbody_count) \
  /* Numbers of the waterbody cards */ \
  X(c14_value, REAL, waterbody_count) \
  X(c14_value_2, REAL, waterbody_count) \
  X(c18_value_1, REAL, waterbody_count) \
  X(c18_value_2, REAL, waterbody_count) \
  X(c18_value_3, REAL, waterbody_count) \
  X(c18_value_4, REAL, waterbody_count) \
  X(c19_value_1, REAL, waterbody_count) \
  X(c19_value_2, REAL, waterbody_count) \
  X(c19_value_3, REAL, waterbody_count) \
  X(c19_value_4, REAL, waterbody_count) \
  X(c19_value_5, REAL, waterbody_count) \
  X(c19_value_6, REAL, waterbody_count) \
  X(c20_value, REAL, waterbody_count) \
  X(c21_value_1, REAL, waterbody_count) \
  X(c21_value_2, REAL, waterbody_count) \
  X(c21_value_3, REAL, waterbody_count) \
  X(c21_value_4, REAL, waterbody_count) \
  X(c21_value_5, REAL, waterbody_count) \
  X(c21_value_6, REAL, waterbody_count) \
  X(c22_value, REAL, waterbody_count) \
  X(c139_value, REAL, waterbody_count) \
  X(c139_segment_rate_factor, REAL, waterbody_count) \
  /* Parameters and rates of the waterbody parameter cards */ \
  X(c107_parameter_1, REAL, waterbody_count) \
  X(c107_parameter_4, REAL, waterbody_count) \
  X(c107_parameter_2, REAL, waterbody_count) \
  X(c107_parameter_3, REAL, waterbody_count) \
  X(c121_rate_1, REAL, waterbody_count) \
  X(c121_rate_2, REAL, waterbody_count) \
  X(c121_rate_3, REAL, waterbody_count) \
  X(c122_rate_1, REAL, waterbody_count) \
  X(c122_rate_2, REAL, waterbody_count) \
  X(c122_rate_3, REAL, waterbody_count) \
  X(c122_rate_4, REAL, waterbody_count) \
  X(c123_parameter_1, REAL, waterbody_count) \
  X(c123_parameter_2, REAL, waterbody_count) \
  X(c123_parameter_3, REAL, waterbody_count) \
  X(c123_parameter_4, REAL, waterbody_count) \
  X(c124_parameter_1, REAL, waterbody_count) \
  X(c124_parameter_2, REAL, waterbody_count) \
  X(c124_parameter_3, REAL, waterbody_count) \
  X(c124_parameter_4, REAL, waterbody_count) \
  X(c127_parameter_1, REAL, waterbody_count) \
  X(c127_parameter_2, REAL, waterbody_count) \
  X(c128_parameter_1, REAL, waterbody_count) \
  X(c128_rate_2, REAL, waterbody_count) \
  X(c129_parameter_1, REAL, waterbody_count) \
  X(c129_parameter_2, REAL, waterbody_count) \
  X(c129_parameter_3, REAL, waterbody_count) \
  X(c129_parameter_4, REAL, waterbody_count) \
  X(c130_rate_1, REAL, waterbody_count) \
  X(c130_rate_2, REAL, waterbody_count) \
  X(c131_parameter_1, REAL, waterbody_count) \
  X(c131_parameter_2, REAL, waterbody_count) \
  X(c131_parameter_3, REAL, waterbody_count) \
  X(c131_parameter_4, REAL, waterbody_count) \
  X(c132_parameter_1, REAL, waterbody_count) \
  X(c132_parameter_4, REAL, waterbody_count) \
  X(c132_rate_2, REAL, waterbody_count) \
  X(c132_rate_3, REAL, waterbody_count) \
  X(c133_parameter_1, REAL, waterbody_count) \
  X(c133_rate_2, REAL, waterbody_count) \
  X(c134_parameter, REAL, waterbody_count) \
  X(c135_parameter_1, REAL, waterbody_count) \
  X(c135_parameter_2, REAL, waterbody_count) \
  X(c139_rate_4, REAL, waterbody_count) \
  X(c139_parameter_6, REAL, waterbody_count) \
  X(c140_parameter_1, REAL, waterbody_count) \
  X(c140_parameter_2, REAL, waterbody_count) \
  X(c140_parameter_3, REAL, waterbody_count) \
  X(c140_parameter_4, REAL, waterbody_count) \
  X(c142_parameter_2, INTEGER, waterbody_count) \
  X(c142_parameter_3, REAL, waterbody_count) \
  X(c142_parameter_4, REAL, waterbody_count) \
  X(c142_parameter_5, REAL, waterbody_count) \
  X(c142_parameter_6, REAL, waterbody_count) \
  /* Value-mode flags */ \
  X(c14_value_plain, LOGICAL, waterbody_count) \
  X(c14_value_minus_one, LOGICAL, waterbody_count) \
  X(c14_value_below_minus_one, LOGICAL, waterbody_count) \
  X(c139_value_plain, LOGICAL, waterbody_count) \
  X(c139_value_minus_one, LOGICAL, waterbody_count) \
  X(c139_value_below_minus_one, LOGICAL, waterbody_count) \
  X(waterbody_any_minus_one, LOGICAL, waterbody_count) \
  X(waterbody_any_below_minus_one, LOGICAL, waterbody_count) \
  /* Restart and start values that nothing reads */ \
  X(branch_state_1, REAL, branch_count) \
  X(branch_state_2, REAL, branch_count) \
  X(branch_state_3, REAL, branch_count) \
  X(branch_state_4, REAL, branch_count) \
  X(branch_state_5, REAL, branch_count) \
  X(branch_state_6, REAL, branch_count) \
  X(branch_state_7, REAL, branch_count) \
  X(branch_state_8, REAL, branch_count) \
  X(branch_state_9, REAL, branch_count) \
  X(branch_state_10, REAL, branch_count) \
  X(waterbody_state_1, REAL, waterbody_count) \
  X(waterbody_state_2, REAL, waterbody_count) \
  X(branch_state_11, REAL, branch_count) \
  X(branch_state_12, REAL, branch_count) \
  X(branch_state_13, REAL, branch_count) \
  X(branch_state_14, REAL, branch_count) \
  X(branch_state_15, REAL, branch_count) \
  X(branch_state_16, REAL, branch_count) \
  X(branch_state_17, REAL, branch_count) \
  X(branch_state_18, REAL, branch_count) \
  X(branch_state_19, REAL, branch_count) \
  X(branch_state_20, REAL, branch_count) \
  X(branch_state_21, REAL, branch_count) \
  X(branch_state_22, REAL, branch_count) \
  X(branch_state_23, REAL, branch_count) \
  X(branch_state_24, REAL, branch_count) \
  X(branch_state_25, REAL, branch_count) \
  X(branch_layer_state_1, REAL, layer_count, branch_count) \
  X(branch_layer_state_2, REAL, layer_count, branch_count) \
  X(branch_layer_state_3, REAL, layer_count, branch_count) \
  X(branch_layer_state_4, REAL, layer_count, branch_count) \
  X(branch_state_a, REAL, branch_count) \
  X(branch_state_b, REAL, branch_count) \
  X(branch_state_c, REAL, branch_count) \
  X(branch_state_d, REAL, branch_count) \
  X(waterbody_state_a, REAL, waterbody_count) \
  X(waterbody_state_b, REAL, waterbody_count) \
  X(branch_layer_state_a, REAL, layer_count, branch_count) \
  X(branch_layer_state_b, REAL, layer_count, branch_count) \
  X(branch_layer_state_c, REAL, layer_count, branch_count) \
  X(branch_layer_state_d, REAL, layer_count, branch_count) \
  X(branch_integer_state_a, INTEGER, branch_count) \
  X(branch_integer_state_b, INTEGER, branch_count) \
  X(waterbody_integer_state, INTEGER, waterbody_count) \
  X(branch_flag_a, LOGICAL, branch_count) \
  X(branch_flag_b, LOGICAL, branch_count) \
  X(branch_flag_c, LOGICAL, branch_count)

// The row for layer_thickness becomes constinit inline Array<REAL>
// layer_thickness{"layer_thickness", "REAL", "layer_count, waterbody_count"}; here the extents are
// only text, and the counts are not read until create(). Being inline, each name is one object
// shared by every source file that includes this header. The list is one logical line joined by
// backslashes: notes inside it must use the block form, since a line comment would swallow all
// rows after it, and the last row carries no backslash. An element type with a comma in its angle
// brackets would be split, its tail landing among the extents.
BRANCH_ARRAYS(DECLARE_MODEL_ARRAY)
