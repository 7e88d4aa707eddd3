#pragma once
// The storage one in-process run may take. Past the budget an allocation fails
// as it would on a machine without the memory: the model arrays (malloc and
// calloc) come back null, which the program reports as failure 41, and
// operator new calls the new handler or throws std::bad_alloc (the sanitizer's
// own operator new would abort instead). So an input whose dimension cards ask
// for gigabytes is an ordinary failure, while the fuzzer's limits on the whole
// process (-rss_limit_mb, -malloc_limit_mb and the leak check) still catch
// storage that the runs leave behind. The fuzz programs are linked with
// --wrap=malloc,--wrap=calloc,--wrap=realloc for it (and --wrap=free for the
// reuse of released blocks, reused_blocks.h, whose runs the budget starts).
#include <cstddef>

// From now on, at most `bytes` more than what is allocated now.
void start_run_memory_budget(std::size_t bytes);
void stop_run_memory_budget();
