#include "textio/input_conversion.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "textio/e13_field.h"

namespace {

// Past the blanks at the start of [p, end). Fields are mostly blanks before a
// short number, so eight characters are tested at a time while they last.
inline const char* skip_blanks(const char* p, const char* end) {
  constexpr std::uint64_t eight_blanks = 0x2020202020202020u;
  while (end - p >= 8) {
    std::uint64_t chunk;
    std::memcpy(&chunk, p, 8);
    // Zero bytes where the blanks are; the lowest other byte is the first non-blank.
    const std::uint64_t others = chunk ^ eight_blanks;
    if (others != 0) return p + (std::countr_zero(others) >> 3);
    p += 8;
  }
  while (p != end && *p == ' ') ++p;
  return p;
}

}  // namespace

bool field_to_integer(std::string_view field, INTEGER& value) {
  bool negative = false;
  bool sign_allowed = true;
  std::int64_t magnitude = 0;
  const char* const end = field.data() + field.size();
  for (const char* p = skip_blanks(field.data(), end); p != end; ++p) {
    const char c = *p;
    if (c == ' ') continue;
    if (unsigned(c - '0') <= 9u) {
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

bool is_digit(char c) { return unsigned(c - '0') <= 9u; }

// The plain form that nearly every field has, read in one tight pass: blanks,
// an optional sign, digits with an optional point, an optional E or e with an
// optional sign and one to three digits, nothing after it. Returns false,
// storing nothing, for any other field; the general reading then decides.
[[gnu::noinline]] bool plain_real(const char* p, const char* end, int decimals, REAL& value) {
  p = skip_blanks(p, end);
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

// The E13.6 form by position; false for any other field or a number that is not short.
bool e13_real(const char* f, REAL& value) {
  E13Number number;
  return e13_number(f, number) && e13_short_value(number, value);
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
