// Final geometry: copies of the surface quantities, downstream heads raised to
// the first active segment of the branch they join, and per-branch and
// per-waterbody totals.
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "input/control_value_range.h"
#include "state/model_state.h"

namespace {

void copy_surface_quantities() {
  std::copy(surface_layer_thickness.begin(), surface_layer_thickness.end(),
            surface_layer_thickness_previous.begin());
  std::copy(surface_layer_area.begin(), surface_layer_area.end(), surface_layer_area_previous.begin());
  std::copy(surface_face_area.begin(), surface_face_area.end(), surface_face_area_previous.begin());
}

// A downstream head upstream of the first active segment of the branch it
// joins moves to that segment; a head in no branch keeps its segment.
void raise_downstream_heads() {
  for (INTEGER b = 1; b <= branch_count; ++b) {
    const INTEGER dh = branch_downstream_head_segment(b);
    if (dh < 1) continue;
    for (INTEGER p = 1; p <= branch_count; ++p) {
      if (branch_upstream_segment(p) <= dh && dh <= branch_downstream_segment(p)) {
        if (dh < branch_first_active_segment(p))
          branch_downstream_head_active_segment(b) = branch_first_active_segment(p);
        break;
      }
    }
  }
}

// Every branch is summed, also one that no waterbody holds; the grid check
// covers only the branches of waterbodies, so the segments of a branch are
// checked here before they are read.
void sum_plan_areas() {
  for (INTEGER b = 1; b <= branch_count; ++b) {
    const INTEGER up = branch_upstream_segment(b);
    const INTEGER dn = branch_downstream_segment(b);
    if (layer_count - 1 < 2 || up > dn) continue;
    if (up < 1 || dn > segment_count)
      report_control_value_out_of_range("card C12: segments " + std::to_string(up) + " to " +
                                        std::to_string(dn) + " of branch " + std::to_string(b) +
                                        " leave segments 1 to " + std::to_string(segment_count));
    for (INTEGER k = layer_count - 1; k >= 2; --k)
      for (INTEGER i = up; i <= dn; ++i)
        if (segment_bottom_layer(i) >= k)
          branch_layer_plan_area(k, b) = cell_width(k, i) * segment_length(i) + branch_layer_plan_area(k, b);
  }
}

void count_cells_and_distances() {
  for (INTEGER w = 1; w <= waterbody_count; ++w) {
    const INTEGER kt = waterbody_surface_layer(w);
    for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b) {
      const INTEGER up = branch_upstream_segment(b);
      const INTEGER dn = branch_downstream_segment(b);
      for (INTEGER i = branch_first_active_segment(b); i <= dn; ++i) {
        const std::int64_t layers = std::int64_t(segment_bottom_layer(i)) - kt + 1;
        if (layers > 0) active_cell_count = INTEGER(active_cell_count + layers);
      }
      active_cell_count_copy_1 = active_cell_count;
      active_cell_count_copy_2 = active_cell_count;
      for (INTEGER i = up; i <= dn; ++i)
        distance_from_upstream(i, b) = distance_from_upstream(i - 1, b) + segment_length(i);
      for (INTEGER i = dn; i >= up; --i)
        distance_from_downstream(i, b) = distance_from_downstream(i + 1, b) + segment_length(i);
    }
  }
}

// Height of every layer top above the bottom; a bottom layer at layer_count has
// no layer below it to stand on, so that layer keeps its value.
void stack_heights_above_bottom() {
  for (INTEGER w = 1; w <= waterbody_count; ++w)
    for (INTEGER b = waterbody_first_branch(w); b <= waterbody_last_branch(w); ++b)
      for (INTEGER i = branch_upstream_segment(b) - 1; i <= branch_downstream_segment(b) + 1; ++i)
        for (INTEGER k = segment_bottom_layer(i); k >= 2; --k)
          if (k + 1 <= layer_count)
            height_above_bottom(k, i) = height_above_bottom(k + 1, i) + layer_thickness(k, w);
}

void find_plot_segment_bottoms() {
  for (INTEGER w = 1; w <= waterbody_count; ++w) {
    const INTEGER count = output_group_1_segment_count(w);
    if (count > output_group_1_segments.extent(1))
      report_control_value_out_of_range("card C61: output group 1 of waterbody " + std::to_string(w) +
                                        " lists " + std::to_string(count) + " segments, more than " +
                                        std::to_string(segment_count));
    for (INTEGER j = 1; j <= count; ++j) {
      const INTEGER i = output_group_1_segments(j, w);
      if (i < 1 || i > segment_count)
        report_control_value_out_of_range("card C64: segment " + std::to_string(i) +
                                          " of output group 1 of waterbody " + std::to_string(w) +
                                          " outside segments 1 to " + std::to_string(segment_count));
      if (segment_bottom_layer(i) > waterbody_plot_segment_max_bottom_layer(w))
        waterbody_plot_segment_max_bottom_layer(w) = segment_bottom_layer(i);
    }
  }
}

}  // namespace

void compute_final_geometry() {
  copy_surface_quantities();
  raise_downstream_heads();
  sum_plan_areas();
  count_cells_and_distances();
  stack_heights_above_bottom();
  find_plot_segment_bottoms();
}
