// Checks the storage reuse of the fuzz programs (reused_blocks.h) as they use
// it, before any fuzzing: runs bracketed by the run budget, the table grown
// between them, the sanitizer's allocation hooks counting what reaches its
// allocator. Exits 1 with a line per failed check. Run by run_fuzz.sh.
#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/reused_blocks.h"
#include "fuzz/run_memory_budget.h"

namespace {

// Allocation as the program calls it; through pointers, as the compiler may
// leave out an allocation that it sees freed.
void* (*volatile run_malloc)(std::size_t) = std::malloc;
void* (*volatile run_calloc)(std::size_t, std::size_t) = std::calloc;
void (*volatile run_free)(void*) = std::free;

int failures = 0;

void expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "reused blocks: %s\n", what);
  ++failures;
}

// Allocations and frees that reach the sanitizer's allocator.
long real_mallocs = 0;
long real_frees = 0;
void count_malloc(const volatile void*, std::size_t) { ++real_mallocs; }
void count_free(const volatile void*) { ++real_frees; }

constexpr std::size_t budget = std::size_t(3) << 20;

// The blocks of a run, in storage allocated before it.
using RunBlocks = std::vector<void*>;

// One run as the harness makes it: the budget on, the program's storage
// created and used, the budget off and the storage released; true when the run
// took from the sanitizer's allocator as many blocks as it gave back (else
// libFuzzer runs the input again for a leak check).

template <class Body>
bool balanced_run(Body body) {
  RunBlocks storage;
  storage.reserve(1000);
  add_missed_blocks();
  real_mallocs = real_frees = 0;
  start_run_memory_budget(budget);
  body(storage);
  stop_run_memory_budget();
  for (void* p : storage) run_free(p);
  return real_mallocs == real_frees;
}

// The arrays of a run: `n` blocks of distinct sizes.
auto arrays(int n, int first_size) {
  return [=](RunBlocks& v) {
    for (int i = 0; i < n; ++i) {
      auto* p = static_cast<unsigned char*>(run_calloc(std::size_t(first_size + 8 * i), 1));
      std::memset(p, 0x5a, std::size_t(first_size + 8 * i));  // the run's values
      v.push_back(p);
    }
  };
}

void check_runs_balance_and_reuse() {
  expect(balanced_run(arrays(300, 12)), "a first run takes and frees unequal counts");
  expect(balanced_run(arrays(300, 12)), "a run from kept blocks takes and frees unequal counts");
  expect(real_mallocs == 0, "a run of the sizes of the run before is not served from kept blocks");
  // Partly other sizes: the new ones take the place of the old.
  expect(balanced_run(arrays(300, 20)), "a run of partly new sizes takes and frees unequal counts");
  expect(balanced_run(arrays(40, 1000)), "a run of fewer, larger blocks takes and frees unequal counts");
  expect(balanced_run(arrays(600, 4)), "a run of more blocks takes and frees unequal counts");
}

void check_contents_and_poison() {
  RunBlocks kept;
  kept.reserve(3);
  balanced_run([&](RunBlocks& v) {
    arrays(3, 40)(v);
    kept = v;
  });
  for (void* p : kept) expect(__asan_address_is_poisoned(p) != 0, "a kept block is not poisoned");
  add_missed_blocks();
  start_run_memory_budget(budget);
  auto* zeroed = static_cast<unsigned char*>(run_calloc(40, 1));
  auto* filled = static_cast<unsigned char*>(run_malloc(48));
  expect(zeroed == kept[0] && filled == kept[1], "the blocks kept are not the ones reused");
  bool all_zero = true;
  for (int i = 0; i < 40; ++i) all_zero = all_zero && zeroed[i] == 0;
  expect(all_zero, "a reused block from calloc is not all zero");
  bool all_be = true;
  for (int i = 0; i < 48; ++i) all_be = all_be && filled[i] == 0xbe;
  expect(all_be, "a reused block from malloc is not filled as the sanitizer fills a new one");
  // Released within a run, a block waits for the next one.
  run_free(zeroed);
  auto* again = static_cast<unsigned char*>(run_calloc(40, 1));
  expect(again != zeroed, "a block released in a run is reused in the same run");
  expect(__asan_address_is_poisoned(zeroed) != 0, "a block released in a run is not poisoned");
  stop_run_memory_budget();
  run_free(again);
  run_free(filled);
}

// Kept blocks count as the run's once it takes them, as newly allocated ones
// would: a run's outcome does not depend on what the table holds.
void check_budget_counts_reused_blocks() {
  constexpr int blocks = 100;
  constexpr std::size_t size = 30 << 10;  // 100 of them: just under the budget
  auto big_blocks = [](RunBlocks& v) {
    for (int i = 0; i < blocks; ++i) v.push_back(run_malloc(size));
  };
  balanced_run(big_blocks);
  add_missed_blocks();
  expect(reused_block_bytes() >= blocks * size, "blocks asked for in a run are not kept for the next");
  RunBlocks taken;
  taken.reserve(blocks);
  start_run_memory_budget(budget);
  big_blocks(taken);
  void* beyond = run_malloc(std::size_t(512) << 10);
  stop_run_memory_budget();
  expect(beyond == nullptr, "a run over its budget through reused blocks is given more");
  run_free(beyond);
  for (void* p : taken) run_free(p);
  // And the blocks kept for others do not count against a run.
  expect(reused_block_bytes() > budget / 2, "the blocks of the run before are not kept");
  start_run_memory_budget(budget);
  void* within = run_malloc(std::size_t(2) << 20);
  stop_run_memory_budget();
  expect(within != nullptr, "a run within its budget is refused for the blocks kept");
  run_free(within);
}

// The sanitizer's report when a child process does `fault` on a kept block.
std::string report_of(void (*fault)(unsigned char*)) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipe_ends[1], 2);
    // A block of 24 bytes kept, taken by a run, and released after it: kept again.
    balanced_run([](RunBlocks& v) { v.push_back(run_malloc(24)); });
    add_missed_blocks();
    start_run_memory_budget(budget);
    auto* p = static_cast<unsigned char*>(run_malloc(24));
    stop_run_memory_budget();
    run_free(p);
    if (__asan_address_is_poisoned(p) == 0) std::_Exit(3);
    fault(p);
    std::_Exit(0);
  }
  ::close(pipe_ends[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return text;
}

void check_faults_on_kept_blocks_are_reported() {
  const std::string double_free = report_of([](unsigned char* p) { run_free(p); });
  expect(double_free.find("attempting double-free") != std::string::npos, "freeing a kept block again is not reported");
  const std::string use = report_of([](unsigned char* p) {
    volatile unsigned char* v = p;
    v[3] = 1;
  });
  expect(use.find("use-after-poison") != std::string::npos, "writing to a kept block is not reported");
}

}  // namespace

int main() {
  __sanitizer_install_malloc_and_free_hooks(count_malloc, count_free);
  check_runs_balance_and_reuse();
  check_contents_and_poison();
  check_budget_counts_reused_blocks();
  check_faults_on_kept_blocks_are_reported();
  if (failures > 0) return 1;
  std::printf("reused blocks: every check holds\n");
  return 0;
}
