#pragma once
// A mutator that keeps the files' columns: most byte-level mutations of a
// fixed-column text file only make a field that does not convert, and the run
// ends on it. This one replaces whole values (numbers, keywords) by others of
// interest, right-justified where the old value stood, so that the runs go on
// into the set-up and the post-processing with values out of the ordinary.
#include <cstddef>
#include <cstdint>

// Mutates data[0, size) in place (at most max_size bytes) and returns the new size.
std::size_t mutate_values(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed);
