// Branch geometry: the first active segment of every branch, the bottom layers,
// lengths and widths of its boundary cells (from the segment a head joins,
// blended by elevation overlap when that segment lies in another waterbody),
// widths above the top and below the bottom, areas, the surface layer's
// thickness and area, and the volumes and depths that follow from them.
//
// A layer number that a step would read or write beyond the grid (the layer
// below a surface or bottom layer at layer_count) leaves that assignment out;
// a column with bottom layer 0 has nothing to fill or compare from; a restored
// surface layer below 1 reads layer 1.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "input/control_value_range.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"

namespace {

constexpr REAL half = 0.5f;

bool in_grid_layers(std::int64_t k) { return k >= 1 && k <= layer_count; }
std::int64_t at_least_layer_1(std::int64_t k) { return k < 1 ? 1 : k; }

bool in_waterbody(INTEGER p, INTEGER w) {
  return waterbody_first_branch(w) <= p && p <= waterbody_last_branch(w);
}

bool holds(INTEGER p, INTEGER segment) {
  return branch_upstream_segment(p) <= segment && segment <= branch_downstream_segment(p);
}

// The lowest-numbered branch that holds the head segment of branch b; a head
// that lies in no branch ends the run. So does a head outside the grid: it can
// lie in a branch that no waterbody holds, whose segments the grid check leaves
// alone, and the steps after read the head segment's cells.
INTEGER head_branch(INTEGER b, INTEGER segment, const char* end) {
  for (INTEGER p = 1; p <= branch_count; ++p) {
    if (!holds(p, segment)) continue;
    if (segment < 1 || segment > segment_count)
      report_control_value_out_of_range("card C12: " + std::string(end) + " head segment " +
                                        std::to_string(segment) + " of branch " + std::to_string(b) +
                                        " lies outside segments 1 to " + std::to_string(segment_count));
    return p;
  }
  report_control_value_out_of_range("card C12: " + std::string(end) + " head segment " +
                                    std::to_string(segment) + " of branch " + std::to_string(b) +
                                    " lies in no branch");
}

// One past the last segment with fewer than the minimum active layers from the
// surface layer to its bottom.
void find_first_active_segment(INTEGER b, INTEGER surface) {
  INTEGER first = branch_upstream_segment(b);
  const std::int64_t needed = std::int64_t(branch_min_active_layers(b)) - 1;
  for (INTEGER i = branch_upstream_segment(b); i <= branch_downstream_segment(b); ++i) {
    if (std::int64_t(segment_bottom_layer(i)) - surface < needed) first = i + 1;
    segment_single_layer(i) = surface == segment_bottom_layer(i);
  }
  branch_first_active_segment(b) = first;
}

void assign_tributary_and_withdrawal_branches(INTEGER b) {
  if (inflows_present) {
    const std::int64_t count = std::min<std::int64_t>(tributary_count, tributary_segment.size());
    for (INTEGER t = 1; t <= count; ++t)
      if (holds(b, tributary_segment(t))) tributary_branch(t) = b;
  }
  if (outflows_present) {
    const std::int64_t count = std::min<std::int64_t>(withdrawal_count, withdrawal_segment.size());
    for (INTEGER j = 1; j <= count; ++j)
      if (holds(b, withdrawal_segment(j))) withdrawal_branch(j) = b;
  }
}

// Bottom layer of the boundary cell `target` beside segment c, where the end
// joins head segment m of branch p.
void set_head_bottom_layer(INTEGER target, INTEGER c, INTEGER m, INTEGER p, INTEGER w, INTEGER surface) {
  const INTEGER kb_c = segment_bottom_layer(c);
  const INTEGER kb_m = segment_bottom_layer(m);
  if (in_waterbody(p, w)) {
    segment_bottom_layer(target) = kb_c < kb_m ? kb_c : kb_m;
    return;
  }
  if (kb_c < 1 || kb_m < 1) return;  // no bottom to compare
  const REAL head_bottom = layer_top_elevation(kb_m, m);
  if (layer_top_elevation(kb_c, c) >= head_bottom) {
    segment_bottom_layer(target) = kb_c;
    return;
  }
  for (INTEGER k = surface; k <= kb_c; ++k)
    if (head_bottom >= layer_top_elevation(k, c)) {
      segment_bottom_layer(target) = k;
      return;
    }
}

// Width of layer k of the boundary cell beside segment c, from the head layers
// of segment m (branch p, another waterbody) that layer k overlaps at the face
// where the two meet. Upstream: the face of c lies r above its centre
// elevations and that of m q below; downstream the other way round.
void blend_head_width(bool upstream, INTEGER b, INTEGER p, INTEGER k, INTEGER c, INTEGER m, INTEGER w) {
  const INTEGER L = layer_count;
  const INTEGER target = upstream ? c - 1 : c + 1;
  const REAL r = branch_slope_sine(b) * segment_length(c) * half;
  const REAL q = branch_slope_sine(p) * segment_length(m) * half;
  auto face = [&](INTEGER layer) {
    return upstream ? layer_top_elevation(layer, c) + r : layer_top_elevation(layer, c) - r;
  };
  auto head = [&](INTEGER layer) {
    return upstream ? layer_top_elevation(layer, m) - q : layer_top_elevation(layer, m) + q;
  };

  const REAL top = face(k);
  if (top >= head(2)) {
    cell_width(k, target) = cell_width(2, m);
    return;
  }
  // The head layer that holds the top: on the upstream side a top on a boundary
  // belongs to the layer above it, downstream to the layer below.
  INTEGER j = 0;
  for (INTEGER n = 2; n <= L - 1 && j == 0; ++n) {
    const bool holds_top = upstream ? head(n + 1) <= top && top < head(n)
                                    : head(n + 1) < top && top <= head(n);
    if (holds_top) j = n;
  }
  if (j != 0 && in_grid_layers(std::int64_t(k) + 1)) {
    const REAL bottom = face(k + 1);
    if (bottom >= head(j + 1)) {
      cell_width(k, target) = cell_width(j, m);
    } else {
      REAL sum = 0.0f;
      REAL previous = top;
      INTEGER n = j + 1;
      REAL current = head(n);
      for (;;) {
        sum = sum + (previous - current) * cell_width(n - 1, m);
        previous = current;
        n = n + 1;
        if (current == bottom || n > L) break;
        current = head(n);
        if (current <= bottom) current = bottom;
      }
      cell_width(k, target) = sum / layer_thickness(k, w);
    }
  }
  if (k > 1) {
    if (layer_top_elevation(L, m) > layer_top_elevation(k, c)) cell_width(k, target) = cell_width(k - 1, target);
    if (cell_width(k, target) == 0.0f) cell_width(k, target) = cell_width(k - 1, target);
  }
}

void fill_widths_and_areas(INTEGER i, INTEGER w) {
  const INTEGER L = layer_count;
  if (L >= 2) cell_width(1, i) = cell_width(2, i);
  const INTEGER kb = segment_bottom_layer(i);
  if (kb >= 1)
    for (INTEGER k = kb + 1; k <= L; ++k) cell_width(k, i) = cell_width(kb, i);
  for (INTEGER k = 1; k <= L - 1; ++k) {
    layer_area(k, i) = cell_width(k, i) * layer_thickness(k, w);
    layer_interface_width(k, i) = (cell_width(k, i) + cell_width(k + 1, i)) * half;
  }
  if (L >= 2) layer_area(L, i) = layer_area(L - 1, i);
}

void set_surface_layer(INTEGER i, INTEGER b, INTEGER w, INTEGER surface) {
  const INTEGER kt = segment_top_layer(i);
  if (in_grid_layers(surface)) surface_layer_thickness(i) = layer_thickness(surface, w) - surface_depth(i);
  if (in_grid_layers(std::int64_t(surface) + 1))
    surface_center_spacing(i) = (surface_layer_thickness(i) + layer_thickness(surface + 1, w)) * half;
  if (kt == surface) {
    if (in_grid_layers(surface))
      surface_layer_area(i) = surface_layer_thickness(i) * cell_width(surface, i);
  } else {
    const std::int64_t below = at_least_layer_1(std::int64_t(kt) + 1);
    const std::int64_t own = at_least_layer_1(kt);
    if (in_grid_layers(surface) && in_grid_layers(below) && in_grid_layers(own)) {
      const REAL cosine = branch_slope_cosine(b);
      surface_layer_area(i) = (layer_top_elevation(surface, i) - layer_top_elevation(below, i) -
                               surface_depth(i) * cosine) *
                              cell_width(own, i) / cosine;
    }
  }
  const std::int64_t last = surface < layer_count ? surface : layer_count;
  for (std::int64_t k = at_least_layer_1(std::int64_t(kt) + 1); k <= last; ++k)
    surface_layer_area(i) = surface_layer_area(i) + layer_area(k, i);
  surface_layer_mean_width(i) = surface_layer_area(i) / surface_layer_thickness(i);
}

void set_faces(INTEGER b, INTEGER w) {
  const INTEGER L = layer_count;
  const INTEGER dn = branch_downstream_segment(b);
  for (INTEGER i = branch_upstream_segment(b) - 1; i <= dn; ++i) {
    surface_face_area(i) = (surface_layer_area(i) + surface_layer_area(i + 1)) * half;
    surface_face_thickness(i) = (surface_layer_thickness(i) + surface_layer_thickness(i + 1)) * half;
    for (INTEGER k = 1; k <= L; ++k) {
      face_area(k, i) = (layer_area(k, i) + layer_area(k, i + 1)) * half;
      face_width(k, i) = (cell_width(k, i) + cell_width(k, i + 1)) * half;
    }
  }
  const INTEGER c = dn + 1;
  surface_face_area(c) = surface_layer_area(c);
  surface_face_thickness(c) = surface_layer_thickness(c);
  for (INTEGER k = 1; k <= L - 1; ++k) {
    face_area(k, c) = layer_area(k, c);
    face_width(k, c) = cell_width(k, c);
  }
  for (INTEGER k = 1; k <= L - 1; ++k)
    layer_center_spacing(k, w) = (layer_thickness(k, w) + layer_thickness(k + 1, w)) * half;
}

void set_volumes_and_depths(INTEGER i, INTEGER w, INTEGER surface) {
  const INTEGER L = layer_count;
  const REAL len = segment_length(i);
  const bool below_exists = in_grid_layers(std::int64_t(surface) + 1);
  if (below_exists)
    surface_exposed_bottom_length(i) =
        (1.0f - cell_width(surface + 1, i) / surface_layer_mean_width(i)) * len;
  surface_layer_volume(i) = surface_layer_area(i) * len;
  const INTEGER kb = segment_bottom_layer(i);
  for (INTEGER k = 1; k <= kb; ++k) cell_volume(k, i) = layer_area(k, i) * len;
  for (INTEGER k = 1; k <= kb - 1; ++k)
    cell_exposed_bottom_length(k, i) = (1.0f - cell_width(k + 1, i) / cell_width(k, i)) * len;
  if (!in_grid_layers(surface)) return;
  const REAL st = surface_layer_thickness(i);
  depth_to_layer_bottom(surface, i) = st;
  depth_to_layer_middle(surface, i) = st * half;
  if (!below_exists) return;
  depth_to_layer_bottom(surface + 1, i) = st + layer_thickness(surface + 1, w);
  depth_to_layer_middle(surface + 1, i) =
      (st + layer_thickness(surface + 1, w)) * half + depth_to_layer_middle(surface, i);
  for (INTEGER k = surface + 2; k <= L; ++k) {
    depth_to_layer_bottom(k, i) = depth_to_layer_bottom(k - 1, i) + layer_thickness(k, w);
    depth_to_layer_middle(k, i) =
        (layer_thickness(k - 1, w) + layer_thickness(k, w)) * half + depth_to_layer_middle(k - 1, i);
  }
}

void build_branch(INTEGER b, INTEGER w, INTEGER surface) {
  const INTEGER up = branch_upstream_segment(b);
  const INTEGER dn = branch_downstream_segment(b);

  find_first_active_segment(b, surface);
  const INTEGER first = branch_first_active_segment(b);

  if (branch_upstream_link_minus_one(b)) segment_bottom_layer(first - 1) = segment_bottom_layer(first);
  if (branch_downstream_link_minus_one(b)) segment_bottom_layer(dn + 1) = segment_bottom_layer(dn);

  assign_tributary_and_withdrawal_branches(b);

  const bool upstream_head = branch_upstream_internal_head(b);
  const bool upstream_end_to_end = branch_joins_upstream_end_to_end(b);
  const bool downstream_head = branch_downstream_internal_head(b);
  const INTEGER uh = branch_upstream_head_segment(b);
  const INTEGER dh = branch_downstream_head_segment(b);
  // An end joined end to end is always an internal flow too; the head branch is
  // looked up whenever the widths below will need it.
  if (upstream_head || upstream_end_to_end)
    branch_upstream_head_branch(b) = head_branch(b, uh, "upstream");
  if (downstream_head) branch_downstream_head_branch(b) = head_branch(b, dh, "downstream");

  if (upstream_head)
    set_head_bottom_layer(first - 1, first, uh, branch_upstream_head_branch(b), w, surface);
  if (downstream_head)
    set_head_bottom_layer(dn + 1, dn, dh, branch_downstream_head_branch(b), w, surface);

  segment_length(up - 1) = segment_length(up);
  segment_length(dn + 1) = segment_length(dn);
  for (INTEGER i = up - 1; i <= dn; ++i) {
    const INTEGER a = segment_bottom_layer(i), c = segment_bottom_layer(i + 1);
    segment_min_bottom_layer(i) = a < c ? a : c;
    segment_center_spacing(i) = (segment_length(i) + segment_length(i + 1)) * half;
  }
  segment_min_bottom_layer(dn + 1) = segment_bottom_layer(dn);
  segment_center_spacing(dn + 1) = segment_length(dn);
  for (INTEGER i = up; i <= dn; ++i) {
    if (segment_length(i) < min_segment_length) min_segment_length = segment_length(i);
    if (segment_length(i) > max_segment_length) max_segment_length = segment_length(i);
  }

  for (INTEGER k = 1; k <= segment_bottom_layer(up); ++k) {
    cell_width(k, up - 1) = cell_width(k, up);
    if (upstream_head || upstream_end_to_end) {
      const INTEGER p = branch_upstream_head_branch(b);
      if (in_waterbody(p, w))
        cell_width(k, up - 1) = cell_width(k, uh);
      else
        blend_head_width(true, b, p, k, up, uh, w);
    }
  }
  for (INTEGER k = 1; k <= segment_bottom_layer(dn); ++k) {
    cell_width(k, dn + 1) = cell_width(k, dn);
    if (downstream_head) {
      const INTEGER p = branch_downstream_head_branch(b);
      if (in_waterbody(p, w))
        cell_width(k, dn + 1) = cell_width(k, dh);
      else
        blend_head_width(false, b, p, k, dn, dh, w);
    }
  }

  for (INTEGER i = up - 1; i <= dn + 1; ++i) fill_widths_and_areas(i, w);
  for (INTEGER i = up - 1; i <= dn + 1; ++i) set_surface_layer(i, b, w, surface);
  set_faces(b, w);
  const INTEGER from = branch_upstream_head_boundary(b) ? up - 1 : up;
  for (INTEGER i = from; i <= dn; ++i) set_volumes_and_depths(i, w, surface);
}

}  // namespace

void compute_branch_geometry() {
  for (INTEGER w = 1; w <= waterbody_count; ++w) {
    current_surface_layer = waterbody_surface_layer(w);
    for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b)
      build_branch(b, w, current_surface_layer);
  }
}
