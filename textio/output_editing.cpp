#include "textio/output_editing.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

using u128 = unsigned __int128;
constexpr u128 u128_max = ~u128(0);

constexpr int max_power = 55;  // 5^55 < 2^128

struct PowerTables {
  u128 five[max_power + 1];
  u128 ten[39];  // 10^38 < 2^128
  float at_least[39];  // a float not below 10^(i-1) and not above 10^i
  constexpr PowerTables() : five(), ten(), at_least() {
    five[0] = 1;
    for (int i = 1; i <= max_power; ++i) five[i] = five[i - 1] * 5;
    ten[0] = 1;
    for (int i = 1; i <= 38; ++i) ten[i] = ten[i - 1] * 10;
    double p = 1.0;
    for (int i = 0; i <= 38; ++i) {
      at_least[i] = float(p);
      p *= 10.0;
    }
  }
};
constexpr PowerTables powers;

void fill(char* field, int width, char c) { std::memset(field, c, std::size_t(width)); }

// round(ax * 10^scale), to the nearest integer and half way to the even one,
// computed exactly: ax is m * 2^e, and 10^scale is 5^scale * 2^scale, so the
// quotient is an integer numerator over 5^-scale and a power of two. Returns
// false when the numbers do not fit 128 bits.
bool round_scaled(float ax, int scale, u128& q) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(ax);
  const int biased = int((bits >> 23) & 0xff);
  std::uint32_t m = bits & 0x7fffff;
  int e = -149;
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  if (m == 0) {
    q = 0;
    return true;
  }
  const int trailing = std::countr_zero(m);
  m >>= trailing;
  e += trailing;
  if (scale > max_power || scale < -max_power) return false;

  u128 num = m;
  u128 den = 1;
  if (scale >= 0) {
    if (num > u128_max / powers.five[scale]) return false;
    num *= powers.five[scale];
  } else {
    den = powers.five[-scale];
  }
  const int twos = e + scale;
  int down = 0;  // further division by 2^down
  if (twos >= 0) {
    if (twos > 127 || num > (u128_max >> twos)) return false;
    num <<= twos;
  } else {
    down = -twos;
  }

  if (den == 1) {
    if (down == 0) {
      q = num;
    } else if (down >= 128) {
      // num < 2^128: at most just above half of 2^128, and 2^127 itself is a tie to 0.
      q = (down == 128 && num > (u128(1) << 127)) ? 1 : 0;
    } else {
      q = num >> down;
      const u128 rest = num & ((u128(1) << down) - 1);
      const u128 half = u128(1) << (down - 1);
      if (rest > half || (rest == half && (q & 1))) ++q;
    }
    return true;
  }
  if (down > 0) {
    if (down > 127 || den > (u128_max >> down)) return false;
    den <<= down;
  }
  q = num / den;
  const u128 rest = num % den;
  const u128 other = den - rest;
  if (rest > other || (rest == other && (q & 1))) ++q;
  return true;
}

constexpr std::uint64_t ten_to[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};
constexpr float ten_to_float[10] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f};

// round_scaled for the common case in 64 bits: 0 <= scale <= 9 and a product
// below 2^63. The same exact rounding (to the nearest, half way to the even
// one); returns false when the case does not apply.
bool round_scaled_small(float ax, int scale, std::uint64_t& q) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(ax);
  const int biased = int((bits >> 23) & 0xff);
  std::uint64_t m = bits & 0x7fffff;
  int e = -149;
  if (biased != 0) {
    m |= 0x800000;
    e = biased - 150;
  }
  if (scale < 0 || scale > 9) return false;
  const std::uint64_t p = m * ten_to[scale];  // below 2^24 * 10^9 < 2^54
  if (e >= 0) {
    if (e > 9) return false;
    q = p << e;
    return true;
  }
  const int down = -e;
  if (down >= 64) {
    q = 0;  // p / 2^64 is far below one half
    return true;
  }
  q = p >> down;
  const std::uint64_t rest = p & ((std::uint64_t(1) << down) - 1);
  const std::uint64_t half = std::uint64_t(1) << (down - 1);
  if (rest > half || (rest == half && (q & 1))) ++q;
  return true;
}

// "00" .. "99", two digits at a time.
constexpr struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text() {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = char('0' + i / 10);
      text[2 * i + 1] = char('0' + i % 10);
    }
  }
} digit_pairs;

// The decimal digits of q, most significant first; none for 0.
int to_digits(std::uint64_t q, char* out) {
  char buffer[20];
  char* p = buffer + sizeof buffer;
  while (q > 0xffffffffu) {
    *--p = char('0' + int(q % 10));
    q /= 10;
  }
  // The rest fits 32 bits, whose division is cheaper; two digits a step.
  std::uint32_t v = std::uint32_t(q);
  while (v >= 100) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    p -= 2;
    p[0] = digit_pairs.text[2 * pair];
    p[1] = digit_pairs.text[2 * pair + 1];
  }
  if (v >= 10) {
    p -= 2;
    p[0] = digit_pairs.text[2 * v];
    p[1] = digit_pairs.text[2 * v + 1];
  } else if (v > 0) {
    *--p = char('0' + v);
  }
  const int n = int(buffer + sizeof buffer - p);
  for (int i = 0; i < n; ++i) out[i] = p[i];
  return n;
}

// The decimal digits of q, most significant first; none for 0.
int to_digits(u128 q, char* out) {
  char reversed[40];
  int n = 0;
  while (q > u128(UINT64_MAX)) {
    reversed[n++] = char('0' + int(q % 10));
    q /= 10;
  }
  std::uint64_t v = std::uint64_t(q);
  while (v != 0) {
    reversed[n++] = char('0' + int(v % 10));
    v /= 10;
  }
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// NaN and infinities, left-aligned after one blank. Returns false for a number.
bool edit_special(char* field, int width, float x) {
  if (std::isnan(x)) {
    if (width < 4) {
      fill(field, width, '*');
      return true;
    }
    fill(field, width, ' ');
    std::memcpy(field + 1, "NaN", 3);
    return true;
  }
  if (std::isinf(x)) {
    const bool negative = x < 0;
    const int need = 1 + (negative ? 1 : 0) + 8;
    if (width < need) {
      fill(field, width, '*');
      return true;
    }
    fill(field, width, ' ');
    char* p = field + 1;
    if (negative) *p++ = '-';
    std::memcpy(p, "Infinity", 8);
    return true;
  }
  return false;
}

// A fixed-point field from the rounded scaled integer in `digits` (n digits, no
// leading zero, none for zero) of which the last d are decimals.
void emit_fixed(char* field, int width, bool negative, const char* digits, int n, int d) {
  const bool zero = n == 0;
  const bool sign = negative && !zero;
  const int whole = n > d ? n - d : 0;
  int need = (sign ? 1 : 0) + whole + 1 + d;
  const bool leading_zero = whole == 0 && need + 1 <= width;
  if (leading_zero) ++need;
  if (need > width) {
    fill(field, width, '*');
    return;
  }
  char* p = field;
  for (int i = need; i < width; ++i) *p++ = ' ';
  if (sign) *p++ = '-';
  if (leading_zero) *p++ = '0';
  std::memcpy(p, digits, std::size_t(whole));
  p += whole;
  *p++ = '.';
  const int fraction_present = n - whole;  // digits of the fraction that q holds
  for (int i = fraction_present; i < d; ++i) *p++ = '0';
  std::memcpy(p, digits + whole, std::size_t(fraction_present));
}

// An exponent field [-][0].ddd E+xx for the d significant digits in `digits`,
// the value being 0.ddd times 10^exponent.
void emit_exponent(char* field, int width, bool negative, const char* digits, int d, int exponent) {
  const int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude > 999) {
    fill(field, width, '*');
    return;
  }
  int need = (negative ? 1 : 0) + 1 + d + 4;
  const bool leading_zero = need + 1 <= width;
  if (leading_zero) ++need;
  if (need > width) {
    fill(field, width, '*');
    return;
  }
  char* p = field;
  for (int i = need; i < width; ++i) *p++ = ' ';
  if (negative) *p++ = '-';
  if (leading_zero) *p++ = '0';
  *p++ = '.';
  std::memcpy(p, digits, std::size_t(d));
  p += d;
  if (magnitude <= 99) {
    *p++ = 'E';
    *p++ = exponent < 0 ? '-' : '+';
  } else {
    *p++ = exponent < 0 ? '-' : '+';
    *p++ = char('0' + magnitude / 100);
  }
  *p++ = char('0' + magnitude / 10 % 10);
  *p = char('0' + magnitude % 10);
}

// Text of printf, which rounds the exact binary value, for the numbers that do
// not fit the 128-bit path.
std::string printf_text(const char* pattern, int precision, float ax) {
  std::string text(std::size_t(precision) + 64, '\0');
  const int n = std::snprintf(text.data(), text.size(), pattern, precision, double(ax));
  text.resize(std::size_t(n));
  return text;
}

// ax (finite, > 0) rounded to d significant digits: exactly d digits, the
// value being 0.ddd times 10^exponent. Writes into `digits` (d + 1 chars room).
void significant_digits(float ax, int d, char* digits, int& exponent) {
  if (d <= 38) {
    int binary = 0;
    std::frexp(double(ax), &binary);  // ax = f * 2^binary, f in [0.5, 1)
    int e = int(std::floor((binary - 1) * 0.30102999566398120)) + 1;
    for (int attempt = 0; attempt < 4; ++attempt) {
      u128 q = 0;
      if (!round_scaled(ax, d - e, q)) break;
      if (q < powers.ten[d - 1]) {
        --e;
      } else if (q >= powers.ten[d]) {
        ++e;
      } else {
        to_digits(q, digits);
        exponent = e;
        return;
      }
    }
  }
  // d.ddde+xx: the digits without the point, exponent one up for 0.ddd form
  const std::string text = printf_text("%.*e", d - 1, ax);
  int n = 0;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e'; ++i)
    if (text[i] != '.') digits[n++] = text[i];
  exponent = std::atoi(text.c_str() + i + 1) + 1;
}

}  // namespace

void edit_integer(char* field, int width, std::int32_t value) {
  char digits[12];
  const bool negative = value < 0;
  std::uint32_t magnitude = negative ? 0u - std::uint32_t(value) : std::uint32_t(value);
  int n = 0;
  do {
    digits[11 - n++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int need = n + (negative ? 1 : 0);
  if (need > width) {
    fill(field, width, '*');
    return;
  }
  char* p = field;
  for (int i = need; i < width; ++i) *p++ = ' ';
  if (negative) *p++ = '-';
  std::memcpy(p, digits + 12 - n, std::size_t(n));
}

void edit_fixed(char* field, int width, int decimals, float value) {
  if (edit_special(field, width, value)) return;
  const bool negative = std::signbit(value);
  const float ax = std::fabs(value);
  // From 10^(w-1) up a value needs more than w columns.
  if (width <= 38 && ax >= powers.at_least[width]) {
    fill(field, width, '*');
    return;
  }
  std::uint64_t small = 0;
  if (round_scaled_small(ax, decimals, small)) {
    char digits[20];
    const int n = to_digits(small, digits);
    emit_fixed(field, width, negative, digits, n, decimals);
    return;
  }
  u128 q = 0;
  if (round_scaled(ax, decimals, q)) {
    char digits[40];
    const int n = to_digits(q, digits);
    emit_fixed(field, width, negative, digits, n, decimals);
    return;
  }
  std::string text = printf_text("%.*f", decimals, ax);
  std::string digits;
  for (const char c : text)
    if (c != '.' && !(digits.empty() && c == '0')) digits.push_back(c);
  emit_fixed(field, width, negative, digits.data(), int(digits.size()), decimals);
}

void edit_exponent(char* field, int width, int decimals, float value) {
  if (edit_special(field, width, value)) return;
  std::string large;
  char small[48];
  char* digits = small;
  if (decimals + 1 > int(sizeof small)) {
    large.resize(std::size_t(decimals) + 1);
    digits = large.data();
  }
  if (value == 0.0f) {
    std::memset(digits, '0', std::size_t(decimals));
    emit_exponent(field, width, false, digits, decimals, 0);
    return;
  }
  int exponent = 0;
  significant_digits(std::fabs(value), decimals, digits, exponent);
  emit_exponent(field, width, std::signbit(value), digits, decimals, exponent);
}

void edit_general(char* field, int width, int decimals, float value) {
  if (edit_special(field, width, value)) return;
  const int fixed_width = width - 4;
  if (fixed_width < 1) {
    fill(field, width, '*');
    return;
  }
  if (value == 0.0f) {
    emit_fixed(field, fixed_width, false, "", 0, decimals > 1 ? decimals - 1 : 0);
    fill(field + fixed_width, 4, ' ');
    return;
  }
  std::string large;
  char small[48];
  char* digits = small;
  if (decimals + 1 > int(sizeof small)) {
    large.resize(std::size_t(decimals) + 1);
    digits = large.data();
  }
  int exponent = 0;
  const bool negative = std::signbit(value);
  const float ax = std::fabs(value);
  // The F form of most values, in 64 bits: with 10^(k-1) <= ax < 10^k the d
  // significant digits are ax * 10^(d-k) rounded, one place fewer when the
  // rounding carries into a new digit. (0.1f is the least float not below 0.1.)
  if (decimals >= 1 && decimals <= 9 && ax >= 0.1f && ax < ten_to_float[decimals]) {
    int k = 0;
    while (k < decimals && ax >= ten_to_float[k]) ++k;
    std::uint64_t q = 0;
    bool rounded = round_scaled_small(ax, decimals - k, q);
    if (rounded && q >= ten_to[decimals]) {
      ++k;
      rounded = k <= decimals && round_scaled_small(ax, decimals - k, q);
    }
    if (rounded) {
      to_digits(q, digits);
      emit_fixed(field, fixed_width, negative, digits, decimals, decimals - k);
      fill(field + fixed_width, 4, ' ');
      return;
    }
  }
  significant_digits(ax, decimals, digits, exponent);
  if (exponent >= 0 && exponent <= decimals) {
    // k = exponent digits before the point, d - k after it; the d digits are the
    // value rounded to d - k decimals, which is what F(w-4).(d-k) writes.
    emit_fixed(field, fixed_width, negative, digits, decimals, decimals - exponent);
    fill(field + fixed_width, 4, ' ');
    return;
  }
  emit_exponent(field, width, negative, digits, decimals, exponent);
}

void edit_text(char* field, int width, std::string_view text) {
  const int n = int(text.size());
  if (width > n) {
    fill(field, width - n, ' ');
    std::memcpy(field + width - n, text.data(), text.size());
  } else {
    std::memcpy(field, text.data(), std::size_t(width));
  }
}
