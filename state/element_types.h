#pragma once
// The four element types of the model state.
#include <cstdint>

#include "textio/fixed_text.h"

using REAL = float;
using INTEGER = std::int32_t;

// A 4-byte truth value: true is stored as -1, false as 0, and a stored value
// counts as true when its lowest bit is set (free-form input may store any integer).
struct LOGICAL {
  std::int32_t bits = 0;
  LOGICAL() = default;
  LOGICAL(bool b) : bits(b ? -1 : 0) {}  // NOLINT: a comparison result stores as a truth value
  static LOGICAL from_bits(std::int32_t v) { LOGICAL l; l.bits = v; return l; }
  operator bool() const { return (bits & 1) != 0; }  // NOLINT
};

template <int N>
using TEXT = Text<N>;
