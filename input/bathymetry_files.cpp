// The bathymetry file of every waterbody: segment lengths, initial surface
// elevations, two further per-segment lists, layer thicknesses and cell widths.
#include <cstdint>
#include <span>
#include <string>

#include "app/set_up_steps.h"
#include "input/control_value_range.h"
#include "state/model_state.h"
#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

// The segments a waterbody's file describes: one boundary cell before its first
// branch and one after its last.
struct SegmentRange {
  std::int64_t first = 0;
  std::int64_t last = 0;
  std::int64_t count = 0;
};

SegmentRange bathymetry_segments(INTEGER jw) {
  const INTEGER jb_first = waterbody_first_branch(jw);
  const INTEGER jb_last = waterbody_last_branch(jw);
  if (jb_first < 1 || jb_first > branch_count || jb_last < 1 || jb_last > branch_count)
    report_control_value_out_of_range("bathymetry of waterbody " + std::to_string(jw) + ": branches " +
                                      std::to_string(jb_first) + " to " + std::to_string(jb_last) +
                                      " leave the " + std::to_string(branch_count) + " branches");
  SegmentRange r;
  r.first = std::int64_t(branch_upstream_segment(jb_first)) - 1;
  r.last = std::int64_t(branch_downstream_segment(jb_last)) + 1;
  r.count = r.last - r.first + 1 < 0 ? 0 : r.last - r.first + 1;
  if (r.count > 0 && (r.first < 1 || r.last > segment_count))
    report_control_value_out_of_range("bathymetry of waterbody " + std::to_string(jw) + ": segments " +
                                      std::to_string(r.first) + " to " + std::to_string(r.last) +
                                      " leave the grid of " + std::to_string(segment_count) + " segments");
  return r;
}

// Every block opens with a blank line and a heading; its values follow ten to a line.
const RecordLayout& block_layout() {
  static const RecordLayout layout("(//(10F8.0))");
  return layout;
}

// One block statement into `count` consecutive values from `first`; with no values
// the statement still passes over its lines.
void read_block(int unit, REAL* first, std::int64_t count) {
  if (count > 0)
    read_with_layout(unit, block_layout(), {items(first, count)});
  else
    read_with_layout(unit, block_layout(), std::span<const InItem>());
}

REAL* segment_start(Array<REAL>& a, const SegmentRange& r) { return r.count > 0 ? &a(r.first) : nullptr; }
REAL* column_start(Array<REAL>& a, std::int64_t column) { return layer_count > 0 ? &a(1, column) : nullptr; }

void read_one_bathymetry_file(INTEGER jw) {
  const SegmentRange r = bathymetry_segments(jw);
  const INTEGER unit = bathymetry_unit(jw);
  connect_unit(unit, bathymetry_file_name(jw).view(), "OLD");
  read_free_form(unit, std::span<const InItem>());  // title line
  read_block(unit, segment_start(segment_length, r), r.count);
  read_block(unit, segment_start(segment_initial_surface_elevation, r), r.count);
  read_block(unit, segment_start(bathymetry_segment_array_3, r), r.count);
  read_block(unit, segment_start(bathymetry_segment_array_4, r), r.count);
  read_block(unit, column_start(layer_thickness, jw), layer_count);
  for (std::int64_t i = r.first; i <= r.last; ++i) read_block(unit, column_start(cell_width, i), layer_count);
  disconnect_unit(unit);
}

}  // namespace

void read_bathymetry_files() {
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) read_one_bathymetry_file(jw);
}
