/*
 * Keeps the water exchange tables in two macro lists, so that a table's name, element type and
 * extents are written in one place and expanded by whichever macro is passed as X. The first list
 * is sized from the dimension cards as read. The second holds branch-structure tables that need
 * branch_structure_max after the connection placement has raised it, so they are created later
 * than their "_input" counterparts. Both lists are declared at global scope on inclusion, and the
 * extents name scalars of dimensions.h, which start at 0. Cards C02 to C04 must therefore be read
 * before the first list is created.
 */
#pragma once
// Tributary, withdrawal, connection, interior-barrier and structure tables.
// Each array is declared here once, with its element type and extents:
// X(name, element type, extents in index order).
#include "state/array_lists.h"
#include "state/dimensions.h"

// Created by the allocation stage, before card C06 is read.
#define FLOW_ARRAYS(X) \
  /* Tributaries and inflows */ \
  X(specify_density_keyword, TEXT<8>, inflow_total_count) \
  X(specify_option, LOGICAL, inflow_total_count) \
  X(density_option, LOGICAL, inflow_total_count) \
  X(tributary_switch, TEXT<8>, tributary_count) \
  X(tributary_switch_on, LOGICAL, tributary_count) \
  X(tributary_segment, INTEGER, inflow_total_count) \
  X(tributary_branch, INTEGER, inflow_total_count) \
  X(tributary_c55_value, REAL, inflow_total_count) \
  X(tributary_c56_value, REAL, inflow_total_count) \
  X(tributary_constituent_count, INTEGER, tributary_count) \
  X(tributary_value_a, REAL, inflow_total_count) \
  X(tributary_value_b, REAL, inflow_total_count) \
  /* Withdrawals and outflows */ \
  X(withdrawal_switch, TEXT<8>, withdrawal_count) \
  X(withdrawal_switch_on, LOGICAL, withdrawal_count) \
  X(withdrawal_segment, INTEGER, outflow_total_count) \
  X(withdrawal_branch, INTEGER, outflow_total_count) \
  X(withdrawal_c49_value, REAL, outflow_total_count) \
  X(withdrawal_c50_integer, INTEGER, outflow_total_count) \
  X(withdrawal_c51_integer, INTEGER, outflow_total_count) \
  /* Interior barriers */ \
  X(interior_barrier_segment, INTEGER, interior_barrier_count) \
  X(interior_barrier_top_layer, INTEGER, interior_barrier_count) \
  X(interior_barrier_bottom_layer, INTEGER, interior_barrier_count) \
  X(structure_cell_flag, LOGICAL, layer_count, segment_count) \
  /* Branch structures */ \
  X(branch_structure_count, INTEGER, branch_count) \
  X(branch_structure_switch, TEXT<8>, branch_structure_max, branch_count) \
  X(branch_structure_switch_on, LOGICAL, branch_structure_max, branch_count) \
  X(branch_structure_c25_input, INTEGER, branch_structure_max, branch_count) \
  X(branch_structure_c26_input, INTEGER, branch_structure_max, branch_count) \
  X(branch_structure_keyword_input, TEXT<8>, branch_structure_max, branch_count) \
  X(branch_structure_c28_input, REAL, branch_structure_max, branch_count) \
  X(branch_structure_c29_input, REAL, branch_structure_max, branch_count) \
  /* Connections of kind a */ \
  X(connection_a_upstream_segment, INTEGER, connection_a_count) \
  X(connection_a_downstream_segment, INTEGER, connection_a_count) \
  X(connection_a_value_1, REAL, connection_a_count) \
  X(connection_a_value_2, REAL, connection_a_count) \
  X(connection_a_value_3, REAL, connection_a_count) \
  X(connection_a_value_4, REAL, connection_a_count) \
  X(connection_a_value_5, REAL, connection_a_count) \
  X(connection_a_value_6, REAL, connection_a_count) \
  X(connection_a_value_7, REAL, connection_a_count) \
  X(connection_a_down_keyword, TEXT<8>, connection_a_count) \
  X(connection_a_not_down, LOGICAL, connection_a_count) \
  X(connection_a_upstream_branch, INTEGER, connection_a_count) \
  X(connection_a_upstream_waterbody, INTEGER, connection_a_count) \
  X(connection_a_downstream_branch, INTEGER, connection_a_count) \
  X(connection_a_downstream_waterbody, INTEGER, connection_a_count) \
  X(connection_a_c38_value_1, REAL, connection_a_count) \
  X(connection_a_c38_value_2, REAL, connection_a_count) \
  X(connection_a_c38_value_3, REAL, connection_a_count) \
  X(connection_a_c38_value_4, REAL, connection_a_count) \
  X(connection_a_c38_keyword, TEXT<8>, connection_a_count) \
  X(connection_a_c39_keyword, TEXT<8>, connection_a_count) \
  X(connection_a_c40_keyword, TEXT<8>, connection_a_count) \
  X(connection_a_c39_value_1, REAL, connection_a_count) \
  X(connection_a_c39_value_2, REAL, connection_a_count) \
  X(connection_a_c40_value_1, REAL, connection_a_count) \
  X(connection_a_c40_value_2, REAL, connection_a_count) \
  X(connection_a_c39_integer_1, INTEGER, connection_a_count) \
  X(connection_a_c39_integer_2, INTEGER, connection_a_count) \
  X(connection_a_c40_integer_1, INTEGER, connection_a_count) \
  X(connection_a_c40_integer_2, INTEGER, connection_a_count) \
  X(connection_a_c41_keyword, TEXT<8>, connection_a_count) \
  X(connection_a_c41_integer, INTEGER, connection_a_count) \
  X(connection_a_c41_value_1, REAL, connection_a_count) \
  X(connection_a_c41_value_2, REAL, connection_a_count) \
  X(connection_a_c41_value_3, REAL, connection_a_count) \
  X(connection_a_outflow_flag, LOGICAL, outflow_total_count, connection_a_count) \
  /* Connections of kind b */ \
  X(connection_b_upstream_segment, INTEGER, connection_b_count) \
  X(connection_b_downstream_segment, INTEGER, connection_b_count) \
  X(connection_b_value_1, REAL, connection_b_count) \
  X(connection_b_value_2, REAL, connection_b_count) \
  X(connection_b_value_3, REAL, connection_b_count) \
  X(connection_b_value_4, REAL, connection_b_count) \
  X(connection_b_value_5, REAL, connection_b_count) \
  X(connection_b_down_keyword, TEXT<8>, connection_b_count) \
  X(connection_b_not_down, LOGICAL, connection_b_count) \
  X(connection_b_upstream_branch, INTEGER, connection_b_count) \
  X(connection_b_upstream_waterbody, INTEGER, connection_b_count) \
  X(connection_b_downstream_branch, INTEGER, connection_b_count) \
  X(connection_b_downstream_waterbody, INTEGER, connection_b_count) \
  X(connection_b_c34_keyword, TEXT<8>, connection_b_count) \
  X(connection_b_c35_keyword, TEXT<8>, connection_b_count) \
  X(connection_b_c34_value_1, REAL, connection_b_count) \
  X(connection_b_c34_value_2, REAL, connection_b_count) \
  X(connection_b_c35_value_1, REAL, connection_b_count) \
  X(connection_b_c35_value_2, REAL, connection_b_count) \
  X(connection_b_c34_integer_1, INTEGER, connection_b_count) \
  X(connection_b_c34_integer_2, INTEGER, connection_b_count) \
  X(connection_b_c35_integer_1, INTEGER, connection_b_count) \
  X(connection_b_c35_integer_2, INTEGER, connection_b_count) \
  X(connection_b_c36_keyword, TEXT<8>, connection_b_count) \
  X(connection_b_c36_integer, INTEGER, connection_b_count) \
  X(connection_b_c36_value_1, REAL, connection_b_count) \
  X(connection_b_c36_value_2, REAL, connection_b_count) \
  X(connection_b_c36_value_3, REAL, connection_b_count) \
  X(connection_b_outflow_flag, LOGICAL, outflow_total_count, connection_b_count) \
  /* Connections of kind c */ \
  X(connection_c_upstream_segment, INTEGER, connection_c_count) \
  X(connection_c_downstream_segment, INTEGER, connection_c_count) \
  X(connection_c_value_1, REAL, connection_c_count) \
  X(connection_c_value_2, REAL, connection_c_count) \
  X(connection_c_value_3, REAL, connection_c_count) \
  X(connection_c_value_4, REAL, connection_c_count) \
  X(connection_c_value_5, REAL, connection_c_count) \
  X(connection_c_value_6, REAL, connection_c_count) \
  X(connection_c_down_keyword, TEXT<8>, connection_c_count) \
  X(connection_c_not_down, LOGICAL, connection_c_count) \
  X(connection_c_upstream_branch, INTEGER, connection_c_count) \
  X(connection_c_upstream_waterbody, INTEGER, connection_c_count) \
  X(connection_c_downstream_branch, INTEGER, connection_c_count) \
  X(connection_c_downstream_waterbody, INTEGER, connection_c_count) \
  X(connection_c_c31_keyword, TEXT<8>, connection_c_count) \
  X(connection_c_c32_keyword, TEXT<8>, connection_c_count) \
  X(connection_c_c31_value_1, REAL, connection_c_count) \
  X(connection_c_c31_value_2, REAL, connection_c_count) \
  X(connection_c_c32_value_1, REAL, connection_c_count) \
  X(connection_c_c32_value_2, REAL, connection_c_count) \
  X(connection_c_c31_integer_1, INTEGER, connection_c_count) \
  X(connection_c_c31_integer_2, INTEGER, connection_c_count) \
  X(connection_c_c32_integer_1, INTEGER, connection_c_count) \
  X(connection_c_c32_integer_2, INTEGER, connection_c_count) \
  X(connection_c_table_a, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_b, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_c, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_d, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_e, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_f, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_g, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_table_h, REAL, connection_c_table_size, connection_c_count) \
  X(connection_c_state_a, REAL, connection_c_count) \
  X(connection_c_state_b, REAL, connection_c_count) \
  X(connection_c_state_c, REAL, connection_c_count) \
  X(connection_c_state_d, REAL, connection_c_count) \
  /* Connections of kind d */ \
  X(connection_d_upstream_segment, INTEGER, connection_d_count) \
  X(connection_d_downstream_segment, INTEGER, connection_d_count) \
  X(connection_d_value_1, REAL, connection_d_count) \
  X(connection_d_value_2, REAL, connection_d_count) \
  X(connection_d_value_3, REAL, connection_d_count) \
  X(connection_d_value_4, REAL, connection_d_count) \
  X(connection_d_value_5, REAL, connection_d_count) \
  X(connection_d_value_6, REAL, connection_d_count) \
  X(connection_d_down_keyword, TEXT<8>, connection_d_count) \
  X(connection_d_not_down, LOGICAL, connection_d_count) \
  X(connection_d_upstream_branch, INTEGER, connection_d_count) \
  X(connection_d_upstream_waterbody, INTEGER, connection_d_count) \
  X(connection_d_downstream_branch, INTEGER, connection_d_count) \
  X(connection_d_downstream_waterbody, INTEGER, connection_d_count) \
  X(connection_d_c43_keyword, TEXT<8>, connection_d_count) \
  X(connection_d_c43_value_1, REAL, connection_d_count) \
  X(connection_d_c43_value_2, REAL, connection_d_count) \
  X(connection_d_c43_integer_1, INTEGER, connection_d_count) \
  X(connection_d_c43_integer_2, INTEGER, connection_d_count) \
  X(connection_d_flag, LOGICAL, connection_d_count)

// Each entry becomes one DECLARE_MODEL_ARRAY use. Similar names can differ in length:
// tributary_switch has tributary_count elements, tributary_segment has inflow_total_count, and
// withdrawals split the same way, so a loop bound must come from the table it indexes. The outflow
// flags of kinds a, b and c take the outflow first and the connection second. With
// branch_structure_max read as 2 and raised to 4, branch_structure_c25_input keeps 2 rows per
// branch while branch_structure_c25 gets 4. Inside a list only block comments work, because a
// backslash joins the next line to a // comment and would swallow the entries after it.
FLOW_ARRAYS(DECLARE_MODEL_ARRAY)

// Declared here, created by the set-up step that knows their size.
#define FLOW_ARRAYS_CREATED_LATER(X) \
  X(branch_structure_c25, INTEGER, branch_structure_max, branch_count) \
  X(branch_structure_c26, INTEGER, branch_structure_max, branch_count) \
  X(branch_structure_keyword, TEXT<8>, branch_structure_max, branch_count) \
  X(branch_structure_c28, REAL, branch_structure_max, branch_count) \
  X(branch_structure_c29, REAL, branch_structure_max, branch_count) \
  X(branch_structure_extra, REAL, branch_structure_max, branch_count) \
  X(branch_structure_is_point, LOGICAL, branch_structure_max, branch_count)

FLOW_ARRAYS_CREATED_LATER(DECLARE_MODEL_ARRAY)
FLOW_ARRAYS_CREATED_LATER(DECLARE_MODEL_ARRAY_CREATOR)
