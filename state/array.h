#pragma once
// Model arrays: run-time extents, every index from 1, first index fastest.
// A view aliases a block of another array's storage and owns nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <type_traits>

#include "state/element_types.h"
#include "textio/failure.h"

// Clamps each factor at 0 and multiplies in 64 bits (extents that are products).
inline std::int64_t extent_product(std::int64_t a, std::int64_t b) {
  return (a < 1 ? 0 : a) * (b < 1 ? 0 : b);
}

// The byte size of one array must fit in 32 bits, as the model's own storage
// arithmetic requires; larger arrays are the size-overflow failure.
inline constexpr std::int64_t max_array_bytes = 0xFFFFFFFFLL;

// Element count of an array with these extents (each below 1 taken as 0) and
// elements of `element_size` bytes, or -1 when its byte size exceeds
// max_array_bytes. An array with an empty extent has 0 elements and always fits.
inline std::int64_t checked_element_count(std::initializer_list<std::int64_t> extents,
                                          std::int64_t element_size) {
  for (std::int64_t e : extents)
    if (e < 1) return 0;
  std::int64_t count = 1;
  for (std::int64_t e : extents) {
    if (count > max_array_bytes / element_size / e) return -1;
    count *= e;
  }
  return count;
}

template <class T>
struct is_text_type : std::false_type {};
template <int N>
struct is_text_type<Text<N>> : std::true_type {};

// What every array, whatever its element type, says about itself.
class ArrayBase {
 public:
  constexpr ArrayBase(const char* name, const char* type_name, const char* extents_text)
      : name_(name), type_name_(type_name), extents_text_(extents_text) {}
  ArrayBase(const ArrayBase&) = delete;
  ArrayBase& operator=(const ArrayBase&) = delete;

  const char* name() const { return name_; }
  const char* type_name() const { return type_name_; }        // "REAL", "TEXT<8>", ...
  const char* extents_text() const { return extents_text_; }  // as declared, e.g. "layer_count, segment_count"
  bool exists() const { return exists_; }
  bool is_view() const { return is_view_; }
  int rank() const { return rank_; }
  std::int64_t extent(int d) const { return ext_[d - 1]; }  // d from 1
  std::int64_t size() const { return size_; }

 protected:
  const char* name_;
  const char* type_name_;
  const char* extents_text_;
  bool exists_ = false;
  bool is_view_ = false;
  int rank_ = 0;
  std::int64_t ext_[4] = {0, 0, 0, 0};
  std::int64_t size_ = 0;

  [[noreturn]] void index_fault(int d, std::int64_t index) const;
  [[noreturn]] void rank_fault(int wanted) const;
  [[noreturn]] void view_fault(const char* view, std::int64_t offset, std::int64_t count) const;
};

// Storage of the arrays that have no elements: never read or written, but a
// valid address, so that empty arrays can be handed to memory routines.
alignas(16) inline unsigned char empty_array_storage[16];

template <class T>
class Array : public ArrayBase {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                "model array elements are plain values");

 public:
  constexpr Array(const char* name, const char* type_name, const char* extents_text = "")
      : ArrayBase(name, type_name, extents_text) {}

  // Creates the array at these extents (each below 1 taken as 0), every element
  // zero, false or blank. Byte size beyond 32 bits is failure 179, lack of memory 41,
  // an array that already exists 151.
  void create(std::initializer_list<std::int64_t> extents) {
    if (exists_) report_failure(failure_already_allocated);
    const std::int64_t count = checked_element_count(extents, std::int64_t(sizeof(T)));
    if (count < 0) report_failure(failure_size_overflow);
    T* p = reinterpret_cast<T*>(empty_array_storage);
    if (count > 0) {
      p = static_cast<T*>(allocate_elements(std::size_t(count)));
      if (p == nullptr) report_failure(failure_memory);
      owned_.reset(p);
    }
    int r = 0;
    for (std::int64_t e : extents) ext_[r++] = e < 1 ? 0 : e;
    for (int d = r; d < 4; ++d) ext_[d] = 0;
    data_ = p;
    rank_ = r;
    size_ = count;
    exists_ = true;
    is_view_ = false;
  }

  // Frees the storage; freeing an array that does not exist is failure 153.
  void free() {
    if (!exists_) report_failure(failure_not_allocated);
    release();
  }

  // Forgets the storage or the view, if any; no failure either way. Lets a test
  // build the model state afresh.
  void release() {
    // One that does not exist holds nothing (create and the views set every
    // field together); the model state has about a thousand arrays to release.
    if (!exists_) return;
    owned_.reset();
    data_ = nullptr;
    exists_ = false;
    is_view_ = false;
    size_ = 0;
    rank_ = 0;
    for (std::int64_t& e : ext_) e = 0;
  }

  // --- views (the base must exist and keep its storage) ---
  // plane n of a 3-D array: (k, i) -> base(k, i, n)
  void view_plane(Array& base, std::int64_t n) {
    set_view(base, 3, 2, base.ext_[0], base.ext_[1], 0, (n - 1) * base.ext_[0] * base.ext_[1]);
  }
  // section f..l of the last index of a 3-D array: (k, i, j) -> base(k, i, f + j - 1);
  // an empty section (l < f) has no elements
  void view_section(Array& base, std::int64_t f, std::int64_t l) {
    const std::int64_t n = l - f + 1 < 0 ? 0 : l - f + 1;
    set_view(base, 3, 3, base.ext_[0], base.ext_[1], n, (f - 1) * base.ext_[0] * base.ext_[1]);
  }
  // plane m of the fourth index of a 4-D array: (k, i, g) -> base(k, i, g, m)
  void view_plane4(Array& base, std::int64_t m) {
    set_view(base, 4, 3, base.ext_[0], base.ext_[1], base.ext_[2],
             (m - 1) * base.ext_[0] * base.ext_[1] * base.ext_[2]);
  }
  // column m of a 2-D array: (w) -> base(w, m)
  void view_column(Array& base, std::int64_t m) {
    set_view(base, 2, 1, base.ext_[0], 0, 0, (m - 1) * base.ext_[0]);
  }
  // --- element access, every index from 1 ---
  T& operator()(std::int64_t i) const {
    check(1, i, 0);
    return data_[i - 1];
  }
  T& operator()(std::int64_t i, std::int64_t j) const {
    check(2, i, j);
    return data_[(i - 1) + ext_[0] * (j - 1)];
  }
  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k) const {
    check(3, i, j, k);
    return data_[(i - 1) + ext_[0] * ((j - 1) + ext_[1] * (k - 1))];
  }
  T& operator()(std::int64_t i, std::int64_t j, std::int64_t k, std::int64_t l) const {
    check(4, i, j, k, l);
    return data_[(i - 1) + ext_[0] * ((j - 1) + ext_[1] * ((k - 1) + ext_[2] * (l - 1)))];
  }

  // Storage in element order (first index fastest); size() elements.
  T* data() const { return data_; }
  T* begin() const { return data_; }
  T* end() const { return data_ + size_; }
  // A value whose bytes are all zero (the start value of most arrays) is one
  // block clear, not a loop that instrumented builds check element by element.
  void fill(const T& v) const {
    if constexpr (std::is_trivially_copyable_v<T>) {
      unsigned char bytes[sizeof(T)];
      std::memcpy(bytes, &v, sizeof(T));
      bool zero = true;
      for (unsigned char b : bytes) zero = zero && b == 0;
      if (zero) {
        if (size_ > 0) std::memset(static_cast<void*>(data_), 0, std::size_t(size_) * sizeof(T));
        return;
      }
    }
    std::fill(data_, data_ + size_, v);
  }

 private:
  struct FreeStorage {
    void operator()(T* p) const { std::free(p); }
  };
  std::unique_ptr<T, FreeStorage> owned_;
  T* data_ = nullptr;

  // Zeroed storage serves numbers and truth values (false is all bits 0);
  // texts start as blanks.
  static void* allocate_elements(std::size_t count) {
    if constexpr (is_text_type<T>::value) {
      void* p = std::malloc(count * sizeof(T));
      if (p != nullptr) std::memset(p, ' ', count * sizeof(T));
      return p;
    } else {
      return std::calloc(count, sizeof(T));
    }
  }

  void set_view(Array& base, int base_rank, int r, std::int64_t e0, std::int64_t e1,
                std::int64_t e2, std::int64_t offset) {
    std::int64_t n = 1;
    const std::int64_t e[3] = {e0, e1, e2};
    for (int d = 0; d < r; ++d) n *= e[d];
    // The base must exist with the rank the view expects, and a view with
    // elements must lie wholly inside it.
    if (!base.exists_ || base.is_view_ || base.rank_ != base_rank ||
        (n > 0 && (offset < 0 || offset + n > base.size_)))
      base.view_fault(name_, offset, n);
    release();
    rank_ = r;
    for (int d = 0; d < r; ++d) ext_[d] = e[d];
    size_ = n;
    data_ = n == 0 ? base.data_ : base.data_ + offset;
    exists_ = true;
    is_view_ = true;
  }

#ifdef MODEL_CHECK_INDEX
  void check(int r, std::int64_t i, std::int64_t j, std::int64_t k = 1, std::int64_t l = 1) const {
    if (r != rank_) rank_fault(r);
    const std::int64_t idx[4] = {i, j, k, l};
    for (int d = 0; d < r; ++d)
      if (idx[d] < 1 || idx[d] > ext_[d]) index_fault(d + 1, idx[d]);
  }
#else
  void check(int, std::int64_t, std::int64_t, std::int64_t = 1, std::int64_t = 1) const {}
#endif
};
