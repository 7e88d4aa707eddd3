#pragma once
// Fuzzing one input file of a whole run: a complete case (see
// tests/app/runnable_case.h) is written once into a folder of this process;
// each input replaces one of its files, and the program runs on the case in a
// forked child from its entry to its end.
#include <cstddef>
#include <cstdint>

// `file` is the name of the replaced file in the case folder; `restart` makes
// the case read its restart file.
int fuzz_case_file(const char* file, bool restart, const std::uint8_t* data, std::size_t size);
