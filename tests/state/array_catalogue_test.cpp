// The model arrays against their catalogue: every array with its element type
// and extents, checked after the allocation stage at several dimension sets.
// The catalogue below is written out here on its own, from the model's array
// catalogue, not derived from the declaration lists of the model state.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "state/allocation.h"
#include "state/model_state.h"
#include "tests/support/fresh_model_state.h"

namespace {

// Checks the registered model arrays against a hand-written table that gives an element type, an
// extent text and a list of names per row. Each extent text is split at its commas and worked out
// from a table of dimension values, which is computed here from the same dimension set that builds
// the model state. One test compares only the names, in both directions, and another builds the
// state at several dimension sets and compares type, rank, extents and size. The remaining tests
// cover the arrays created after the allocation stage, the item lists, the storage order and a
// grid too large to allocate. The tests share the global model state, so those that look at sizes
// first rebuild it with build_fresh_model_state.
struct CatalogueRow {
  // Must match the text of the array's type_name() character for character, the length in angle
  // brackets included: TEXT<10> and TEXT<9> are different types to the test, although both occur
  // with the same extents.
  const char* type;
  // The number of comma-separated terms is also the expected rank, so a product such as
  // "segment_count * layer_count" stands for one long index, not two. A term may hold at most one
  // star, and a name must be spelled exactly as a key of extent_values.
  const char* extents;  // dimension names or numbers, in index order; a*b is a product
  // A name may appear once in the whole table. The same type and extents may head more than one
  // row, as INTEGER by waterbody_count does, because the rows are walked in turn and never looked
  // up by their heading.
  std::vector<const char*> names;
};

// clang-format off
const std::vector<CatalogueRow> catalogue = {
    {"REAL", "segment_count",
     {"segment_length", "segment_initial_surface_elevation", "bathymetry_segment_array_3",
      "bathymetry_segment_array_4", "surface_depth", "surface_layer_thickness",
      "surface_layer_thickness_previous", "surface_center_spacing", "surface_layer_area",
      "surface_layer_area_previous", "surface_layer_mean_width", "surface_face_area",
      "surface_face_area_previous", "surface_face_thickness", "surface_layer_volume",
      "surface_exposed_bottom_length", "segment_center_spacing", "segment_value_b",
      "segment_rate", "segment_rate_copy", "segment_state_1", "segment_state_2",
      "segment_state_a", "segment_state_b", "segment_state_c", "segment_state_d",
      "segment_state_e", "segment_state_f", "segment_state_g", "segment_state_h",
      "segment_state_i", "segment_state_j", "segment_state_k", "segment_state_l"}},
    {"REAL", "layer_count, segment_count",
     {"cell_width", "layer_top_elevation", "layer_area", "layer_interface_width", "face_width",
      "face_area", "cell_volume", "cell_exposed_bottom_length", "depth_to_layer_bottom",
      "depth_to_layer_middle", "height_above_bottom", "cell_state_1", "cell_state_2",
      "cell_state_3", "cell_state_a", "cell_state_b", "cell_state_c", "cell_state_d",
      "cell_state_e", "cell_state_f", "cell_state_g", "cell_state_h", "cell_state_i",
      "cell_state_j"}},
    {"INTEGER", "segment_count",
     {"segment_top_layer", "segment_bottom_layer", "segment_min_bottom_layer",
      "segment_integer_state"}},
    {"LOGICAL", "segment_count",
     {"segment_single_layer", "segment_flag_state"}},
    {"TEXT<10>", "layer_count, segment_count",
     {"cell_text_a"}},
    {"TEXT<9>", "layer_count, segment_count",
     {"cell_text_b"}},
    {"INTEGER", "branch_count",
     {"branch_upstream_segment", "branch_downstream_segment", "branch_upstream_head_segment",
      "branch_downstream_head_segment", "branch_card_field5", "branch_card_field6",
      "branch_min_active_layers", "branch_first_active_segment",
      "branch_downstream_head_active_segment", "branch_upstream_head_branch",
      "branch_downstream_head_branch", "branch_fed_at_end_by", "branch_elevation_done",
      "branch_constituent_count_a", "branch_constituent_count_b", "branch_constituent_count_c",
      "branch_integer_state_a", "branch_integer_state_b"}},
    {"REAL", "branch_count",
     {"branch_slope", "branch_slope_angle", "branch_slope_sine", "branch_slope_cosine",
      "branch_value_a", "branch_value_b", "branch_state_1", "branch_state_2", "branch_state_3",
      "branch_state_4", "branch_state_5", "branch_state_6", "branch_state_7", "branch_state_8",
      "branch_state_9", "branch_state_10", "branch_state_11", "branch_state_12",
      "branch_state_13", "branch_state_14", "branch_state_15", "branch_state_16",
      "branch_state_17", "branch_state_18", "branch_state_19", "branch_state_20",
      "branch_state_21", "branch_state_22", "branch_state_23", "branch_state_24",
      "branch_state_25", "branch_state_a", "branch_state_b", "branch_state_c", "branch_state_d"}},
    {"INTEGER", "waterbody_count",
     {"waterbody_first_branch", "waterbody_last_branch", "waterbody_start_branch",
      "waterbody_surface_layer", "waterbody_max_bottom_layer",
      "waterbody_plot_segment_max_bottom_layer", "waterbody_max_surface_depth_segment",
      "c142_parameter_2", "waterbody_integer_state"}},
    {"REAL", "waterbody_count",
     {"waterbody_bottom_elevation", "c13_value_1", "c13_value_2", "waterbody_max_surface_depth",
      "waterbody_downstream_surface_elevation", "c14_value", "c14_value_2", "c18_value_1",
      "c18_value_2", "c18_value_3", "c18_value_4", "c19_value_1", "c19_value_2", "c19_value_3",
      "c19_value_4", "c19_value_5", "c19_value_6", "c20_value", "c21_value_1", "c21_value_2",
      "c21_value_3", "c21_value_4", "c21_value_5", "c21_value_6", "c22_value", "c139_value",
      "c139_segment_rate_factor", "c107_parameter_1", "c107_parameter_4", "c107_parameter_2",
      "c107_parameter_3", "c121_rate_1", "c121_rate_2", "c121_rate_3", "c122_rate_1",
      "c122_rate_2", "c122_rate_3", "c122_rate_4", "c123_parameter_1", "c123_parameter_2",
      "c123_parameter_3", "c123_parameter_4", "c124_parameter_1", "c124_parameter_2",
      "c124_parameter_3", "c124_parameter_4", "c127_parameter_1", "c127_parameter_2",
      "c128_parameter_1", "c128_rate_2", "c129_parameter_1", "c129_parameter_2",
      "c129_parameter_3", "c129_parameter_4", "c130_rate_1", "c130_rate_2", "c131_parameter_1",
      "c131_parameter_2", "c131_parameter_3", "c131_parameter_4", "c132_parameter_1",
      "c132_parameter_4", "c132_rate_2", "c132_rate_3", "c133_parameter_1", "c133_rate_2",
      "c134_parameter", "c135_parameter_1", "c135_parameter_2", "c139_rate_4",
      "c139_parameter_6", "c140_parameter_1", "c140_parameter_2", "c140_parameter_3",
      "c140_parameter_4", "c142_parameter_3", "c142_parameter_4", "c142_parameter_5",
      "c142_parameter_6", "waterbody_state_1", "waterbody_state_2", "waterbody_state_a",
      "waterbody_state_b"}},
    {"REAL", "layer_count, waterbody_count",
     {"layer_thickness", "layer_center_spacing"}},
    {"LOGICAL", "branch_count",
     {"branch_upstream_no_link", "branch_downstream_no_link", "branch_upstream_link_minus_one",
      "branch_downstream_link_minus_one", "branch_upstream_internal_head",
      "branch_downstream_internal_head", "branch_upstream_head_boundary",
      "branch_downstream_head_boundary", "branch_upstream_flow_boundary",
      "branch_downstream_flow_boundary", "branch_upstream_internal_flow",
      "branch_negative_upstream_link", "branch_joins_upstream_end_to_end",
      "branch_card_field5_positive", "branch_card_field6_positive", "c17_switch_1_on",
      "c17_switch_2_on", "c17_switch_3_on", "branch_c57_switch_on", "branch_flag_a",
      "branch_flag_b", "branch_flag_c"}},
    {"LOGICAL", "waterbody_count",
     {"waterbody_has_minus_one_link", "waterbody_has_zero_slope", "c11_switch_1_on",
      "c11_switch_2_on", "fresh_option", "salt_option", "c15_switch_1_on", "c15_switch_2_on",
      "c15_switch_3_on", "c15_switch_4_on", "c15_switch_5_on", "c15_switch_6_on",
      "c16_switch_1_off", "c16_switch_2_off", "c16_switch_3_off", "c16_switch_4_off",
      "term_option", "c18_switch_2_on", "c18_switch_3_on", "c18_switch_4_on", "c18_switch_5_on",
      "c19_switch_on", "upwind_scheme", "ultimate_scheme", "c20_value_positive", "mann_option",
      "imp_option", "c107_switch_5_on", "c107_switch_6_on", "c139_switch_1_on",
      "c139_switch_2_on", "c14_value_plain", "c14_value_minus_one", "c14_value_below_minus_one",
      "c139_value_plain", "c139_value_minus_one", "c139_value_below_minus_one",
      "waterbody_any_minus_one", "waterbody_any_below_minus_one"}},
    {"REAL", "segment_count, branch_count",
     {"distance_from_upstream", "distance_from_downstream"}},
    {"REAL", "layer_count, branch_count",
     {"branch_layer_plan_area", "branch_layer_state_1", "branch_layer_state_2",
      "branch_layer_state_3", "branch_layer_state_4", "branch_layer_state_a",
      "branch_layer_state_b", "branch_layer_state_c", "branch_layer_state_d"}},
    {"TEXT<8>", "waterbody_count",
     {"c11_switch_1", "c11_switch_2", "fresh_salt_keyword", "c15_switch_1", "c15_switch_2",
      "c15_switch_3", "c15_switch_4", "c15_switch_5", "c15_switch_6", "c16_switch_1",
      "c16_switch_2", "c16_switch_3", "c16_switch_4", "term_keyword", "c18_switch_2",
      "c18_switch_3", "c18_switch_4", "c18_switch_5", "c19_switch", "detail_keyword",
      "upwind_ultimate_keyword", "mann_keyword", "c22_keyword", "imp_keyword", "c107_switch_5",
      "c107_switch_6", "c139_switch_1", "c139_switch_2", "c142_switch_1"}},
    {"TEXT<8>", "branch_count",
     {"c17_switch_1", "c17_switch_2", "c17_switch_3", "branch_c57_switch"}},
    {"TEXT<8>", "inflow_total_count",
     {"specify_density_keyword"}},
    {"LOGICAL", "inflow_total_count",
     {"specify_option", "density_option"}},
    {"TEXT<8>", "tributary_count",
     {"tributary_switch"}},
    {"LOGICAL", "tributary_count",
     {"tributary_switch_on"}},
    {"INTEGER", "inflow_total_count",
     {"tributary_segment", "tributary_branch"}},
    {"REAL", "inflow_total_count",
     {"tributary_c55_value", "tributary_c56_value", "tributary_value_a", "tributary_value_b"}},
    {"INTEGER", "tributary_count",
     {"tributary_constituent_count"}},
    {"TEXT<8>", "withdrawal_count",
     {"withdrawal_switch"}},
    {"LOGICAL", "withdrawal_count",
     {"withdrawal_switch_on"}},
    {"INTEGER", "outflow_total_count",
     {"withdrawal_segment", "withdrawal_branch", "withdrawal_c50_integer",
      "withdrawal_c51_integer"}},
    {"REAL", "outflow_total_count",
     {"withdrawal_c49_value"}},
    {"INTEGER", "interior_barrier_count",
     {"interior_barrier_segment", "interior_barrier_top_layer", "interior_barrier_bottom_layer"}},
    {"LOGICAL", "layer_count, segment_count",
     {"structure_cell_flag"}},
    {"INTEGER", "branch_count",
     {"branch_structure_count"}},
    {"TEXT<8>", "branch_structure_max, branch_count",
     {"branch_structure_switch", "branch_structure_keyword_input", "branch_structure_keyword"}},
    {"LOGICAL", "branch_structure_max, branch_count",
     {"branch_structure_switch_on", "branch_structure_is_point"}},
    {"INTEGER", "branch_structure_max, branch_count",
     {"branch_structure_c25_input", "branch_structure_c26_input", "branch_structure_c25",
      "branch_structure_c26"}},
    {"REAL", "branch_structure_max, branch_count",
     {"branch_structure_c28_input", "branch_structure_c29_input", "branch_structure_c28",
      "branch_structure_c29", "branch_structure_extra"}},
    {"INTEGER", "connection_a_count",
     {"connection_a_upstream_segment", "connection_a_downstream_segment",
      "connection_a_upstream_branch", "connection_a_upstream_waterbody",
      "connection_a_downstream_branch", "connection_a_downstream_waterbody",
      "connection_a_c39_integer_1", "connection_a_c39_integer_2", "connection_a_c40_integer_1",
      "connection_a_c40_integer_2", "connection_a_c41_integer"}},
    {"REAL", "connection_a_count",
     {"connection_a_value_1", "connection_a_value_2", "connection_a_value_3",
      "connection_a_value_4", "connection_a_value_5", "connection_a_value_6",
      "connection_a_value_7", "connection_a_c38_value_1", "connection_a_c38_value_2",
      "connection_a_c38_value_3", "connection_a_c38_value_4", "connection_a_c39_value_1",
      "connection_a_c39_value_2", "connection_a_c40_value_1", "connection_a_c40_value_2",
      "connection_a_c41_value_1", "connection_a_c41_value_2", "connection_a_c41_value_3"}},
    {"TEXT<8>", "connection_a_count",
     {"connection_a_down_keyword", "connection_a_c38_keyword", "connection_a_c39_keyword",
      "connection_a_c40_keyword", "connection_a_c41_keyword"}},
    {"LOGICAL", "connection_a_count",
     {"connection_a_not_down"}},
    {"LOGICAL", "outflow_total_count, connection_a_count",
     {"connection_a_outflow_flag"}},
    {"INTEGER", "connection_b_count",
     {"connection_b_upstream_segment", "connection_b_downstream_segment",
      "connection_b_upstream_branch", "connection_b_upstream_waterbody",
      "connection_b_downstream_branch", "connection_b_downstream_waterbody",
      "connection_b_c34_integer_1", "connection_b_c34_integer_2", "connection_b_c35_integer_1",
      "connection_b_c35_integer_2", "connection_b_c36_integer"}},
    {"REAL", "connection_b_count",
     {"connection_b_value_1", "connection_b_value_2", "connection_b_value_3",
      "connection_b_value_4", "connection_b_value_5", "connection_b_c34_value_1",
      "connection_b_c34_value_2", "connection_b_c35_value_1", "connection_b_c35_value_2",
      "connection_b_c36_value_1", "connection_b_c36_value_2", "connection_b_c36_value_3"}},
    {"TEXT<8>", "connection_b_count",
     {"connection_b_down_keyword", "connection_b_c34_keyword", "connection_b_c35_keyword",
      "connection_b_c36_keyword"}},
    {"LOGICAL", "connection_b_count",
     {"connection_b_not_down"}},
    {"LOGICAL", "outflow_total_count, connection_b_count",
     {"connection_b_outflow_flag"}},
    {"INTEGER", "connection_c_count",
     {"connection_c_upstream_segment", "connection_c_downstream_segment",
      "connection_c_upstream_branch", "connection_c_upstream_waterbody",
      "connection_c_downstream_branch", "connection_c_downstream_waterbody",
      "connection_c_c31_integer_1", "connection_c_c31_integer_2", "connection_c_c32_integer_1",
      "connection_c_c32_integer_2"}},
    {"REAL", "connection_c_count",
     {"connection_c_value_1", "connection_c_value_2", "connection_c_value_3",
      "connection_c_value_4", "connection_c_value_5", "connection_c_value_6",
      "connection_c_c31_value_1", "connection_c_c31_value_2", "connection_c_c32_value_1",
      "connection_c_c32_value_2", "connection_c_state_a", "connection_c_state_b",
      "connection_c_state_c", "connection_c_state_d"}},
    {"TEXT<8>", "connection_c_count",
     {"connection_c_down_keyword", "connection_c_c31_keyword", "connection_c_c32_keyword"}},
    {"LOGICAL", "connection_c_count",
     {"connection_c_not_down"}},
    {"REAL", "connection_c_table_size, connection_c_count",
     {"connection_c_table_a", "connection_c_table_b", "connection_c_table_c",
      "connection_c_table_d", "connection_c_table_e", "connection_c_table_f",
      "connection_c_table_g", "connection_c_table_h"}},
    {"INTEGER", "connection_d_count",
     {"connection_d_upstream_segment", "connection_d_downstream_segment",
      "connection_d_upstream_branch", "connection_d_upstream_waterbody",
      "connection_d_downstream_branch", "connection_d_downstream_waterbody",
      "connection_d_c43_integer_1", "connection_d_c43_integer_2"}},
    {"REAL", "connection_d_count",
     {"connection_d_value_1", "connection_d_value_2", "connection_d_value_3",
      "connection_d_value_4", "connection_d_value_5", "connection_d_value_6",
      "connection_d_c43_value_1", "connection_d_c43_value_2"}},
    {"TEXT<8>", "connection_d_count",
     {"connection_d_down_keyword", "connection_d_c43_keyword"}},
    {"LOGICAL", "connection_d_count",
     {"connection_d_not_down", "connection_d_flag"}},
    {"REAL", "layer_count, segment_count, constituent_count",
     {"constituent_concentration", "constituent_kinetic_rate", "constituent_cell_state",
      "constituent_cell_state_a", "constituent_cell_state_b"}},
    {"REAL", "layer_count, segment_count, derived_quantity_count",
     {"derived_field"}},
    {"REAL", "layer_count, segment_count, derived_flux_count",
     {"derived_flux_field", "flux_cell_state"}},
    {"REAL", "layer_count, segment_count, hydro_output_count",
     {"hydro_output_field"}},
    {"REAL", "layer_count, segment_count, algal_group_count, 5",
     {"algal_cell_state", "algal_cell_field"}},
    {"TEXT<10>", "layer_count, segment_count, algal_group_count",
     {"algal_cell_text"}},
    {"REAL", "layer_count, segment_count, epiphyton_group_count",
     {"epiphyton_cell_state_a", "epiphyton_cell_state_b"}},
    {"TEXT<10>", "layer_count, segment_count, epiphyton_group_count",
     {"epiphyton_cell_text"}},
    {"REAL", "layer_count, constituent_count, branch_count",
     {"branch_layer_constituent_state_1", "branch_layer_constituent_state_2",
      "branch_layer_constituent_state_a", "branch_layer_constituent_state_b"}},
    {"TEXT<8>", "constituent_count",
     {"constituent_short_name", "constituent_active_option", "constituent_graph_option"}},
    {"TEXT<43>", "constituent_count",
     {"constituent_display_name"}},
    {"TEXT<19>", "constituent_count",
     {"constituent_label"}},
    {"TEXT<6>", "constituent_count",
     {"constituent_unit_text"}},
    {"TEXT<4>", "constituent_count",
     {"constituent_unit_letter"}},
    {"REAL", "constituent_count",
     {"constituent_graph_value_1", "constituent_graph_value_2", "constituent_graph_value_3"}},
    {"LOGICAL", "constituent_count",
     {"constituent_graph_on"}},
    {"INTEGER", "constituent_count",
     {"active_constituent_list", "branch_constituent_list_a", "branch_constituent_list_b",
      "branch_constituent_list_c"}},
    {"REAL", "constituent_count, waterbody_count",
     {"constituent_waterbody_value"}},
    {"LOGICAL", "constituent_count, waterbody_count",
     {"constituent_value_plain", "constituent_value_minus_one",
      "constituent_value_below_minus_one", "constituent_output_on"}},
    {"TEXT<8>", "constituent_count, waterbody_count",
     {"constituent_output_switch"}},
    {"TEXT<8>", "constituent_count, branch_count",
     {"branch_constituent_option_a", "branch_constituent_option_b",
      "branch_constituent_option_c"}},
    {"TEXT<8>", "constituent_count, tributary_count",
     {"tributary_constituent_option"}},
    {"INTEGER", "constituent_count, tributary_count",
     {"tributary_constituent_list"}},
    {"REAL", "constituent_count, inflow_total_count",
     {"tributary_concentration"}},
    {"REAL", "constituent_count, branch_count",
     {"branch_constituent_state", "branch_constituent_state_a", "branch_constituent_state_b"}},
    {"TEXT<8>", "derived_quantity_count",
     {"derived_short_name", "derived_graph_option"}},
    {"TEXT<8>", "derived_quantity_count, waterbody_count",
     {"derived_output_option"}},
    {"LOGICAL", "derived_quantity_count, waterbody_count",
     {"derived_output_on"}},
    {"INTEGER", "derived_quantity_count, waterbody_count",
     {"derived_output_list"}},
    {"INTEGER", "waterbody_count",
     {"waterbody_derived_output_count", "waterbody_flux_output_count",
      "output_group_1_date_count", "output_group_2_date_count", "output_group_3_date_count",
      "output_group_4_date_count", "output_group_5_date_count", "contour_date_count",
      "output_group_7_date_count", "output_group_1_date_index", "output_group_2_date_index",
      "output_group_3_date_index", "output_group_4_date_index", "output_group_5_date_index",
      "contour_date_index", "output_group_7_date_index", "output_group_1_segment_count",
      "output_group_3_item_count", "output_group_4_item_count", "bathymetry_unit",
      "waterbody_unit_2", "waterbody_unit_3"}},
    {"LOGICAL", "waterbody_count",
     {"derived_20_output_on", "first_hydro_output_on", "output_group_1_on", "output_group_2_on",
      "output_group_3_on", "output_group_4_on", "output_group_5_on", "contour_output_on",
      "ascii_output", "binary_output", "detail_output", "ascii_or_binary_output",
      "ascii_or_binary_output_copy"}},
    {"TEXT<43>", "derived_quantity_count",
     {"derived_display_name"}},
    {"REAL", "derived_quantity_count",
     {"derived_graph_value_1", "derived_graph_value_2", "derived_graph_value_3"}},
    {"LOGICAL", "derived_quantity_count",
     {"derived_graph_on"}},
    {"TEXT<43>", "hydro_output_count",
     {"hydro_display_name"}},
    {"TEXT<9>", "hydro_output_count",
     {"hydro_unit_text"}},
    {"REAL", "hydro_output_count",
     {"hydro_graph_value_1", "hydro_graph_value_2"}},
    {"TEXT<8>", "hydro_output_count",
     {"hydro_graph_option"}},
    {"LOGICAL", "hydro_output_count",
     {"hydro_graph_on"}},
    {"TEXT<8>", "hydro_output_count, waterbody_count",
     {"hydro_output_option"}},
    {"LOGICAL", "hydro_output_count, waterbody_count",
     {"hydro_output_on"}},
    {"TEXT<45>", "derived_flux_count",
     {"derived_flux_name"}},
    {"TEXT<8>", "derived_flux_count, waterbody_count",
     {"flux_output_option"}},
    {"INTEGER", "derived_flux_count, waterbody_count",
     {"flux_output_list"}},
    {"REAL", "algal_group_count",
     {"algal_group_parameter_01", "algal_group_rate_02", "algal_group_rate_03",
      "algal_group_rate_04", "algal_group_rate_05", "algal_group_rate_06",
      "algal_group_parameter_07", "algal_group_parameter_08", "algal_group_parameter_09",
      "algal_group_parameter_10", "algal_group_parameter_11", "algal_group_parameter_12",
      "algal_group_parameter_13", "algal_group_parameter_14", "algal_group_parameter_15",
      "algal_group_parameter_16", "algal_group_parameter_17", "algal_group_parameter_18",
      "algal_group_parameter_19", "algal_group_parameter_20", "algal_group_parameter_21",
      "algal_group_parameter_22", "algal_group_parameter_23", "algal_group_parameter_24",
      "algal_group_parameter_26", "algal_group_parameter_27", "algal_group_parameter_28"}},
    {"REAL", "generic_constituent_count",
     {"generic_constituent_parameter_1", "generic_constituent_rate_2",
      "generic_constituent_rate_3", "generic_constituent_rate_4"}},
    {"REAL", "suspended_solids_count",
     {"suspended_solids_rate"}},
    {"INTEGER", "algal_group_count",
     {"algal_group_parameter_25"}},
    {"REAL", "epiphyton_group_count",
     {"epiphyton_group_rate_01", "epiphyton_group_rate_02", "epiphyton_group_rate_03",
      "epiphyton_group_rate_04", "epiphyton_group_rate_05", "epiphyton_group_parameter_06",
      "epiphyton_group_parameter_07", "epiphyton_group_parameter_08",
      "epiphyton_group_parameter_09", "epiphyton_group_parameter_10",
      "epiphyton_group_parameter_12", "epiphyton_group_parameter_13",
      "epiphyton_group_parameter_14", "epiphyton_group_parameter_15",
      "epiphyton_group_parameter_16", "epiphyton_group_parameter_17",
      "epiphyton_group_parameter_18", "epiphyton_group_parameter_19",
      "epiphyton_group_parameter_20", "epiphyton_group_parameter_21",
      "epiphyton_group_parameter_22", "epiphyton_group_parameter_23",
      "epiphyton_group_parameter_24", "epiphyton_group_parameter_25",
      "epiphyton_group_parameter_26", "epiphyton_group_parameter_27",
      "epiphyton_group_parameter_28"}},
    {"INTEGER", "epiphyton_group_count",
     {"epiphyton_group_parameter_11"}},
    {"REAL", "cbod_group_count",
     {"cbod_group_rate_1", "cbod_group_parameter_2", "cbod_group_parameter_3",
      "cbod_group_parameter_4", "cbod_group_parameter_5", "cbod_group_parameter_6"}},
    {"LOGICAL", "algal_group_count",
     {"algal_group_on"}},
    {"TEXT<8>", "waterbody_count, epiphyton_group_count",
     {"epiphyton_switch_a", "epiphyton_switch_b"}},
    {"REAL", "waterbody_count, epiphyton_group_count",
     {"epiphyton_value"}},
    {"LOGICAL", "waterbody_count, epiphyton_group_count",
     {"epiphyton_switch_a_on", "epiphyton_switch_b_on", "epiphyton_value_plain",
      "epiphyton_value_minus_one", "epiphyton_value_below_minus_one"}},
    {"TEXT<8>", "waterbody_count",
     {"output_group_1_switch", "output_group_2_switch", "output_group_3_switch",
      "output_group_4_switch", "output_group_5_switch", "contour_output_switch",
      "output_group_7_file_format"}},
    {"REAL", "output_date_max, waterbody_count",
     {"output_group_1_dates", "output_group_1_date_values", "output_group_2_dates",
      "output_group_2_date_values", "output_group_3_dates", "output_group_3_date_values",
      "output_group_4_dates", "output_group_4_date_values", "output_group_5_dates",
      "output_group_5_date_values", "contour_dates", "contour_date_values",
      "output_group_7_dates", "output_group_7_date_values"}},
    {"REAL", "waterbody_count",
     {"output_group_1_next_date", "output_group_2_next_date", "output_group_3_next_date",
      "output_group_4_next_date", "output_group_5_next_date", "contour_next_date",
      "output_group_7_next_date"}},
    {"INTEGER", "segment_count, waterbody_count",
     {"output_group_1_segments", "output_group_3_items", "output_group_4_items"}},
    {"REAL", "output_date_max",
     {"card85_dates", "card85_date_values", "card90_dates", "card90_date_values",
      "restart_dates", "restart_date_values", "time_step_day", "time_step_max",
      "time_step_fraction"}},
    {"INTEGER", "segment_count * layer_count",
     {"card85_items", "card90_items"}},
    {"REAL", "segment_count * layer_count",
     {"card85_item_values"}},
    {"INTEGER", "waterbody_count, 7",
     {"output_unit_table"}},
    {"INTEGER", "card85_item_count",
     {"card85_unit_list"}},
    {"INTEGER", "card90_item_count, 4",
     {"card90_unit_table"}},
    {"TEXT<72>", "11",
     {"title_lines"}},
    {"TEXT<72>", "waterbody_count",
     {"bathymetry_file_name", "waterbody_file_name_c149", "waterbody_file_name_c150",
      "waterbody_file_name_c151", "waterbody_file_name_c152", "waterbody_file_name_c172",
      "waterbody_file_name_c173", "waterbody_file_name_c174", "contour_file_name",
      "waterbody_file_name_c176", "waterbody_file_name_c177"}},
    {"TEXT<72>", "branch_count",
     {"branch_file_name_c153", "branch_file_name_c154", "branch_file_name_c155",
      "branch_file_name_c156", "branch_file_name_c160", "branch_file_name_c161",
      "branch_file_name_c162", "branch_file_name_c163", "branch_file_name_c164",
      "branch_file_name_c165", "branch_file_name_c166", "branch_file_name_c167",
      "branch_file_name_c168", "branch_file_name_c169", "branch_file_name_c170",
      "branch_file_name_c171"}},
    {"TEXT<72>", "tributary_count",
     {"tributary_file_name_c157", "tributary_file_name_c158", "tributary_file_name_c159"}},
};
// clang-format on

// Created by later set-up steps, at sizes only they know.
const std::set<std::string> created_later = {
    "card85_unit_list",         "card90_unit_table",        "branch_structure_c25",
    "branch_structure_c26",     "branch_structure_keyword", "branch_structure_c28",
    "branch_structure_c29",     "branch_structure_extra",   "branch_structure_is_point"};

// Expected values of every extent name for one dimension set, computed here.
std::map<std::string, std::int64_t> extent_values(const ModelDimensions& d) {
  // Negative counts have to become 0 before they enter a sum, or one absent group would eat into
  // the size of another. The clamp in evaluate comes too late for that, as it sees only the
  // finished total.
  auto room = [](std::int64_t v) { return v < 0 ? 0 : v; };
  // The 14 is the part that does not depend on the dimension set; the epiphyton groups do not
  // count towards the total. For the first set this gives 14 + 13 + 14 + 18 + 16 = 75. For the
  // last set the generic count of -2 and the algal count of -1 drop out, which leaves 14 + 0 + 5 +
  // 7 + 0 = 26.
  const std::int64_t constituents = 14 + room(d.generic) + room(d.solids) + room(d.cbod) + room(d.algal);
  // Each of the four kinds is clamped by itself. In the last dimension set the counts are -3, 8, 9
  // and -4, so the sum is 0 + 8 + 9 + 0 = 17; adding them unclamped would give 10 and make the
  // expected inflow and outflow extents too small.
  const std::int64_t connections =
      room(d.connections_a) + room(d.connections_b) + room(d.connections_c) + room(d.connections_d);
  // Single counts go in as they stand, negative ones included, since evaluate clamps them on use;
  // only the totals are clamped here. The keys are the words used in the extent texts. Even the
  // two item counts are needed, although their arrays do not exist yet at this stage: the extent
  // text of each row is worked out before the test finds that its arrays come later, and a missing
  // key would be reported as an unknown extent.
  return {
      {"waterbody_count", d.waterbodies},
      {"branch_count", d.branches},
      {"segment_count", d.segments},
      {"layer_count", d.layers},
      {"tributary_count", d.tributaries},
      {"branch_structure_max", d.structure_max},
      {"interior_barrier_count", d.barriers},
      {"withdrawal_count", d.withdrawals},
      {"connection_a_count", d.connections_a},
      {"connection_b_count", d.connections_b},
      {"connection_c_count", d.connections_c},
      {"connection_d_count", d.connections_d},
      {"generic_constituent_count", d.generic},
      {"suspended_solids_count", d.solids},
      {"algal_group_count", d.algal},
      {"epiphyton_group_count", d.epiphyton},
      {"cbod_group_count", d.cbod},
      {"output_date_max", d.output_dates},
      {"constituent_count", constituents},
      {"inflow_total_count", room(d.tributaries) + connections},
      {"outflow_total_count", room(d.withdrawals) + connections},
      {"derived_flux_count", 73},
      {"hydro_output_count", 15},
      {"derived_quantity_count", 23},
      {"connection_c_table_size", 19},
      {"card85_item_count", 0},  // read from later cards
      {"card90_item_count", 0},
  };
}

// Works out one comma-separated term of an extent text: a number, a dimension name, or a product
// of two of these. With the first dimension set "segment_count * layer_count" gives 11 * 7 = 77,
// and "5" gives 5. The result is never negative for the terms in the table, because each factor is
// clamped before it is used.
std::int64_t evaluate(const std::string& term, const std::map<std::string, std::int64_t>& values) {
  // Takes its text by value because it trims the copy in place. The trimming is needed: splitting
  // "layer_count, segment_count" at the comma leaves a blank in front of the second name, and the
  // blanks around a star stay with the factors, so the lookup below would miss them.
  auto one = [&](std::string name) -> std::int64_t {
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // A leading digit marks a fixed extent, such as the 5 of the algal cell arrays or the 11 of
    // the title lines. This works only while no dimension name starts with a digit. The test for
    // an empty name keeps name[0] from being taken for a digit when a term is blank; such a term
    // falls through to the lookup and is reported.
    if (!name.empty() && name[0] >= '0' && name[0] <= '9') return std::stoll(name);
    auto v = values.find(name);
    // ADD_FAILURE records the failure and carries on, unlike the fatal assertions of GoogleTest,
    // which need a function returning void and so cannot be used here. A misspelled extent name
    // therefore fails the running test with its spelling shown, and the code below has to cope
    // with the missing entry.
    if (v == values.end()) ADD_FAILURE() << "unknown extent " << name;
    // Tests for the end of the map again because the failure above does not leave the function;
    // reading v->second there would be undefined. The 0 is only a stand-by value, as the test has
    // failed already.
    const std::int64_t x = v == values.end() ? 0 : v->second;
    // Clamps the factor rather than the finished product. In the last dimension set "segment_count
    // * layer_count" becomes 6 * 0 = 0 instead of -30, and two negative counts could otherwise
    // multiply to a positive size.
    return x < 0 ? 0 : x;
  };
  // Only the first star is looked for. In a term with two stars the rest, such as "b*c", would be
  // looked up as one name and reported as unknown, so a product of three names needs a change here
  // first.
  const auto star = term.find('*');
  if (star == std::string::npos) return one(term);
  return one(term.substr(0, star)) * one(term.substr(star + 1));
}

// Turns an extent text into the list of expected extents in index order, first index first. For
// the first dimension set "layer_count, segment_count, algal_group_count, 5" gives 7, 11, 16, 5.
// The caller takes the length of the list as the expected rank, so a comma too many or too few in
// the table shows up as a wrong rank.
std::vector<std::int64_t> expected_extents(const char* text, const std::map<std::string, std::int64_t>& values) {
  std::vector<std::int64_t> extents;
  // Reading from a stream lets getline cut the text at each comma. A text without a comma, such as
  // "11", comes back whole and gives a list of one, and a star does not split, so a product stays
  // a single extent.
  std::stringstream in(text);
  std::string term;
  while (std::getline(in, term, ',')) extents.push_back(evaluate(term, values));
  return extents;
}

// Gives access by name to the registered arrays, which the registry itself offers only as a
// sequence. The map holds plain pointers and frees nothing, so it is of use only while the
// registered arrays live.
std::map<std::string, ArrayBase*> registry_by_name() {
  std::map<std::string, ArrayBase*> by_name;
  // With two arrays of one name the later one would silently replace the earlier one in the map.
  // That case is caught by the test that compares the names, not here.
  for (ArrayBase* a : model_array_registry()) by_name[a->name()] = a;
  return by_name;
}

// Compares names only, so it needs neither a dimension set nor allocated arrays and does not build
// the model state. After adding or removing an array, change the table row, the total of 735 below
// and, if the allocation stage creates it, the 726 of the next test.
TEST(ArrayCatalogue, EveryArrayIsDeclaredOnceAndNothingElse) {
  // A set, so that insert reports through its second result whether the name was new; a repeated
  // name fails at once and is named in the message.
  std::set<std::string> names;
  for (const CatalogueRow& row : catalogue)
    for (const char* n : row.names) EXPECT_TRUE(names.insert(n).second) << "listed twice here: " << n;
  // Guards the table itself. If a name were dropped both from the table and from the model, the
  // two comparisons below would still agree, and only this total would show the loss. A name
  // listed twice also lowers it, as the set keeps one copy.
  EXPECT_EQ(names.size(), 735u);

  // Collected from the registry during the loop so that the reverse comparison at the end can be
  // made. Both directions are needed: the loop finds arrays the table does not know, the last line
  // finds table names that no array carries.
  std::set<std::string> declared;
  for (ArrayBase* a : model_array_registry()) {
    // Uses a non-fatal check, as the other checks of this test do, so that one run lists all the
    // differences instead of stopping at the first.
    EXPECT_TRUE(declared.insert(a->name()).second) << "declared twice: " << a->name();
    EXPECT_TRUE(names.count(a->name())) << "not in the catalogue: " << a->name();
  }
  // Runs after the registry has been walked completely, since declared is full only then; inside
  // the loop above it would report arrays that simply had not been reached yet.
  for (const std::string& n : names) EXPECT_TRUE(declared.count(n)) << "not declared: " << n;
}

// Order: waterbodies, branches, segments, layers; tributaries, structures,
// barriers, withdrawals, connections a to d; generic, solids, algal, epiphyton,
// CBOD; output dates.
const ModelDimensions dimension_sets[] = {
    // Distinct values, so that an extent taken from the wrong dimension shows:
    // apart also from the totals they form (75 constituents, inflows 36,
    // outflows 40, 77 cells) and the fixed extents 15, 19, 23 and 73.
    {2, 3, 11, 7, 4, 5, 6, 8, 1, 9, 10, 12, 13, 14, 16, 17, 18, 20},
    // the smallest grid, and every optional group absent
    {1, 1, 4, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    // no waterbody, branch or segment; the other counts distinct (61
    // constituents, inflows 32, outflows 36)
    {0, 0, 0, 5, 3, 4, 6, 7, 1, 2, 17, 9, 10, 11, 12, 13, 14, 16},
    // negative counts act as 0, also inside the products and the totals; the
    // counts above 0 are distinct (26 constituents, inflows 17, outflows 21)
    {3, 2, 6, -5, -1, -2, 0, 4, -3, 8, 9, -4, -2, 5, -1, -6, 7, -3},
};

// Repeats the whole comparison for each dimension set. Several sets are needed because one set
// alone cannot show everything: distinct counts reveal an extent taken from the wrong dimension,
// while zero and negative counts reveal whether an empty array is still created with its proper
// rank.
TEST(ArrayCatalogue, AllocationStageCreatesEveryArrayAtItsExtents) {
  for (const ModelDimensions& d : dimension_sets) {
    // Adds the set to each failure message inside this loop body, which would otherwise name only
    // the array. The pairs of waterbodies and layers, 2 and 7, 1 and 3, 0 and 5, 3 and -5, differ
    // from one another, so the two numbers are enough to tell which set failed.
    SCOPED_TRACE("waterbodies " + std::to_string(d.waterbodies) + ", layers " + std::to_string(d.layers));
    // Has to come before the checks below, which look at the shared arrays as this call leaves
    // them. The expected values are then computed from the same d and not read back from the
    // model's own counts, so a wrong total in the model cannot hide itself.
    build_fresh_model_state(d);
    const auto values = extent_values(d);
    const auto by_name = registry_by_name();
    int existing = 0;
    // Counts over the registry and not over the table, so an array that the table lacks is counted
    // too.
    for (ArrayBase* a : model_array_registry()) existing += a->exists() ? 1 : 0;
    // This is the total of 735 names less the 9 in created_later. It is the same for each
    // dimension set because an array with a count of 0 must still exist, only with size 0; with no
    // tributaries, for example, tributary_switch is expected to exist and to be empty.
    EXPECT_EQ(existing, 726);

    for (const CatalogueRow& row : catalogue) {
      // Worked out once per row, since all the names of a row share the extents. It also runs for
      // rows whose arrays are created later, which means that their extent names must be known as
      // well.
      const std::vector<std::int64_t> want = expected_extents(row.extents, values);
      for (const char* n : row.names) {
        // Looks the name up with find rather than with the index operator, which would insert a
        // null pointer for an unknown name and lead to a null dereference two lines further on.
        auto found = by_name.find(n);
        if (found == by_name.end()) continue;  // reported by the declaration test
        const ArrayBase& a = *found->second;
        // Compares the characters, not the pointers. It stands before the check for later arrays
        // because the type can be asked of an array that does not exist yet, so those arrays have
        // their type checked as well.
        EXPECT_STREQ(a.type_name(), row.type) << n;
        // Arrays of later steps must not exist yet, and they are left out of the extent checks,
        // which would have nothing to measure. An array moved from a later step into the
        // allocation stage has to leave created_later, and the 726 above rises by one.
        if (created_later.count(n)) {
          EXPECT_FALSE(a.exists()) << n << " exists before the step that creates it";
          continue;
        }
        // Fatal on purpose: rank, extents and size mean nothing for an array that does not exist.
        // The failure ends the whole test, so the remaining arrays and dimension sets are not
        // looked at in that run.
        ASSERT_TRUE(a.exists()) << n;
        EXPECT_FALSE(a.is_view()) << n;
        // Also fatal, because the loop below runs to the array's own rank and indexes want with
        // it; an array of higher rank than the table says would read past the end of the list.
        ASSERT_EQ(a.rank(), int(want.size())) << n;
        // Starts at 1 as the neutral value of a product. For algal_cell_state in the first set it
        // grows to 7 * 11 * 16 * 5 = 6160, and a single extent of 0 brings it to 0.
        std::int64_t count = 1;
        for (int k = 0; k < a.rank(); ++k) {
          // The array numbers its extents from 1 and the list from 0, hence the shift. A swapped
          // pair of indexes shows here and not in the size: 7 by 11 and 11 by 7 both hold 77
          // elements.
          EXPECT_EQ(a.extent(k + 1), want[k]) << n << " extent " << k + 1;
          count *= want[k];
        }
        // Compared with the product of the expected extents, not of the array's own, so the size
        // is checked independently of what extent() returns.
        EXPECT_EQ(a.size(), count) << n;
      }
    }
  }
}

// Covers the arrays the allocation test can only find absent. It sets the counts by hand, calls
// the creating functions directly and checks that each array takes the count in force at the time
// of its creation.
TEST(ArrayCatalogue, LaterArraysTakeTheirDeclaredExtents) {
  // Must come before the counts are set: the state starts with the 5 structures and 3 branches of
  // the first set, and only a change made after the allocation stage can separate the arrays
  // already created from those still to come.
  build_fresh_model_state(dimension_sets[0]);
  // The three counts are given values that differ from one another and from the dimensions in the
  // set, so an array created from the wrong count cannot pass. They have to be in place before the
  // create calls below, which take their extents from them.
  card85_item_count = 21;
  card90_item_count = 22;
  branch_structure_max = 24;  // raised by the connection placement
  create_card85_unit_list();
  create_card90_unit_table();
  create_branch_structure_c25();
  create_branch_structure_is_point();
  EXPECT_EQ(card85_unit_list.size(), 21);
  EXPECT_EQ(card90_unit_table.extent(1), 22);
  // The second extent is the fixed 4 of the table row and does not follow any count.
  EXPECT_EQ(card90_unit_table.extent(2), 4);
  EXPECT_EQ(branch_structure_c25.extent(1), 24);
  // The branch count still comes from the dimension set, where it is 3; only the first extent
  // follows the raised structure count.
  EXPECT_EQ(branch_structure_c25.extent(2), 3);
  EXPECT_EQ(branch_structure_is_point.extent(1), 24);
  // Created by the allocation stage while the count was 5. Raising the count to 24 afterwards does
  // not resize it, so arrays that share the extent name branch_structure_max can differ in length,
  // and a loop up to the raised count would run past the end of this one.
  EXPECT_EQ(branch_structure_switch.extent(1), 5);  // keeps the card value
}

// The item lists are one-dimensional with room for one entry per cell, here 12 * 6 = 72. The rank
// is checked as well because a table of 6 by 12 would have the same size. Dimensions not set here
// keep the defaults of ModelDimensions.
TEST(ArrayCatalogue, ItemListsHoldSegmentsTimesLayers) {
  ModelDimensions d;
  d.segments = 12;
  d.layers = 6;
  build_fresh_model_state(d);
  EXPECT_EQ(card85_items.size(), 72);
  EXPECT_EQ(card90_items.size(), 72);
  EXPECT_EQ(card85_item_values.rank(), 1);
}

// Pins down the order of the elements in memory, which sizes and extents alone do not show. The
// counts 2, 3 and 4 differ, so exchanged indexes would be noticed.
TEST(ArrayCatalogue, TablesKeepTheirIndexOrder) {
  ModelDimensions d;
  d.waterbodies = 2;
  d.output_dates = 3;
  d.epiphyton = 4;
  build_fresh_model_state(d);
  // Dates of waterbody 1 come first.
  output_group_1_dates(3, 1) = 13.0f;
  // With 3 dates per waterbody and the first index running fastest, element (3, 1) lies at offset
  // 2 + 0 * 3 = 2 and element (1, 2) at offset 0 + 1 * 3 = 3. If the second index ran fastest, the
  // two would lie at offsets 4 and 1 and the comparisons below would fail.
  output_group_1_dates(1, 2) = 21.0f;
  // Stops the test before the raw reads below if the table is shorter than 3 * 2 = 6 elements,
  // since data() gives a bare pointer to index.
  ASSERT_EQ(output_group_1_dates.size(), 6);
  EXPECT_EQ(output_group_1_dates.data()[2], 13.0f);
  EXPECT_EQ(output_group_1_dates.data()[3], 21.0f);
  // The epiphyton tables carry the waterbody first.
  EXPECT_EQ(epiphyton_value.extent(1), 2);
  // The two extents are 2 and 4, so a table laid out by group first would fail both checks. Code
  // that walks these tables has to give the waterbody as its first index, unlike the date tables
  // above, where the waterbody comes second.
  EXPECT_EQ(epiphyton_value.extent(2), 4);
  EXPECT_EQ(title_lines.size(), 11);
  // Index 11 is the last element, as indexes start at 1. Text elements have a fixed length and
  // start out blank after a fresh build, so the view is 72 spaces long and not empty; a comparison
  // with an empty string would fail.
  EXPECT_EQ(title_lines(11).view(), std::string(72, ' '));
}

// The suite name ends in DeathTest because GoogleTest runs suites named so before the others. The
// grid asks for 100000 * 100000 = 10,000,000,000 cells per layer-by-segment array, more than a
// 32-bit integer can count, and the run is expected to end with a message instead of going on with
// a wrapped size.
TEST(ArrayCatalogueDeathTest, OversizedGridEndsTheAllocationWithFailure179) {
  ModelDimensions d;
  d.segments = 100000;
  d.layers = 100000;
  // The build runs in a child process, so its exit does not end the test program and leaves the
  // model state of the other tests alone. Both parts must hold: a normal exit with status 179, and
  // the text on standard error. The text is a regular expression, hence the escaped parentheses
  // and full stop.
  EXPECT_EXIT(build_fresh_model_state(d), testing::ExitedWithCode(179),
              "runlib: severe \\(179\\): Cannot allocate array - overflow on array size calculation\\.");
}

}  // namespace
