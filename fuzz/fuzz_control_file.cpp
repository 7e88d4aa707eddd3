// Fuzzes the control file "vn_con.npt", read card by card; the other files of the case stay as
// written: the whole program runs on a complete case with that file replaced by the input.
#include <cstddef>
#include <cstdint>

#include "fuzz/case_files.h"
#include "fuzz/in_process_run.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_case_fuzzing(argc, argv, FuzzCase::full);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return fuzz_case_file("vn_con.npt", read_dimension_cards, data, size);
}
