/*
 * Builds test grids straight in the global model state. make_geometry_grid() has to run first,
 * because it frees and recreates the arrays that the set_ functions write to; calling it again
 * discards what they wrote.
 */
#include "tests/init/geometry_grid.h"

#include "init/geometry_scalars.h"
#include "state/allocation.h"
#include "state/model_state.h"

namespace {

// Takes the extents as a variadic tail and ignores them, so one macro fits arrays of different
// ranks.
#define FREE_IF_EXISTS(name, type, ...) \
  if (name.exists()) name.free();

void free_second_block() {
  GRID_ARRAYS(FREE_IF_EXISTS)
  BRANCH_ARRAYS(FREE_IF_EXISTS)
  FLOW_ARRAYS(FREE_IF_EXISTS)
  CONSTITUENT_ARRAYS(FREE_IF_EXISTS)
  OUTPUT_ARRAYS(FREE_IF_EXISTS)
}

#undef FREE_IF_EXISTS

}  // namespace

void make_geometry_grid(INTEGER waterbodies, INTEGER branches, INTEGER segments, INTEGER layers,
                        INTEGER tributaries, INTEGER withdrawals) {
  free_second_block();
  // The counts have to be set before create_second_block(), which sizes the arrays from them.
  waterbody_count = waterbodies;
  branch_count = branches;
  segment_count = segments;
  layer_count = layers;
  tributary_count = tributaries;
  withdrawal_count = withdrawals;
  inflow_total_count = tributaries;
  outflow_total_count = withdrawals;
  create_second_block();

  waterbody_surface_layer.fill(2);
  branch_slope_cosine.fill(1.0f);
  // Start values for a running minimum and maximum: 1.0E10 gives way to the first smaller value
  // and 0 to the first positive one.
  min_layer_thickness = 1.0E10f;
  max_layer_thickness = 0.0f;
  max_layer_thickness_squared = 0.0f;
  min_segment_length = 1.0E10f;
  max_segment_length = 0.0f;
  active_cell_count = 0;
  current_surface_layer = 0;
}

void set_branch(INTEGER b, INTEGER up, INTEGER dn, INTEGER uh, INTEGER dh) {
  branch_upstream_segment(b) = up;
  branch_downstream_segment(b) = dn;
  branch_upstream_head_segment(b) = uh;
  branch_downstream_head_segment(b) = dh;
  branch_downstream_head_active_segment(b) = dh;
  // A head of 3 sets the boundary and internal flags, -1 sets boundary and link, and 0 sets none.
  branch_upstream_head_boundary(b) = uh != 0;
  branch_upstream_internal_head(b) = uh > 0;
  branch_downstream_head_boundary(b) = dh != 0;
  branch_downstream_internal_head(b) = dh > 0;
  branch_upstream_link_minus_one(b) = uh == -1;
  branch_downstream_link_minus_one(b) = dh == -1;
}

void set_branch_slope(INTEGER b, REAL sine, REAL cosine) {
  branch_slope_sine(b) = sine;
  branch_slope_cosine(b) = cosine;
}

void set_waterbody(INTEGER w, INTEGER first, INTEGER last, REAL bottom_elevation, INTEGER start_branch,
                   bool level) {
  waterbody_first_branch(w) = first;
  waterbody_last_branch(w) = last;
  waterbody_bottom_elevation(w) = bottom_elevation;
  // A start branch of 0 stands for no choice and falls back to the waterbody's first branch.
  waterbody_start_branch(w) = start_branch == 0 ? first : start_branch;
  waterbody_has_zero_slope(w) = level;
}
