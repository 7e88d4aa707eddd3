// Built without coverage instrumentation: allocation is no coverage of the program.
#include "fuzz/run_memory_budget.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fuzz/reused_blocks.h"

extern "C" {
void* __real_malloc(std::size_t size);
void* __real_calloc(std::size_t count, std::size_t size);
void* __real_realloc(void* p, std::size_t size);
// Present under AddressSanitizer: bytes the program holds now.
__attribute__((weak)) std::size_t __sanitizer_get_current_allocated_bytes();
}

namespace {

bool budget_on = false;
std::size_t allowed_total = 0;

// Small allocations cannot reach gigabytes within one input; only large ones
// pay for reading the allocator's totals. The reused blocks are the small ones.
constexpr std::size_t smallest_checked = largest_reused_block + 1;

bool over_budget(std::size_t size) {
  if (!budget_on || size < smallest_checked || __sanitizer_get_current_allocated_bytes == nullptr) return false;
  const std::size_t now = __sanitizer_get_current_allocated_bytes() - reused_block_bytes();
  return size > allowed_total || now > allowed_total - size;
}

void* allocate_or_handle(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  for (;;) {
    void* p = nullptr;
    if (!over_budget(size)) {
      if (alignment <= alignof(std::max_align_t)) {
        p = __real_malloc(size);
      } else if (::posix_memalign(&p, alignment, size) != 0) {
        p = nullptr;
      }
    }
    if (p != nullptr) return p;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

void start_run_memory_budget(std::size_t bytes) {
  start_reuse_run();
  const std::size_t now = __sanitizer_get_current_allocated_bytes != nullptr
                              ? __sanitizer_get_current_allocated_bytes() - reused_block_bytes()
                              : 0;
  allowed_total = now + bytes;
  budget_on = true;
}

void stop_run_memory_budget() { budget_on = false; }

extern "C" {
// A reused block is left as the sanitizer's malloc leaves a new one: its first
// 4096 bytes 0xbe (its malloc_fill_byte and max_malloc_fill_size).
void* __wrap_malloc(std::size_t size) {
  if (void* p = take_reused_block(size)) return std::memset(p, 0xbe, size < 4096 ? size : 4096);
  return over_budget(size) ? nullptr : __real_malloc(size);
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  if (count != 0 && size > SIZE_MAX / count) return __real_calloc(count, size);  // fails as it must
  if (void* p = take_reused_block(count * size)) return std::memset(p, 0, count * size);
  return over_budget(count * size) ? nullptr : __real_calloc(count, size);
}
void __wrap_free(void* p) { release_block(p); }
void* __wrap_realloc(void* p, std::size_t size) { return over_budget(size) ? nullptr : __real_realloc(p, size); }
}

// Throwing operator new: the nothrow forms and every operator delete stay the
// sanitizer's.
void* operator new(std::size_t size) { return allocate_or_handle(size, 0); }
void* operator new[](std::size_t size) { return allocate_or_handle(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_handle(size, std::size_t(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_handle(size, std::size_t(alignment));
}
