#pragma once
// The two steps of reading a field in the form that E13.6 output gives,
// " d.ddddddE+dd" or "-d.ddddddE-dd", the bulk of a contour file: recognising
// the form by position, and the exact conversion of a short decimal number.
// field_to_real takes them first; readers of long runs of such fields inline them.
#include <cstdint>
#include <cstring>

#include "state/element_types.h"

// 10^0 .. 10^10, each exactly a float (5^10 < 2^24).
inline constexpr float float_powers_of_ten[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                  1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Most fields hold few digits and a small exponent: below 2^24 the digits are
// a float exactly, and so is 10^n up to 10^10, so one float multiplication or
// division (correctly rounded) gives the nearest float with a single rounding.
// Returns false when the number is not of that kind.
inline bool short_real(std::uint64_t digits, std::int64_t power, bool negative, REAL& value) {
  if (digits >= (std::uint64_t(1) << 24) || power < -10 || power > 10) return false;
  const float magnitude = power >= 0 ? float(digits) * float_powers_of_ten[power]
                                     : float(digits) / float_powers_of_ten[-power];
  value = negative ? -magnitude : magnitude;
  return true;
}

// The number an E13.6 field stands for: digits times 10^power.
struct E13Number {
  std::uint64_t digits;  // the seven digits as one integer
  std::int64_t power;
  bool negative;
};

// Reads the 13 characters at f when they have the E13.6 form; returns false,
// storing nothing, for any other field.
inline bool e13_number(const char* f, E13Number& number) {
  if ((f[0] != ' ' && f[0] != '-') || f[2] != '.' || f[9] != 'E' || (f[10] != '+' && f[10] != '-')) return false;
  // Columns 2 to 9 as eight characters, first in the lowest byte, with the
  // point replaced by a 0: "d0dddddd" are eight decimal digits when the field is
  // well formed, and their value is the first digit times 10^7 plus the decimals.
  std::uint64_t chunk = 0;
  std::memcpy(&chunk, f + 1, 8);
  chunk = (chunk & ~std::uint64_t(0xff00)) | std::uint64_t(0x3000);
  // Every byte from '0' to '9': high nibble 3, and adding 6 keeps it 3.
  if (((chunk & 0xf0f0f0f0f0f0f0f0u) | (((chunk + 0x0606060606060606u) & 0xf0f0f0f0f0f0f0f0u) >> 4)) !=
      0x3333333333333333u)
    return false;
  const unsigned e1 = unsigned(f[11] - '0'), e2 = unsigned(f[12] - '0');
  if ((e1 > 9) | (e2 > 9)) return false;
  // The eight digits' value, two, four and eight digits at a time.
  std::uint64_t v = (chunk & 0x0f0f0f0f0f0f0f0fu) * 2561 >> 8;
  v = (v & 0x00ff00ff00ff00ffu) * 6553601 >> 16;
  v = (v & 0x0000ffff0000ffffu) * 42949672960001u >> 32;
  const std::uint64_t first = std::uint64_t(f[1] - '0');
  number.digits = (v & 0xffffffffu) - first * 9000000u;
  const std::int64_t exponent = std::int64_t(e1 * 10 + e2);
  number.power = (f[10] == '-' ? -exponent : exponent) - 6;
  number.negative = f[0] == '-';
  return true;
}

// The value of an E13.6 field, exactly as field_to_real gives it, when its
// number is short; returns false for a number that needs the general reading.
inline bool e13_short_value(const E13Number& n, REAL& value) {
  if (n.digits == 0) {
    value = n.negative ? -0.0f : 0.0f;
    return true;
  }
  return short_real(n.digits, n.power, n.negative, value);
}
