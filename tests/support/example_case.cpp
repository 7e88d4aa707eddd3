#include "tests/support/example_case.h"

namespace test_support {

ContourCase example_contour_case(const CaseDescription& c, int days) {
  ContourCase k = simple_contour_case(c.segment_count, c.layer_count);
  for (int jc = 1; jc <= c.constituent_count(); ++jc) {
    k.active_constituents.push_back(jc);
    k.output_constituents.push_back(jc);
  }
  // Dissolved oxygen (constituent 14 of this case) follows the profile the
  // observations are taken from, so that the comparison files show a close fit.
  k.concentration = [](int jc, int layer, int segment, const ContourRecord& r) {
    return jc == 14 ? profile_oxygen(layer, segment, r.day) : profile_concentration(jc, layer, segment, r.day);
  };
  add_daily_records(k, c.start_day + 0.5f, days, c.year, example_surface_layer);
  return k;
}

std::vector<Observation> example_observations(const CaseDescription& c, int days) {
  return plausible_observations(c.start_day, c.start_day + float(days - 1), 7.0f, example_surface_layer);
}

}  // namespace test_support
