// Writes the control file of the example reservoir:
//   make_example_case [folder]     (default: examples/reservoir)
#include <cstdio>
#include <exception>
#include <string>

#include "tests/support/case_writer.h"

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "examples/reservoir";
  try {
    write_control_file(folder + "/vn_con.npt", reservoir_case());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  return 0;
}
