#pragma once
// A table indexed from 1 that grows as entries are written: the per-zone time
// stamps, the model series and the observations hold as many entries as the
// run produces. Entries not yet written read as zero.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

template <class T>
class GrowingTable {
 public:
  // Entry i (from 1) for writing; the table grows to hold it, new entries zero.
  T& operator()(std::int64_t i) {
    if (i < 1) index_fault(i);
    if (i > std::int64_t(entries_.size())) grow_to(i);
    return entries_[std::size_t(i - 1)];
  }
  // Entry i as it stands; an entry never reached reads as zero.
  T value(std::int64_t i) const {
    if (i < 1) index_fault(i);
    return i > std::int64_t(entries_.size()) ? T{} : entries_[std::size_t(i - 1)];
  }
  // Number of entries reached so far (the highest index written).
  std::int64_t size() const { return std::int64_t(entries_.size()); }
  // Back to the state at the start of a run: no entries.
  void clear() { entries_.clear(); }

 private:
  std::vector<T> entries_;

  void grow_to(std::int64_t i) {
    // Doubling keeps a long run of records at one copy per entry on average.
    std::size_t capacity = entries_.capacity() < 64 ? 64 : entries_.capacity();
    while (capacity < std::size_t(i)) capacity *= 2;
    entries_.reserve(capacity);
    entries_.resize(std::size_t(i), T{});
  }
  // Indices come from the record loop, never from a file: a bad one is a program fault.
  [[noreturn]] static void index_fault(std::int64_t i) {
    std::fprintf(stderr, "index %lld outside a growing table\n", static_cast<long long>(i));
    std::abort();
  }
};
