// Layer elevations: the top of every layer of every cell. A level waterbody
// stacks plain thicknesses on its bottom elevation; a sloped one lays the bed of
// each branch along its slope, branch by branch, starting at the start branch
// and following head connections.
#include <string>

#include "app/set_up_steps.h"
#include "input/control_value_range.h"
#include "init/geometry_scalars.h"
#include "state/model_state.h"

namespace {

constexpr REAL half = 0.5f;

// Tops of layers layer_count - 1 .. 1 of segment i from the bottom layer's top,
// each layer's thickness taken along the slope of branch b.
void stack_column(INTEGER i, INTEGER b, INTEGER w) {
  for (INTEGER k = layer_count - 1; k >= 1; --k)
    layer_top_elevation(k, i) =
        layer_top_elevation(k + 1, i) + layer_thickness(k, w) * branch_slope_cosine(b);
}

// The boundary cells copy the neighbouring segment, shifted by one segment of
// slope where the end is a head boundary.
void apply_boundary_rule(INTEGER b) {
  const INTEGER up = branch_upstream_segment(b);
  const INTEGER dn = branch_downstream_segment(b);
  const REAL sine = branch_slope_sine(b);
  for (INTEGER k = layer_count; k >= 1; --k) {
    if (branch_upstream_head_boundary(b))
      layer_top_elevation(k, up - 1) = layer_top_elevation(k, up) + sine * segment_length(up);
    else
      layer_top_elevation(k, up - 1) = layer_top_elevation(k, up);
    if (branch_downstream_head_boundary(b))
      layer_top_elevation(k, dn + 1) = layer_top_elevation(k, dn) - sine * segment_length(dn);
    else
      layer_top_elevation(k, dn + 1) = layer_top_elevation(k, dn);
  }
}

// Bed rising upstream from the seed in the downstream boundary cell.
void build_from_downstream(INTEGER b, INTEGER w) {
  const INTEGER L = layer_count;
  const INTEGER up = branch_upstream_segment(b);
  const INTEGER dn = branch_downstream_segment(b);
  const REAL sine = branch_slope_sine(b);
  for (INTEGER i = dn; i >= up; --i) {
    if (i == dn)
      layer_top_elevation(L, i) = layer_top_elevation(L, dn + 1);
    else
      layer_top_elevation(L, i) =
          layer_top_elevation(L, i + 1) + (segment_length(i) + segment_length(i + 1)) * sine * half;
    stack_column(i, b, w);
  }
  apply_boundary_rule(b);
}

// Bed falling downstream from the seed in the upstream boundary cell.
void build_from_upstream(INTEGER b, INTEGER w) {
  const INTEGER L = layer_count;
  const INTEGER up = branch_upstream_segment(b);
  const INTEGER dn = branch_downstream_segment(b);
  const REAL sine = branch_slope_sine(b);
  for (INTEGER i = up; i <= dn; ++i) {
    if (i == up)
      layer_top_elevation(L, i) = layer_top_elevation(L, up - 1);
    else
      layer_top_elevation(L, i) =
          layer_top_elevation(L, i - 1) - (segment_length(i) + segment_length(i - 1)) * sine * half;
    stack_column(i, b, w);
  }
  apply_boundary_rule(b);
}

// Both ways from the seed at segment m inside the branch; the boundary cells
// are left as they are.
void build_from_interior(INTEGER b, INTEGER w, INTEGER m) {
  const INTEGER L = layer_count;
  const INTEGER up = branch_upstream_segment(b);
  const INTEGER dn = branch_downstream_segment(b);
  const REAL sine = branch_slope_sine(b);
  stack_column(m, b, w);
  for (INTEGER i = m + 1; i <= dn; ++i) {
    layer_top_elevation(L, i) =
        layer_top_elevation(L, i - 1) - (segment_length(i) + segment_length(i - 1)) * sine * half;
    stack_column(i, b, w);
  }
  for (INTEGER i = m - 1; i >= up; --i) {
    layer_top_elevation(L, i) =
        layer_top_elevation(L, i + 1) + (segment_length(i) + segment_length(i + 1)) * sine * half;
    stack_column(i, b, w);
  }
}

void build_level_waterbody(INTEGER w) {
  const INTEGER L = layer_count;
  const INTEGER first = branch_upstream_segment(waterbody_first_branch(w)) - 1;
  const INTEGER last = branch_downstream_segment(waterbody_last_branch(w)) + 1;
  for (INTEGER i = first; i <= last; ++i) {
    layer_top_elevation(L, i) = waterbody_bottom_elevation(w);
    for (INTEGER k = L - 1; k >= 1; --k)
      layer_top_elevation(k, i) = layer_top_elevation(k + 1, i) + layer_thickness(k, w);
  }
}

bool holds(INTEGER branch, INTEGER segment) {
  return branch_upstream_segment(branch) <= segment && segment <= branch_downstream_segment(branch);
}

// Tries the four ways in which branch b (not placed) can meet placed branch p;
// on a match stores the seed, sets the build mode and returns true.
bool place_against(INTEGER b, INTEGER p) {
  const INTEGER L = layer_count;
  const INTEGER up_b = branch_upstream_segment(b);
  const INTEGER dn_b = branch_downstream_segment(b);
  const INTEGER up_p = branch_upstream_segment(p);
  const INTEGER uh_b = branch_upstream_head_segment(b);
  const INTEGER dh_b = branch_downstream_head_segment(b);
  const INTEGER uh_p = branch_upstream_head_segment(p);
  if (holds(p, dh_b)) {  // b flows into p
    layer_top_elevation(L, dn_b + 1) =
        layer_top_elevation(L, dh_b) +
        (segment_length(dn_b) + segment_length(dh_b)) * branch_slope_sine(b) * half;
    return true;
  }
  if (uh_p == dn_b) {  // p begins at the last segment of b
    layer_top_elevation(L, dn_b + 1) =
        layer_top_elevation(L, up_p) +
        (branch_slope_sine(b) * segment_length(dn_b) + branch_slope_sine(p) * segment_length(up_p)) *
            half;
    return true;
  }
  if (holds(b, uh_p)) {  // p begins inside b
    layer_top_elevation(L, uh_p) =
        layer_top_elevation(L, up_p) + branch_slope_sine(p) * segment_length(up_p) * half;
    elevation_start_interior = 1;
    return true;
  }
  if (holds(p, uh_b)) {  // b begins inside p
    layer_top_elevation(L, up_b - 1) =
        layer_top_elevation(L, uh_b) - branch_slope_sine(b) * segment_length(up_b) * half;
    elevation_start_upstream = 1;
    return true;
  }
  return false;
}

void build_sloped_waterbody(INTEGER w) {
  const INTEGER first = waterbody_first_branch(w);
  const INTEGER last = waterbody_last_branch(w);
  const INTEGER branches = last - first + 1;
  const INTEGER start = waterbody_start_branch(w);

  layer_top_elevation(layer_count, branch_downstream_segment(start) + 1) = waterbody_bottom_elevation(w);
  branch_elevation_done(start) = 1;
  elevation_done_count = 1;
  elevation_start_interior = 0;
  elevation_start_upstream = 0;
  INTEGER build = start;
  INTEGER anchor = 0;  // the placed branch that fixed an interior build

  // Every pass places one branch, so the walk ends after at most `branches` builds.
  for (;;) {
    if (elevation_start_interior == 1) {
      build_from_interior(build, w, branch_upstream_head_segment(anchor));
      elevation_start_interior = 0;
    } else if (elevation_start_upstream == 1) {
      build_from_upstream(build, w);
      elevation_start_upstream = 0;
    } else {
      build_from_downstream(build, w);
    }
    if (elevation_done_count == branches) return;

    INTEGER unreachable = 0;
    bool placed = false;
    for (INTEGER b = first; b <= last && !placed; ++b) {
      if (branch_elevation_done(b) == 1) continue;
      if (unreachable == 0) unreachable = b;
      for (INTEGER p = first; p <= last && !placed; ++p) {
        if (branch_elevation_done(p) != 1) continue;
        if (place_against(b, p)) {
          branch_elevation_done(b) = 1;
          elevation_done_count = elevation_done_count + 1;
          build = b;
          anchor = p;
          placed = true;
        }
      }
    }
    if (placed) continue;
    // A branch placed by an earlier waterbody that shares it leaves nothing to place.
    if (unreachable == 0) return;
    report_control_value_out_of_range(
        "layer elevations: branch " + std::to_string(unreachable) + " of waterbody " +
        std::to_string(w) + " is joined by no head segment to the branches placed from start branch " +
        std::to_string(start));
  }
}

}  // namespace

void compute_layer_elevations() {
  branch_elevation_done.fill(0);
  // Without layers there is no cell to give an elevation.
  if (layer_count < 1) return;
  for (INTEGER w = 1; w <= waterbody_count; ++w) {
    if (waterbody_has_zero_slope(w))
      build_level_waterbody(w);
    else
      build_sloped_waterbody(w);
  }
}
