// Writes the example reservoir case, every file a run reads:
//   make_example_case [folder]            (default: examples/reservoir)
//   make_example_case folder contour      only the contour output file
// the control file "vn_con.npt", the bathymetry file, "graph.npt", the contour
// output of waterbody 1 (one record a day for a year, too large to keep in the
// repository: run_example.sh writes it when it is missing) and observed data "pnv95.dat".
#include <cstdio>
#include <exception>
#include <string>

#include "tests/support/case_writer.h"
#include "tests/support/example_case.h"
#include "tests/support/setup_file_writer.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "examples/reservoir";
  const bool contour_only = argc > 2 && std::string(argv[2]) == "contour";
  try {
    const CaseDescription c = reservoir_case();
    const std::string contour_file = folder + "/" + c.waterbodies[0].contour_file;
    if (!test_support::write_contour_file(contour_file, test_support::example_contour_case(c))) {
      std::fprintf(stderr, "cannot write %s\n", contour_file.c_str());
      return 1;
    }
    if (contour_only) return 0;
    write_control_file(folder + "/vn_con.npt", c);
    setup_files::write_case_side_files(c, folder);
    test_support::write_observed_file(folder + "/pnv95.dat", test_support::example_observations(c));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
