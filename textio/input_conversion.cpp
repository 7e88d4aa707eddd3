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

// Integers up to 2^24 and powers of ten up to 10^10 (5^10 < 2^24) are exact floats.
constexpr std::uint64_t exact_integer = std::uint64_t(1) << 24;
constexpr int exact_power = 10;
constexpr float exact_tens[exact_power + 1] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

enum class Part { start, mantissa, exponent_sign, exponent_digits };

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The common shape of a field, [blanks][sign]digits[.digits][E[sign]digits][blanks],
// with few digits and a small power of ten. Returns false, storing nothing, for
// any other field; the full conversion then decides.
inline bool plain_field_to_real(const char* p, const char* end, int decimals, REAL& value) {
  while (p != end && *p == ' ') ++p;
  if (p == end) return false;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint64_t integer = 0;
  int digits = 0;
  while (p != end && is_digit(*p)) {
    integer = integer * 10 + std::uint64_t(*p++ - '0');
    ++digits;
  }
  int power = -decimals;
  if (p != end && *p == '.') {
    ++p;
    power = 0;
    while (p != end && is_digit(*p)) {
      integer = integer * 10 + std::uint64_t(*p++ - '0');
      ++digits;
      --power;
    }
  }
  if (digits == 0 || digits > 19 || integer > exact_integer) return false;
  if (p != end && (*p == 'E' || *p == 'e')) {
    ++p;
    bool exponent_negative = false;
    if (p != end && (*p == '-' || *p == '+')) exponent_negative = *p++ == '-';
    int exponent = 0;
    int exponent_digits = 0;
    while (p != end && is_digit(*p) && exponent_digits < 4) {
      exponent = exponent * 10 + (*p++ - '0');
      ++exponent_digits;
    }
    if (exponent_digits == 0) return false;
    power += exponent_negative ? -exponent : exponent;
  }
  while (p != end && *p == ' ') ++p;
  if (p != end || power < -exact_power || power > exact_power) return false;
  const float result = power < 0 ? float(integer) / exact_tens[-power] : float(integer) * exact_tens[power];
  value = negative ? -result : result;
  return true;
}

// Every form of field: digits kept as text and rounded once by from_chars.
[[gnu::noinline]] bool any_field_to_real(std::string_view field, int decimals, REAL& value) {
  const char* p = field.data();
  const char* const end = p + field.size();
  while (p != end && (*p == ' ' || *p == '\t')) ++p;

  char text[kept_digits + 24];
  int count = 0;                  // significant digits kept in text
  std::uint64_t integer = 0;      // the first 19 of them as an integer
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
            text[count++] = c;
            if (count <= 19) integer = integer * 10 + std::uint64_t(c - '0');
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
  // The value lies in [10^(magnitude-1), 10^magnitude).
  const std::int64_t magnitude = count + power;
  const float infinity = negative ? -std::numeric_limits<float>::infinity()
                                  : std::numeric_limits<float>::infinity();
  // Digits and power of ten both exact in float: one division or multiplication
  // rounds correctly, as the decimal text would.
  if (count <= 19 && integer <= exact_integer && power >= -exact_power && power <= exact_power) {
    const float digits = float(integer);
    const float result = power < 0 ? digits / exact_tens[-power] : digits * exact_tens[power];
    value = negative ? -result : result;
    return true;
  }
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

bool field_to_real(std::string_view field, int decimals, REAL& value) {
  if (plain_field_to_real(field.data(), field.data() + field.size(), decimals, value)) return true;
  return any_field_to_real(field, decimals, value);
}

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
  std::memcpy(text, field.data(), std::size_t(copied));
  std::memset(text + copied, ' ', std::size_t(length - copied));
}
