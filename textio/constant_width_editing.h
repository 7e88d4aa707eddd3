#pragma once
// Editing for the three descriptors of the plot file's point lines, F8.1, F8.2
// and G10.3, at their constant widths: the same characters as edit_fixed and
// edit_general, with the same exact rounding of the stored value (to the
// nearest, half way to the even digit). The values a point line holds (a
// distance, an elevation, temperatures and concentrations of a few digits,
// the empty-cell value) are edited here with integer arithmetic on the float's
// bits and the digits written in place; NaN, infinities, zeros in G form,
// subnormals, values too wide for their field and values that G writes in E
// form go to the general editors.
#include <bit>
#include <cstdint>
#include <cstring>

#include "textio/output_editing.h"

namespace constant_width_detail {

// round(m * 10^decimals / 2^down) for the 24-bit significand m of a normal
// float and 1 <= down, to the nearest and half way to the even integer.
inline std::uint64_t round_down_scaled(std::uint64_t scaled, int down) {
  if (down >= 63) return 0;  // scaled < 2^44: far below one half
  const std::uint64_t q = scaled >> down;
  const std::uint64_t rest = scaled & ((std::uint64_t(1) << down) - 1);
  const std::uint64_t half = std::uint64_t(1) << (down - 1);
  return q + ((rest > half) | ((rest == half) & (q & 1)));
}

// The significand of a normal float with its leading bit, and the power of two
// that it is multiplied by, negated: x = m / 2^down.
struct Significand {
  std::uint64_t m;
  int down;
};
inline Significand significand_of(std::uint32_t bits) {
  return {std::uint64_t((bits & 0x7fffff) | 0x800000), 150 - int((bits >> 23) & 0xff)};
}

// Writes the decimal digits of v (v < 10^n, n >= 1) in the n characters that
// end at `end`, with leading zeros.
inline void write_digits(char* end, std::uint32_t v, int n) {
  for (; n >= 2; n -= 2) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    end -= 2;
    end[0] = char('0' + pair / 10);
    end[1] = char('0' + pair % 10);
  }
  if (n == 1) end[-1] = char('0' + v % 10);
}

// Number of decimal digits of v, at least 1.
inline int digit_count(std::uint32_t v) {
  int n = 1;
  while (v >= 10) {
    v /= 10;
    ++n;
  }
  return n;
}

}  // namespace constant_width_detail

// F8.d for d = 1 or 2.
template <int decimals>
inline void edit_fixed_width_8(char* field, float value) {
  static_assert(decimals == 1 || decimals == 2, "F8.1 and F8.2 only");
  using namespace constant_width_detail;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xff;
  // Normal values below 2^23 (from there on the field overflows anyway) and zeros.
  if ((biased == 0 && (bits & 0x7fffff) != 0) || biased >= 150) {
    edit_fixed(field, 8, decimals, value);
    return;
  }
  std::uint64_t q = 0;
  if (biased != 0) {
    const Significand s = significand_of(bits);
    q = round_down_scaled(s.m * (decimals == 1 ? 10 : 100), s.down);
  }
  const bool negative = (bits >> 31) != 0 && q != 0;
  constexpr std::uint64_t scale = decimals == 1 ? 10 : 100;
  // A leading 0 always has a column: the longest such field is -0.dd in 5.
  const std::uint64_t whole = q / scale;
  const int whole_digits = whole == 0 ? 1 : digit_count(std::uint32_t(whole));
  if (whole_digits + decimals + 1 + (negative ? 1 : 0) > 8) {
    std::memset(field, '*', 8);
    return;
  }
  std::memcpy(field, "        ", 8);
  char* const end = field + 8;
  write_digits(end, std::uint32_t(q - whole * scale), decimals);
  end[-decimals - 1] = '.';
  char* const whole_end = end - decimals - 1;
  write_digits(whole_end, std::uint32_t(whole), whole_digits);
  if (negative) whole_end[-whole_digits - 1] = '-';
}

inline void edit_f8_1(char* field, float value) { edit_fixed_width_8<1>(field, value); }
inline void edit_f8_2(char* field, float value) { edit_fixed_width_8<2>(field, value); }

// G10.3: for values whose three significant digits lie from 0.100 to 999, the
// F6.(3-k) form and four blanks. Each column is chosen without a branch: the
// number of digits before the point changes from value to value.
inline void edit_g10_3(char* field, float value) {
  using namespace constant_width_detail;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const float ax = std::bit_cast<float>(bits & 0x7fffffffu);
  // 0.1f is the least float not below 0.1; NaN fails both comparisons.
  if (!(ax >= 0.1f && ax < 1000.0f)) {
    edit_general(field, 10, 3, value);
    return;
  }
  // k digits before the point: 10^(k-1) <= ax < 10^k, and k = 0 below 1.
  int k = int(ax >= 1.0f) + int(ax >= 10.0f) + int(ax >= 100.0f);
  const Significand s = significand_of(bits);
  constexpr std::uint64_t ten_to[4] = {1, 10, 100, 1000};
  std::uint64_t q = round_down_scaled(s.m * ten_to[3 - k], s.down);
  if (q == 1000) {
    // Rounding carried into a fourth digit: ax * 10^(3-k) lies from 999.5 to
    // below 1000, so ax * 10^(2-k) lies from 99.95 to below 100 and rounds to 100.
    if (++k == 4) {
      edit_general(field, 10, 3, value);
      return;
    }
    q = 100;
  }
  // F6.(3-k) of the three digits, the sign before them (the value never rounds
  // to zero here), and a 0 before a point that leads:
  //   k = 0: s0.ddd   k = 1:  sd.dd   k = 2:  sdd.d   k = 3:  sddd.
  const std::uint32_t v = std::uint32_t(q);
  const char d0 = char('0' + v / 100), d1 = char('0' + v / 10 % 10), d2 = char('0' + v % 10);
  const char sign = (bits >> 31) != 0 ? '-' : ' ';
  field[0] = k == 0 ? sign : ' ';
  field[1] = k == 0 ? '0' : sign;
  field[2] = k == 0 ? '.' : d0;
  field[3] = k == 0 ? d0 : k == 1 ? '.' : d1;
  field[4] = k <= 1 ? d1 : k == 2 ? '.' : d2;
  field[5] = k == 3 ? '.' : d2;
  std::memcpy(field + 6, "    ", 4);
}
