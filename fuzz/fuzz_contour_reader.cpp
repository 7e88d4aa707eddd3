// Fuzzes the contour output of waterbody 1, read record by record into the plot, comparison and
// macro files: the whole program runs on a complete case with that file replaced by the input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/case_files.h"
#include "fuzz/in_process_run.h"
#include "tests/support/case_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_case_fuzzing(argc, argv, FuzzCase::full);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string name = fuzz_full_case().waterbodies[0].contour_file;
  return fuzz_case_file(name.c_str(), after_set_up, data, size);
}
