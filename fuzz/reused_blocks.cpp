// Built without coverage instrumentation: allocation is no coverage of the program.
#include "fuzz/reused_blocks.h"

#include <sanitizer/allocator_interface.h>
#include <sanitizer/asan_interface.h>

#include <malloc.h>

#include <atomic>
#include <cstdint>

extern "C" {
void* __real_malloc(std::size_t size);
void __real_free(void* p);
}

namespace {

// Limits of the table: some eight runs' worth of a large case's arrays.
constexpr int block_capacity = 4096;
constexpr std::size_t kept_bytes_limit = std::size_t(16) << 20;
// Sizes: a power of 2 well above the distinct sizes of the kept blocks.
constexpr int bucket_bits = 14;
constexpr int bucket_count = 1 << bucket_bits;
static_assert(bucket_count >= 4 * block_capacity);
// Sizes of blocks freed for want of room in the table, for add_missed_blocks.
constexpr int missed_capacity = 1024;

struct Block {
  void* p;
  std::size_t size;
  std::uint32_t run;  // the run in which it was released
  int next;           // the next block of its size, or of the unused entries; -1: none
  bool kept;
};
Block blocks[block_capacity];
int blocks_made = 0;  // entries of `blocks` ever used
int unused_entry = -1;

struct Bucket {
  std::size_t size;  // 0: never used
  int head;          // the last block kept of this size; -1: none
};
Bucket buckets[bucket_count];
int sizes_used = 0;

std::size_t kept_bytes = 0;
int kept_blocks = 0;
std::uint32_t current_run = 1;
int kept_this_run = 0;  // kept blocks released in the current run
// Blocks taken and not released yet: the first releases return them.
int taken_blocks = 0;
int clock_hand = 0;  // where the search for a block to give up goes on

std::size_t missed[missed_capacity];
int missed_count = 0;

std::atomic_flag table_lock = ATOMIC_FLAG_INIT;
struct TableLock {
  TableLock() {
    while (table_lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~TableLock() { table_lock.clear(std::memory_order_release); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
};

// The bucket of a size; with `add`, made when missing and there is room.
Bucket* bucket_of(std::size_t size, bool add) {
  const std::size_t first = std::size_t((std::uint64_t(size) * 0x9E3779B97F4A7C15ull) >> (64 - bucket_bits));
  for (std::size_t probe = 0; probe < std::size_t(bucket_count); ++probe) {
    Bucket& b = buckets[(first + probe) & (bucket_count - 1)];
    if (b.size == size) return &b;
    if (b.size != 0) continue;
    if (!add || sizes_used * 4 >= bucket_count * 3) return nullptr;
    ++sizes_used;
    b = {size, -1};
    return &b;
  }
  return nullptr;
}

// Forgets every size without a kept block, so that the table of sizes does not
// fill with sizes of past runs.
void drop_empty_sizes() {
  for (Bucket& b : buckets) b = {0, -1};
  sizes_used = 0;
  for (int i = 0; i < blocks_made; ++i) blocks[i].next = -1;
  for (int i = blocks_made - 1; i >= 0; --i) {
    if (!blocks[i].kept) continue;
    Bucket* b = bucket_of(blocks[i].size, true);
    blocks[i].next = b->head;
    b->head = i;
  }
  unused_entry = -1;
  for (int i = blocks_made - 1; i >= 0; --i) {
    if (blocks[i].kept) continue;
    blocks[i].next = unused_entry;
    unused_entry = i;
  }
}

// Puts a block in the table, poisoned; false when the table is full.
bool store(void* p, std::size_t size, std::uint32_t run) {
  if (kept_blocks == block_capacity || kept_bytes + size > kept_bytes_limit) return false;
  Bucket* b = bucket_of(size, true);
  if (b == nullptr) {
    drop_empty_sizes();
    b = bucket_of(size, true);
    if (b == nullptr) return false;
  }
  int i = unused_entry;
  if (i >= 0) {
    unused_entry = blocks[i].next;
  } else {
    i = blocks_made++;
  }
  blocks[i] = {p, size, run, b->head, true};
  if (run == current_run) ++kept_this_run;
  b->head = i;
  kept_bytes += size;
  ++kept_blocks;
  __asan_poison_memory_region(p, size);
  return true;
}

// Takes entry *link (of its bucket's chain) out of the table, unpoisoned.
void* unlink(int* link) {
  const int i = *link;
  Block& k = blocks[i];
  *link = k.next;
  k.kept = false;
  if (k.run == current_run) --kept_this_run;
  k.next = unused_entry;
  unused_entry = i;
  kept_bytes -= k.size;
  --kept_blocks;
  __asan_unpoison_memory_region(k.p, k.size);
  return k.p;
}

int* link_to(Bucket& b, int i) {
  int* link = &b.head;
  while (*link != i) link = &blocks[*link].next;
  return link;
}

// Frees a block kept from before the current run to make room; false when there is none.
bool give_up_one() {
  if (kept_blocks == kept_this_run) return false;
  for (int n = 0; n < blocks_made; ++n) {
    const int i = clock_hand;
    clock_hand = clock_hand + 1 < blocks_made ? clock_hand + 1 : 0;
    if (!blocks[i].kept || blocks[i].run == current_run) continue;
    __real_free(unlink(link_to(*bucket_of(blocks[i].size, false), i)));
    return true;
  }
  return false;
}

void remember_missed(std::size_t size) {
  if (missed_count < missed_capacity) missed[missed_count++] = size;
}

}  // namespace

void* take_reused_block(std::size_t size) {
  if (size == 0 || size > largest_reused_block) return nullptr;
  TableLock lock;
  Bucket* b = kept_blocks > 0 ? bucket_of(size, false) : nullptr;
  if (b != nullptr) {
    for (int* link = &b->head; *link >= 0; link = &blocks[*link].next) {
      if (blocks[*link].run == current_run) continue;
      ++taken_blocks;
      return unlink(link);
    }
  }
  return nullptr;
}

void release_block(void* p) {
  if (p == nullptr) return;
  // 0 for a block that is not live (freed already, or never allocated: the
  // sanitizer's free reports it) as the fuzz programs' sanitizer options leave
  // malloc_usable_size (one look-up, where ownership and then size are two).
  const std::size_t size = malloc_usable_size(p);
  if (size == 0 || size > largest_reused_block) return __real_free(p);
  TableLock lock;
  if (__asan_address_is_poisoned(p)) {
    Bucket* b = bucket_of(size, false);
    for (int* link = b != nullptr ? &b->head : nullptr; link != nullptr && *link >= 0;
         link = &blocks[*link].next) {
      if (blocks[*link].p != p) continue;
      // A kept block freed again: free it twice for the sanitizer's report of a double free.
      unlink(link);
      __real_free(p);
      __real_free(p);
      return;
    }
  }
  if (taken_blocks > 0) {
    if (store(p, size, current_run)) {
      --taken_blocks;
      return;
    }
  } else if (give_up_one() && store(p, size, current_run)) {
    return;
  }
  __real_free(p);
  remember_missed(size);
}

void start_reuse_run() {
  TableLock lock;
  ++current_run;
  kept_this_run = 0;
}

void add_missed_blocks() {
  TableLock lock;
  for (int m = 0; m < missed_count; ++m) {
    void* p = __real_malloc(missed[m]);
    if (p == nullptr) break;
    // Released before the current run: the next run may take it.
    if (!store(p, missed[m], current_run - 1)) {
      __real_free(p);
      break;
    }
  }
  missed_count = 0;
}

std::size_t reused_block_bytes() { return kept_bytes; }
