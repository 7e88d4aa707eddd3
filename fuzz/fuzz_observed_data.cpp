// Fuzzes the observed data "pnv95.dat", read free-form until its end: the whole program runs on
// a complete case with that file replaced by the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/case_files.h"
#include "fuzz/in_process_run.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_case_fuzzing(argc, argv, FuzzCase::small);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_case_file("pnv95.dat", after_set_up, data, size);
}
