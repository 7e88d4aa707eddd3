// Built without coverage instrumentation: a file that refers to the counter
// section's bounds must not add counters of its own to it.
#include "fuzz/shared_coverage.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" {
// Bounds of the counter section and of the PC table that follows it, defined
// by the linker.
__attribute__((weak)) extern std::uint8_t __start___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_cntrs[];
__attribute__((weak)) extern std::uint8_t __start___sancov_pcs[];
__attribute__((weak)) extern std::uint8_t __stop___sancov_pcs[];
}

bool share_coverage_counters() {
  const auto begin = reinterpret_cast<std::uintptr_t>(__start___sancov_cntrs);
  const auto end = reinterpret_cast<std::uintptr_t>(__stop___sancov_cntrs);
  const auto pcs_begin = reinterpret_cast<std::uintptr_t>(__start___sancov_pcs);
  const auto pcs_end = reinterpret_cast<std::uintptr_t>(__stop___sancov_pcs);
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  if (begin == 0 || end <= begin || begin % page != 0) return false;
  // The last page is shared whole: past the counters it may only hold the PC
  // table, which nothing writes once the program runs.
  const std::uintptr_t shared_end = (end + page - 1) / page * page;
  if (shared_end > end && !(pcs_begin >= end && pcs_begin - end < 16 && pcs_end >= shared_end)) return false;

  const std::size_t size = shared_end - begin;
  void* const at = reinterpret_cast<void*>(begin);
  std::vector<std::uint8_t> kept(size);
  std::memcpy(kept.data(), at, size);
  if (::mmap(at, size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED)
    return false;  // nothing was replaced
  std::memcpy(at, kept.data(), size);
  return true;
}
