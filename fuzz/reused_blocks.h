#pragma once
// Blocks of storage that the runs of a fuzzing process release, kept for the
// runs after. A run of the control file creates and releases some 500 model
// arrays; through the sanitizer's allocator each pays its bookkeeping, its
// quarantine and memory gone cold, about a fifth of the run. The allocation
// wrappers (run_memory_budget.cpp) hand a kept block of the asked size to the
// next run that asks, cleared as malloc or calloc would leave it.
//
// What the sanitizer still sees. A kept block is poisoned: a use of it after
// its release is reported for as long as it is kept. A block is reused at its
// own size only, so its red zones stay where they were. A block released in a
// run is not reused in the same run, so a use after free within one run is
// caught as before. Freeing a kept block again is reported as a double free.
// What it no longer sees: a later run's use of a block released and reused in
// between (the program state is restored between runs anyway), and a model
// array's storage lost by a run is a leak for the leak check at the process's
// end only, not for libFuzzer's check of that run.
//
// libFuzzer counts the allocations and frees of each run and runs the input
// again, with a leak check, when they differ. Within a run the blocks kept
// therefore match the blocks taken: a block released beyond them takes the
// place of one kept from before the run (which is freed) or is freed itself,
// and the table grows only between runs (add_missed_blocks).
#include <cstddef>

// Blocks of at most this size are kept: the larger ones go to the run budget's
// check (run_memory_budget.cpp) and are few.
constexpr std::size_t largest_reused_block = (std::size_t(64) << 10) - 1;

// A kept block of exactly `size` bytes (not released in the current run), its
// contents undefined; null when there is none.
void* take_reused_block(std::size_t size);
// Keeps a block given back by free, or frees it.
void release_block(void* p);
// A run starts: blocks released from now on wait for the next one.
void start_reuse_run();
// Between runs: allocates blocks of the sizes that runs asked for and found
// none kept, up to the table's limits.
void add_missed_blocks();
// Bytes of the blocks kept now (the sanitizer counts them as allocated).
std::size_t reused_block_bytes();
