// Daily kinetic rates of the parameter cards become rates per second (only when
// constituents are on), and every branch's bed slope becomes an angle with its
// sine and cosine (always).
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "app/set_up_steps.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"

namespace {

constexpr REAL seconds_per_day = 86400.0f;

template <class... A>
void divide_by_day(A&... rates) {
  auto per_second = [](Array<REAL>& a) {
    for (REAL& v : a) v = v / seconds_per_day;
  };
  (per_second(rates), ...);
}

// The per-segment rate of card C141, scaled by each waterbody's factor over the
// waterbody's segments and the boundary segment on either side. A segment in the
// ranges of two waterbodies is converted once for each.
void convert_segment_rates() {
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    const INTEGER first_branch = waterbody_first_branch(jw);
    const INTEGER last_branch = waterbody_last_branch(jw);
    // The grid check refuses waterbodies whose branches leave the grid; a range
    // reaching past either end of the segment table is cut at that end.
    if (first_branch < 1 || first_branch > branch_count || last_branch < 1 ||
        last_branch > branch_count)
      continue;
    const REAL factor = c139_segment_rate_factor(jw);
    const std::int64_t lo = std::max<std::int64_t>(std::int64_t(branch_upstream_segment(first_branch)) - 1, 1);
    const std::int64_t hi =
        std::min<std::int64_t>(std::int64_t(branch_downstream_segment(last_branch)) + 1, segment_count);
    for (std::int64_t i = lo; i <= hi; ++i) segment_rate(i) = (segment_rate(i) / seconds_per_day) * factor;
  }
  for (std::int64_t i = 1; i <= segment_rate_copy.size(); ++i) segment_rate_copy(i) = segment_rate(i);
}

void convert_rates() {
  divide_by_day(algal_group_rate_04, algal_group_rate_05, algal_group_rate_03, algal_group_rate_02,
                algal_group_rate_06, epiphyton_group_rate_03, epiphyton_group_rate_04,
                epiphyton_group_rate_02, epiphyton_group_rate_01, epiphyton_group_rate_05,
                generic_constituent_rate_4, generic_constituent_rate_2, generic_constituent_rate_3,
                suspended_solids_rate, c133_rate_2, c132_rate_2, c122_rate_4, c139_rate_4,
                c128_rate_2, c130_rate_1, c130_rate_2, c132_rate_3, c121_rate_3, c122_rate_3,
                c121_rate_1, c122_rate_1, c121_rate_2, c122_rate_2, cbod_group_rate_1);
  convert_segment_rates();
}

// The sine and cosine are taken of the angle as stored in single precision.
void compute_slope_angles() {
  for (INTEGER jb = 1; jb <= branch_count; ++jb)
    branch_slope_angle(jb) = REAL(std::atan(double(branch_slope(jb))));
  for (INTEGER jb = 1; jb <= branch_count; ++jb)
    branch_slope_sine(jb) = REAL(std::sin(double(branch_slope_angle(jb))));
  for (INTEGER jb = 1; jb <= branch_count; ++jb)
    branch_slope_cosine(jb) = REAL(std::cos(double(branch_slope_angle(jb))));
}

}  // namespace

void convert_rates_and_slopes() {
  if (constituents_on) convert_rates();
  compute_slope_angles();
}
