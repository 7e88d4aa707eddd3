// Initial water surface: the layer that holds the surface of every segment and
// the depth below that layer's top, one surface layer per waterbody, and the
// bottom layer of every segment.
#include <cstdint>
#include <string>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "input/card_scalars.h"
#include "input/control_value_range.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"

namespace {

constexpr REAL raise_threshold = 0.8f;
constexpr REAL no_depth_yet = -1000.0f;

void find_thickness_extremes() {
  for (INTEGER w = 1; w <= waterbody_count; ++w)
    for (INTEGER k = 1; k <= layer_count - 1; ++k) {
      const REAL t = layer_thickness(k, w);
      if (t < min_layer_thickness) min_layer_thickness = t;
      if (t > max_layer_thickness) max_layer_thickness = t;
    }
  max_layer_thickness_squared = max_layer_thickness * max_layer_thickness;
}

// Cold start: the first layer whose top is at or below the surface (the bottom
// layer when the surface lies below every top), and the depth of the surface
// below that top along the slope.
void place_surface(INTEGER i, INTEGER b, INTEGER w) {
  INTEGER k = 1;
  while (k < layer_count && layer_top_elevation(k, i) > segment_initial_surface_elevation(i)) ++k;
  segment_top_layer(i) = k;
  surface_depth(i) =
      (layer_top_elevation(k, i) - segment_initial_surface_elevation(i)) / branch_slope_cosine(b);
  if (surface_depth(i) > waterbody_max_surface_depth(w)) {
    waterbody_max_surface_depth_segment(w) = i;
    waterbody_max_surface_depth(w) = surface_depth(i);
  }
  if (k > waterbody_surface_layer(w)) waterbody_surface_layer(w) = k;
  segment_top_layer(i) = k - 1 < 1 ? 1 : k - 1;
}

// The deepest layer from layer 2 down whose width is positive; a column whose
// layer 2 has no width keeps the bottom layer it holds.
void find_bottom_layer(INTEGER i, INTEGER w) {
  for (INTEGER k = 2; k <= layer_count && cell_width(k, i) > 0.0f; ++k) segment_bottom_layer(i) = k;
  if (segment_bottom_layer(i) > waterbody_max_bottom_layer(w))
    waterbody_max_bottom_layer(w) = segment_bottom_layer(i);
}

// Refers every depth to the top of the waterbody's surface layer. A restored
// surface layer below 1 takes off layer 1 and nothing above it.
void refer_depths_to_surface_layer(INTEGER w) {
  const INTEGER kt = waterbody_surface_layer(w);
  for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b)
    for (INTEGER i = branch_upstream_segment(b) - 1; i <= branch_downstream_segment(b) + 1; ++i) {
      const std::int64_t below = std::int64_t(segment_top_layer(i)) + 1;
      for (std::int64_t k = below < 1 ? 1 : below; k <= kt - 1; ++k)
        surface_depth(i) = surface_depth(i) - layer_thickness(k, w);
    }
}

// When every surface of the waterbody lies high in the layer above, that layer
// becomes the surface layer (never above layer 2) and every depth grows by its
// thickness.
void raise_surface_layer(INTEGER w) {
  const INTEGER kt = waterbody_surface_layer(w);
  if (!(-(layer_thickness(kt - 1, w) * raise_threshold) > waterbody_max_surface_depth(w))) return;
  waterbody_surface_layer(w) = kt - 1 < 2 ? 2 : kt - 1;
  const INTEGER raised = waterbody_surface_layer(w);
  if (raised > layer_count) return;  // a single-layer grid has no layer 2
  for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b)
    for (INTEGER i = branch_upstream_segment(b) - 1; i <= branch_downstream_segment(b) + 1; ++i)
      surface_depth(i) = layer_thickness(raised, w) + surface_depth(i);
}

void lower_c58_layer() {
  if (c58_branch < 1) return;
  if (c58_branch > branch_count)
    report_control_value_out_of_range("card C58: branch " + std::to_string(c58_branch) +
                                      " outside branches 1 to " + std::to_string(branch_count));
  // The grid check covers only the branches of waterbodies.
  const INTEGER up = branch_upstream_segment(c58_branch);
  if (up < 1 || up > segment_count)
    report_control_value_out_of_range("card C12: upstream segment " + std::to_string(up) + " of branch " +
                                      std::to_string(c58_branch) + " outside segments 1 to " +
                                      std::to_string(segment_count));
  const INTEGER kb = segment_bottom_layer(up);
  if (c58_layer > kb) c58_layer = kb;
}

}  // namespace

void compute_initial_surface() {
  // Without layers there is no surface to place.
  if (layer_count < 1) return;
  find_thickness_extremes();
  for (INTEGER w = 1; w <= waterbody_count; ++w) {
    waterbody_max_surface_depth(w) = no_depth_yet;
    waterbody_surface_layer(w) = 2;
    for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b) {
      const INTEGER up = branch_upstream_segment(b);
      const INTEGER dn = branch_downstream_segment(b);
      for (INTEGER i = up - 1; i <= dn + 1; ++i) {
        if (!restart_in) place_surface(i, b, w);
        find_bottom_layer(i, w);
      }
      segment_bottom_layer(up - 1) = segment_bottom_layer(up);
      segment_bottom_layer(dn + 1) = segment_bottom_layer(dn);
    }
    current_surface_layer = waterbody_surface_layer(w);
    refer_depths_to_surface_layer(w);
    if (!restart_in && !waterbody_any_minus_one(w)) raise_surface_layer(w);

    const INTEGER kt = waterbody_surface_layer(w);
    const INTEGER last = waterbody_last_branch(w);
    const INTEGER dn = branch_downstream_segment(last);
    if (kt <= layer_count)
      waterbody_downstream_surface_elevation(w) =
          layer_top_elevation(kt, dn) - surface_depth(dn) * branch_slope_cosine(last);
  }
  lower_c58_layer();
}
