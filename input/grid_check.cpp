// The grid that the control file describes is checked once, after the file is
// closed and before any bathymetry file is read: every later step indexes the
// grid by these branch and segment ranges.
#include <string>

#include "input/control_cards.h"
#include "input/control_value_range.h"
#include "state/model_state.h"

namespace {

std::string text(std::int64_t v) { return std::to_string(v); }

// A waterbody is level when some branch of it has a slope of exactly 0.0; the
// elevation walk of any other waterbody starts at its start branch.
bool is_sloped(INTEGER first, INTEGER last) {
  for (INTEGER jb = first; jb <= last; ++jb)
    if (branch_slope(jb) == 0.0f) return false;
  return true;
}

}  // namespace

void check_grid() {
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    const INTEGER first = waterbody_first_branch(jw);
    const INTEGER last = waterbody_last_branch(jw);
    if (first < 1 || first > last || last > branch_count)
      report_control_value_out_of_range("card C13: branches " + text(first) + " to " + text(last) + " of waterbody " +
                                   text(jw) + " do not lie within branches 1 to " + text(branch_count));
    for (INTEGER jb = first; jb <= last; ++jb) {
      const INTEGER up = branch_upstream_segment(jb);
      const INTEGER down = branch_downstream_segment(jb);
      if (up < 2 || up > down || std::int64_t(down) > std::int64_t(segment_count) - 1)
        report_control_value_out_of_range("card C12: segments " + text(up) + " to " + text(down) + " of branch " +
                                     text(jb) + " do not lie within segments 2 to " +
                                     text(std::int64_t(segment_count) - 1));
    }
    const INTEGER start = waterbody_start_branch(jw);
    if ((start < first || start > last) && is_sloped(first, last))
      report_control_value_out_of_range("card C13: start branch " + text(start) + " of sloped waterbody " + text(jw) +
                                   " is not one of its branches " + text(first) + " to " + text(last));
  }
}
