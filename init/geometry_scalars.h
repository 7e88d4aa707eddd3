#pragma once
// Scalars of the geometry steps: the walk state of the layer elevations, the
// surface layer in hand, and the extremes and totals that the geometry finds.
// The initial values step gives the extremes and the count their start values.
#include "state/element_types.h"

// Layer elevations: branches of the current waterbody placed so far, and the two
// flags (0 or 1) that choose how the branch placed last is built.
inline INTEGER elevation_done_count = 0;
inline INTEGER elevation_start_interior = 0;
inline INTEGER elevation_start_upstream = 0;

// Surface layer of the waterbody in hand (the initial surface and the branch
// geometry set it; it ends holding that of the last waterbody).
inline INTEGER current_surface_layer = 0;

// Smallest and largest layer thickness over layers 1 to layer_count - 1 of every
// waterbody, and the square of the largest.
inline REAL min_layer_thickness = 0.0f;
inline REAL max_layer_thickness = 0.0f;
inline REAL max_layer_thickness_squared = 0.0f;

// Smallest and largest segment length over the segments of every branch.
inline REAL min_segment_length = 0.0f;
inline REAL max_segment_length = 0.0f;

// Number of active cells, from the surface layer to the bottom layer of every
// segment from the first active one, and its two copies.
inline INTEGER active_cell_count = 0;
inline INTEGER active_cell_count_copy_1 = 0;
inline INTEGER active_cell_count_copy_2 = 0;
