#pragma once
// Fuzzing one input file of a whole run: a complete case is written once into
// a folder of this process; each input replaces one of its files, and the
// program runs on the case in a forked child from its entry to its end.
#include <cstddef>
#include <cstdint>
#include <string>

enum class FuzzCase {
  small,          // the runnable case of tests/support/runnable_case.h, two records
  small_restart,  // the same, started from its restart file
  full,           // full_case(2): every count above zero, two waterbodies
};

// Writes every input file of the case into `folder` (in a child process of its
// own: writing builds model state). For the full case the contour file follows
// the grid and the constituent lists that the program's own set-up builds.
void write_fuzz_case(const std::string& folder, FuzzCase kind);

// `file` is the name of the replaced file in the case folder.
int fuzz_case_file(const char* file, FuzzCase kind, const std::uint8_t* data, std::size_t size);
