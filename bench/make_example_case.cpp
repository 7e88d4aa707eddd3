// Writes the example reservoir case, every file a run reads:
//   make_example_case [folder]     (default: examples/reservoir)
// the control file "vn_con.npt", the bathymetry file, "graph.npt", the contour
// output of waterbody 1 (one record a week over the run) and observed data "pnv95.dat".
#include <cstdio>
#include <exception>
#include <string>

#include "tests/support/case_writer.h"
#include "tests/support/contour_writer.h"
#include "tests/support/observed_writer.h"
#include "tests/support/setup_file_writer.h"

namespace {

const char* const month_names[] = {"  January", " February", "    March", "    April", "      May", "     June",
                                   "     July", "   August", "September", "  October", " November", " December"};

test_support::ContourCase example_contour(const CaseDescription& c) {
  test_support::ContourCase k = test_support::simple_contour_case(c.segment_count, c.layer_count);
  for (int jc = 1; jc <= c.constituent_count(); ++jc) {
    k.active_constituents.push_back(jc);
    k.output_constituents.push_back(jc);
  }
  // Dissolved oxygen (constituent 14 of this case) follows the profile the
  // observations are taken from, so that the comparison files show a close fit.
  k.concentration = [](int jc, int layer, int segment, const test_support::ContourRecord& r) {
    return jc == 14 ? test_support::profile_oxygen(layer, segment, r.day)
                    : test_support::profile_concentration(jc, layer, segment, r.day);
  };
  // Day 60 of 1995 is the first of March; one record at noon of every seventh day.
  const int days_before_month[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  for (int day = int(c.start_day); day <= int(c.end_day); day += 7) {
    test_support::ContourRecord r;
    r.day = float(day) + 0.5f;
    int month = 11;
    while (month > 0 && days_before_month[month] >= day) --month;
    r.month = month_names[month];
    r.day_of_month = day - days_before_month[month];
    r.year = c.year;
    r.surface_layer = 6;
    k.records.push_back(r);
  }
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "examples/reservoir";
  try {
    const CaseDescription c = reservoir_case();
    write_control_file(folder + "/vn_con.npt", c);
    setup_files::write_case_side_files(c, folder);
    test_support::write_contour_file(folder + "/" + c.waterbodies[0].contour_file, example_contour(c));
    test_support::write_observed_file(folder + "/pnv95.dat",
                                      test_support::plausible_observations(c.start_day, c.end_day, 2.0f));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
