#include "textio/input_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

bool field_to_integer(std::string_view field, INTEGER& value) {
  bool negative = false;
  bool sign_allowed = true;
  std::int64_t magnitude = 0;
  for (const char c : field) {
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      sign_allowed = false;
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > (std::int64_t(1) << 31)) return false;
    } else if ((c == '-' || c == '+') && sign_allowed) {
      negative = c == '-';
      sign_allowed = false;
    } else {
      return false;
    }
  }
  if (!negative && magnitude > std::numeric_limits<INTEGER>::max()) return false;
  value = INTEGER(negative ? -magnitude : magnitude);
  return true;
}

namespace {

// Significant digits kept. Every halfway point between two adjacent floats has
// fewer significant digits, so a kept prefix followed by a sticky 1 for any
// dropped non-zero digit rounds exactly as the full digit string would.
constexpr int kept_digits = 150;
constexpr std::int64_t exponent_limit = 100000;

enum class Part { start, mantissa, exponent_sign, exponent_digits };

// 10^0 .. 10^10, each exactly a float (5^10 < 2^24).
constexpr float float_powers_of_ten[11] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// Most fields hold few digits and a small exponent: below 2^24 the digits are
// a float exactly, and so is 10^n up to 10^10, so one float multiplication or
// division (correctly rounded) gives the nearest float with a single rounding.
// Returns false when the number is not of that kind.
bool short_real(std::uint64_t digits, std::int64_t power, bool negative, REAL& value) {
  if (digits >= (std::uint64_t(1) << 24) || power < -10 || power > 10) return false;
  const float magnitude = power >= 0 ? float(digits) * float_powers_of_ten[power]
                                     : float(digits) / float_powers_of_ten[-power];
  value = negative ? -magnitude : magnitude;
  return true;
}

bool is_digit(char c) { return unsigned(c - '0') <= 9u; }

// The plain form that nearly every field has, read in one tight pass: blanks,
// an optional sign, digits with an optional point, an optional E or e with an
// optional sign and one to three digits, nothing after it. Returns false,
// storing nothing, for any other field; the general reading then decides.
[[gnu::noinline]] bool plain_real(const char* p, const char* end, int decimals, REAL& value) {
  while (p != end && *p == ' ') ++p;
  bool negative = false;
  if (p != end && (*p == '-' || *p == '+')) negative = *p++ == '-';
  // Every digit, leading zeros included, into one integer: 19 digits always fit.
  const char* const first_digit = p;
  std::uint64_t digits = 0;
  for (; p != end && is_digit(*p); ++p) digits = digits * 10 + std::uint64_t(*p - '0');
  std::int64_t scale = 0;
  bool point = false;
  std::int64_t digit_count = p - first_digit;
  if (p != end && *p == '.') {
    point = true;
    const char* const first_decimal = ++p;
    for (; p != end && is_digit(*p); ++p) digits = digits * 10 + std::uint64_t(*p - '0');
    scale = first_decimal - p;
    digit_count += p - first_decimal;
  }
  if (digit_count == 0 || digit_count > 19) return false;
  std::int64_t exponent = 0;
  if (p != end) {
    if (*p != 'E' && *p != 'e') return false;
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '-' || *p == '+')) exponent_negative = *p++ == '-';
    if (p == end || end - p > 3) return false;
    for (; p != end; ++p) {
      if (!is_digit(*p)) return false;
      exponent = exponent * 10 + (*p - '0');
    }
    if (exponent_negative) exponent = -exponent;
  }
  if (digits == 0) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  if (!point) scale -= decimals;
  return short_real(digits, scale + exponent, negative, value);
}

// The form that E13.6 output gives, " d.ddddddE+dd" or "-d.ddddddE-dd", the
// bulk of a contour file, read by position. Returns false, storing nothing,
// for any other field.
bool e13_real(const char* f, REAL& value) {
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
  const std::uint64_t digits = (v & 0xffffffffu) - first * 9000000u;
  const bool negative = f[0] == '-';
  if (digits == 0) {
    value = negative ? -0.0f : 0.0f;
    return true;
  }
  const std::int64_t exponent = std::int64_t(e1 * 10 + e2);
  return short_real(digits, (f[10] == '-' ? -exponent : exponent) - 6, negative, value);
}

// Every field that the two short forms do not take.
bool general_real(std::string_view field, int decimals, REAL& value);

}  // namespace

bool field_to_real(std::string_view field, int decimals, REAL& value) {
  if (field.size() == 13 && e13_real(field.data(), value)) return true;
  if (plain_real(field.data(), field.data() + field.size(), decimals, value)) return true;
  return general_real(field, decimals, value);
}

namespace {

[[gnu::noinline]] bool general_real(std::string_view field, int decimals, REAL& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;

  char text[kept_digits + 24];
  int count = 0;                  // significant digits kept in text
  std::uint32_t leading = 0;      // the value of the first (up to) 8 kept digits
  bool dropped_nonzero = false;   // a non-zero digit beyond the kept ones
  std::int64_t scale = 0;         // value = kept digits * 10^(scale + exponent)
  bool negative = false;
  bool point = false;
  bool exponent_digit = false;    // an exponent needs at least one digit
  bool exponent_negative = false;
  std::int64_t exponent = 0;
  Part part = Part::start;

  for (; p != end; ++p) {
    const char c = *p;
    if (c == ' ') continue;
    const bool digit = c >= '0' && c <= '9';
    switch (part) {
      case Part::start:
        part = Part::mantissa;
        if (c == '+' || c == '-') {
          negative = c == '-';
          continue;
        }
        [[fallthrough]];
      case Part::mantissa:
        if (digit) {
          if (count == 0 && c == '0') {
            if (point) --scale;
          } else if (count < kept_digits) {
            if (count < 8) leading = leading * 10 + std::uint32_t(c - '0');
            text[count++] = c;
            if (point) --scale;
          } else {
            if (c != '0') dropped_nonzero = true;
            if (!point) ++scale;
          }
        } else if (c == '.') {
          if (point) return false;
          point = true;
        } else if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
          part = Part::exponent_sign;
        } else if (c == '+' || c == '-') {
          exponent_negative = c == '-';
          part = Part::exponent_digits;
        } else {
          return false;
        }
        break;
      case Part::exponent_sign:
        part = Part::exponent_digits;
        if (c == '+' || c == '-') {
          exponent_negative = c == '-';
          continue;
        }
        [[fallthrough]];
      case Part::exponent_digits:
        if (!digit) return false;
        exponent_digit = true;
        exponent = exponent * 10 + (c - '0');
        if (exponent > exponent_limit) exponent = exponent_limit;
        break;
    }
  }

  if ((part == Part::exponent_sign || part == Part::exponent_digits) && !exponent_digit) return false;
  const float zero = negative ? -0.0f : 0.0f;
  if (count == 0) {
    value = zero;
    return true;
  }
  if (dropped_nonzero) {
    text[count++] = '1';
    --scale;
  }
  if (!point) scale -= decimals;
  const std::int64_t power = scale + (exponent_negative ? -exponent : exponent);
  if (count <= 8 && short_real(leading, power, negative, value)) return true;
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const std::int64_t magnitude = count + power;
  const float infinity = negative ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
  if (magnitude > 40) {
    value = infinity;
    return true;
  }
  if (magnitude < -46) {
    value = zero;
    return true;
  }
  int length = count;
  text[length++] = 'e';
  const auto written = std::to_chars(text + length, text + sizeof text, power);
  length = int(written.ptr - text);
  float result = 0.0f;
  const auto parsed = std::from_chars(text, text + length, result, std::chars_format::scientific);
  if (parsed.ec == std::errc::result_out_of_range) {
    value = magnitude > 0 ? infinity : zero;
    return true;
  }
  value = negative ? -result : result;
  return true;
}

}  // namespace

void field_to_text(std::string_view field, int width, char* text, int length) {
  const int present = int(field.size());
  if (length < width) {
    // The rightmost `length` characters of the blank-padded field.
    const int first = width - length;
    for (int i = 0; i < length; ++i) {
      const int at = first + i;
      text[i] = at < present ? field[std::size_t(at)] : ' ';
    }
    return;
  }
  const int copied = present < width ? present : width;
  // A field wholly past the end of its record has no characters (and may have no storage).
  if (copied > 0) std::memcpy(text, field.data(), std::size_t(copied));
  std::memset(text + copied, ' ', std::size_t(length - copied));
}
