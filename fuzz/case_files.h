#pragma once
// Fuzzing one input file of a whole run: a complete case is written once into
// a folder of this process; each input replaces one of its files, and the
// program runs on the case in a forked child from its entry to its end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/set_up_steps.h"
#include "tests/support/case_writer.h"

enum class FuzzCase {
  small,          // fuzz_small_case(false), two records
  small_restart,  // fuzz_small_case(true): the same, started from its restart file
  full,           // fuzz_full_case(), two records
};

// The fuzz cases are the test cases with the fewest cells and constituents
// that still take every card and reader path: each input runs the whole
// program, and the size of the case is what one run costs (the files read and
// written, the model arrays allocated and filled).
// The full case of the test writers (every count above zero, two waterbodies)
// with few of each: fewer segments and layers, two or three of every count.
CaseDescription fuzz_full_case();
// The runnable case of tests/support/runnable_case.h on a smaller grid.
CaseDescription fuzz_small_case(bool restart);

// Writes every input file of the case into `folder` (in a child process of its
// own: writing builds model state; so the calling process must have one
// thread). For the full case the contour file follows
// the grid and the constituent lists that the program's own set-up builds.
void write_fuzz_case(const std::string& folder, FuzzCase kind);

// LLVMFuzzerInitialize of a target that fuzzes one file of a case: the
// fuzzer's options (prepare_fuzzing), then the case written into a folder of
// this process. The case is written by a forked child, so it is written here,
// while the process has one thread: a fork while the fuzzer's memory-watch
// thread holds an allocator lock leaves the child waiting on it for ever.
void prepare_case_fuzzing(int* argc, char*** argv, FuzzCase kind);

// `file` is the name of the replaced file in the case that
// prepare_case_fuzzing wrote; every input runs the program from set-up step
// `first_step` on (start_case_runs_at).
int fuzz_case_file(const char* file, SetUpStep first_step, const std::uint8_t* data, std::size_t size);
// The first step for a file that only the record loop after the set-up reads.
inline constexpr SetUpStep after_set_up = nullptr;
