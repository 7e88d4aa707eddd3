/*
 * Lists the geometry and per-cell tables of the model grid once and declares them from that list
 * through DECLARE_MODEL_ARRAY. Every table has one of two shapes, a vector over segments or a
 * layer-by-segment field, so segment_count and layer_count of card C02 alone decide the sizes.
 * Both scalars start at 0 and must hold the card's values before the arrays are created. The
 * tables are global and shared by whatever includes the header; the list itself can be expanded
 * again with another macro that takes a name, a type and extents.
 */
#pragma once
// Grid and geometry arrays: (layer, segment) fields and per-segment tables.
// Each array is declared here once, with its element type and extents:
// X(name, element type, extents in index order).
#include "state/array_lists.h"
#include "state/dimensions.h"

// Created by the allocation stage, before card C06 is read.
#define GRID_ARRAYS(X) \
  /* Bathymetry input */ \
  X(segment_length, REAL, segment_count) \
  X(segment_initial_surface_elevation, REAL, segment_count) \
  X(bathymetry_segment_array_3, REAL, segment_count) \
  X(bathymetry_segment_array_4, REAL, segment_count) \
  X(cell_width, REAL, layer_count, segment_count) \
  /* Layer elevations and water surface */ \
  X(layer_top_elevation, REAL, layer_count, segment_count) \
  X(segment_top_layer, INTEGER, segment_count) \
  X(surface_depth, REAL, segment_count) \
  X(segment_bottom_layer, INTEGER, segment_count) \
  X(segment_min_bottom_layer, INTEGER, segment_count) \
  /* Derived geometry */ \
  X(surface_layer_thickness, REAL, segment_count) \
  X(surface_layer_thickness_previous, REAL, segment_count) \
  X(surface_center_spacing, REAL, segment_count) \
  X(surface_layer_area, REAL, segment_count) \
  X(surface_layer_area_previous, REAL, segment_count) \
  X(surface_layer_mean_width, REAL, segment_count) \
  X(surface_face_area, REAL, segment_count) \
  X(surface_face_area_previous, REAL, segment_count) \
  X(surface_face_thickness, REAL, segment_count) \
  X(surface_layer_volume, REAL, segment_count) \
  X(surface_exposed_bottom_length, REAL, segment_count) \
  X(segment_center_spacing, REAL, segment_count) \
  X(segment_single_layer, LOGICAL, segment_count) \
  X(layer_area, REAL, layer_count, segment_count) \
  X(layer_interface_width, REAL, layer_count, segment_count) \
  X(face_width, REAL, layer_count, segment_count) \
  X(face_area, REAL, layer_count, segment_count) \
  X(cell_volume, REAL, layer_count, segment_count) \
  X(cell_exposed_bottom_length, REAL, layer_count, segment_count) \
  X(depth_to_layer_bottom, REAL, layer_count, segment_count) \
  X(depth_to_layer_middle, REAL, layer_count, segment_count) \
  X(height_above_bottom, REAL, layer_count, segment_count) \
  /* Value of the contour time records */ \
  X(segment_value_b, REAL, segment_count) \
  /* Per-segment rate */ \
  X(segment_rate, REAL, segment_count) \
  X(segment_rate_copy, REAL, segment_count) \
  /* Restart and start values that nothing reads */ \
  X(segment_state_1, REAL, segment_count) \
  X(segment_state_2, REAL, segment_count) \
  X(segment_integer_state, INTEGER, segment_count) \
  X(segment_flag_state, LOGICAL, segment_count) \
  X(segment_state_a, REAL, segment_count) \
  X(segment_state_b, REAL, segment_count) \
  X(segment_state_c, REAL, segment_count) \
  X(segment_state_d, REAL, segment_count) \
  X(segment_state_e, REAL, segment_count) \
  X(segment_state_f, REAL, segment_count) \
  X(segment_state_g, REAL, segment_count) \
  X(segment_state_h, REAL, segment_count) \
  X(segment_state_i, REAL, segment_count) \
  X(segment_state_j, REAL, segment_count) \
  X(segment_state_k, REAL, segment_count) \
  X(segment_state_l, REAL, segment_count) \
  X(cell_state_1, REAL, layer_count, segment_count) \
  X(cell_state_2, REAL, layer_count, segment_count) \
  X(cell_state_3, REAL, layer_count, segment_count) \
  X(cell_state_a, REAL, layer_count, segment_count) \
  X(cell_state_b, REAL, layer_count, segment_count) \
  X(cell_state_c, REAL, layer_count, segment_count) \
  X(cell_state_d, REAL, layer_count, segment_count) \
  X(cell_state_e, REAL, layer_count, segment_count) \
  X(cell_state_f, REAL, layer_count, segment_count) \
  X(cell_state_g, REAL, layer_count, segment_count) \
  X(cell_state_h, REAL, layer_count, segment_count) \
  X(cell_state_i, REAL, layer_count, segment_count) \
  X(cell_state_j, REAL, layer_count, segment_count) \
  X(cell_text_a, TEXT<10>, layer_count, segment_count) \
  X(cell_text_b, TEXT<9>, layer_count, segment_count)

// The layer is the first index and the segment the second, the reverse of card C02, which gives
// segments before layers. A card with 30 segments and 12 layers makes cell_width 12 by 30, so
// layer 5 of segment 20 is element (5, 20); swapped indices would address another cell or fall
// outside the field. Tables with a "_previous" partner share its extents, so one can be copied to
// the other element by element. The two cell text fields differ in width, 10 and 9 characters, and
// text moved from the first to the second has one character less room.
GRID_ARRAYS(DECLARE_MODEL_ARRAY)
