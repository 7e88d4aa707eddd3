// Fuzzes the restart file of a case that starts from one: the whole program runs on a complete
// case with that file replaced by the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/case_files.h"
#include "fuzz/in_process_run.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_case_fuzzing(argc, argv, FuzzCase::small_restart);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_case_file("rsi.npt", read_restart_file, data, size);
}
