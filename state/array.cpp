#include "state/array.h"

#include <cstdio>
#include <cstdlib>

// An index outside an array is a fault of the program, never of the input:
// every value read from a file is checked before it is used as an index.
void ArrayBase::index_fault(int d, std::int64_t index) const {
  std::fprintf(stderr, "index %lld of dimension %d outside array %s (extent %lld)\n",
               static_cast<long long>(index), d, name_, static_cast<long long>(ext_[d - 1]));
  std::abort();
}

void ArrayBase::rank_fault(int wanted) const {
  std::fprintf(stderr, "array %s of rank %d indexed with %d indices\n", name_, rank_, wanted);
  std::abort();
}

void ArrayBase::view_fault(const char* view, std::int64_t offset, std::int64_t count) const {
  std::fprintf(stderr, "view %s (%lld elements from element %lld) does not fit array %s of rank %d and %lld elements%s\n",
               view, static_cast<long long>(count), static_cast<long long>(offset + 1), name_, rank_,
               static_cast<long long>(size_), exists_ ? "" : " (not created)");
  std::abort();
}
