#include "textio/free_form.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "textio/failure.h"
#include "textio/unit_table.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_value(char c) { return is_blank(c) || c == ',' || c == '/'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_truth_letter(char c) { return c == 'T' || c == 't' || c == 'F' || c == 'f'; }
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

// A truth value: T or F first, or a decimal point and then T or F; what follows
// the letter is ignored.
bool is_truth_value(std::string_view v) {
  if (v.empty()) return false;
  if (is_truth_letter(v[0])) return true;
  return v.size() >= 2 && v[0] == '.' && is_truth_letter(v[1]);
}

bool truth_of(std::string_view v) {
  const char letter = v[0] == '.' ? v[1] : v[0];
  return letter == 'T' || letter == 't';
}

// A numeric value taken apart: sign, digits with at most one decimal point, and
// an exponent written with E, D or Q (either case) or as a sign and digits.
struct NumericValue {
  bool negative = false;
  bool plain_integer = false;   // no decimal point and no exponent
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool exponent_negative = false;
  std::string_view exponent_digits;
};

bool parse_numeric(std::string_view v, NumericValue& n) {
  std::size_t i = 0;
  if (i < v.size() && (v[i] == '+' || v[i] == '-')) n.negative = v[i++] == '-';
  const std::size_t int_start = i;
  while (i < v.size() && is_digit(v[i])) ++i;
  n.integer_digits = v.substr(int_start, i - int_start);
  bool point = false;
  if (i < v.size() && v[i] == '.') {
    point = true;
    const std::size_t frac_start = ++i;
    while (i < v.size() && is_digit(v[i])) ++i;
    n.fraction_digits = v.substr(frac_start, i - frac_start);
  }
  if (n.integer_digits.empty() && n.fraction_digits.empty()) return false;
  bool exponent = false;
  if (i < v.size()) {
    if (is_exponent_letter(v[i])) ++i;
    else if (v[i] != '+' && v[i] != '-') return false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) n.exponent_negative = v[i++] == '-';
    const std::size_t exp_start = i;
    while (i < v.size() && is_digit(v[i])) ++i;
    n.exponent_digits = v.substr(exp_start, i - exp_start);
    if (n.exponent_digits.empty() || i != v.size()) return false;
    exponent = true;
  }
  n.plain_integer = !point && !exponent;
  return true;
}

// The value rounded once from its decimal text to the nearest float; beyond the
// float range it is an infinity, below it a zero of the value's sign.
float float_of(const NumericValue& n) {
  static std::string text;  // reused: no allocation per value
  text.clear();
  if (n.negative) text += '-';
  text += n.integer_digits;
  if (n.integer_digits.empty()) text += '0';
  text += '.';
  text += n.fraction_digits;
  if (!n.exponent_digits.empty()) {
    text += 'e';
    if (n.exponent_negative) text += '-';
    text += n.exponent_digits;
  }
  float value = 0.0f;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc::result_out_of_range) return value;

  // Out of range: the magnitude is 0.d1d2... times 10 to the power `scale`; a
  // positive scale means the value is at least 1 and so too large.
  std::int64_t exponent = 0;
  for (char c : n.exponent_digits) {
    exponent = exponent * 10 + (c - '0');
    if (exponent > 1000000000) break;
  }
  if (n.exponent_negative) exponent = -exponent;
  std::int64_t scale = exponent;
  std::size_t leading_zeros = 0;
  while (leading_zeros < n.integer_digits.size() && n.integer_digits[leading_zeros] == '0') ++leading_zeros;
  if (leading_zeros < n.integer_digits.size()) {
    scale += std::int64_t(n.integer_digits.size() - leading_zeros);
  } else {
    std::size_t zeros = 0;
    while (zeros < n.fraction_digits.size() && n.fraction_digits[zeros] == '0') ++zeros;
    scale -= std::int64_t(zeros);
  }
  const float magnitude = scale > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
  return n.negative ? -magnitude : magnitude;
}

// A statement on one unit: the record being read and the position in it.
class Statement {
 public:
  Statement(int unit, bool end_of_file_branch) : unit_(unit), end_of_file_branch_(end_of_file_branch) {}

  enum class Next { Value, Null, Slash, EndOfFile };

  // Reads the next record; false at the end of the file with an end-of-file branch.
  bool next_record() {
    if (!read_record(unit_, record_)) {
      if (end_of_file_branch_) return false;
      report_failure(failure_end_of_file, unit_);
    }
    position_ = 0;
    return true;
  }

  // The next value, null value or slash, passing over separators and record ends.
  Next next(std::string_view& value) {
    for (;;) {
      while (position_ < record_.size() && is_blank(record_[position_])) ++position_;
      if (position_ == record_.size()) {  // the end of a record counts as a blank
        if (!next_record()) return Next::EndOfFile;
        continue;
      }
      const char c = record_[position_];
      if (c == ',') {
        ++position_;
        if (comma_closes_value_) {
          comma_closes_value_ = false;
          continue;
        }
        return Next::Null;  // nothing between two commas, or a leading comma
      }
      if (c == '/') return Next::Slash;
      const std::size_t start = position_;
      while (position_ < record_.size() && !ends_value(record_[position_])) ++position_;
      value = record_.substr(start, position_ - start);
      comma_closes_value_ = true;
      return Next::Value;
    }
  }

  [[noreturn]] void fail(int number) const { report_failure(number, unit_); }

 private:
  int unit_;
  bool end_of_file_branch_;
  std::string_view record_;
  std::size_t position_ = 0;
  // A value was taken and the comma that may follow it is its separator.
  bool comma_closes_value_ = false;
};

std::int32_t integer_of(const Statement& s, std::string_view v) {
  if (is_truth_value(v)) s.fail(failure_conversion);
  NumericValue n;
  if (!parse_numeric(v, n)) s.fail(failure_syntax);
  if (n.plain_integer) {
    std::int64_t magnitude = 0;
    for (char c : n.integer_digits) {
      magnitude = magnitude * 10 + (c - '0');
      if (magnitude > std::int64_t(1) << 32) s.fail(failure_conversion);
    }
    const std::int64_t value = n.negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
      s.fail(failure_conversion);
    return std::int32_t(value);
  }
  // Read as a REAL, then its fraction cut off toward zero.
  const float f = float_of(n);
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) s.fail(failure_conversion);
  return std::int32_t(f);
}

void store(const Statement& s, const InItem& item, std::int64_t element, std::string_view v) {
  switch (item.kind) {
    case ItemKind::Real: {
      if (is_truth_value(v)) s.fail(failure_conversion);
      NumericValue n;
      if (!parse_numeric(v, n)) s.fail(failure_syntax);
      static_cast<REAL*>(item.target)[element] = float_of(n);
      return;
    }
    case ItemKind::Integer:
      static_cast<INTEGER*>(item.target)[element] = integer_of(s, v);
      return;
    case ItemKind::Logical: {
      LOGICAL& target = static_cast<LOGICAL*>(item.target)[element];
      target = is_truth_value(v) ? LOGICAL(truth_of(v)) : LOGICAL::from_bits(integer_of(s, v));
      return;
    }
    case ItemKind::Text:
      break;
  }
  s.fail(failure_type_mismatch);  // no free-form statement of the system reads text
}

}  // namespace

bool read_free_form(int unit, std::span<const InItem> list, bool end_of_file_branch) {
  Statement s(unit, end_of_file_branch);
  if (!s.next_record()) return false;

  // r*c gives r copies of c; r* gives r null values (an empty `repeated`).
  std::int64_t repeats_left = 0;
  std::string_view repeated;
  for (const InItem& item : list) {
    for (std::int64_t e = 0; e < item.count; ++e) {
      if (repeats_left == 0) {
        std::string_view value;
        switch (s.next(value)) {
          case Statement::Next::EndOfFile:
            return false;
          case Statement::Next::Slash:
            return true;
          case Statement::Next::Null:
            continue;
          case Statement::Next::Value:
            break;
        }
        std::size_t digits = 0;
        while (digits < value.size() && is_digit(value[digits])) ++digits;
        if (digits > 0 && digits < value.size() && value[digits] == '*') {
          std::int64_t count = 0;
          for (std::size_t i = 0; i < digits && count <= std::int64_t(1) << 40; ++i)
            count = count * 10 + (value[i] - '0');
          if (count == 0) s.fail(failure_syntax);
          repeats_left = count;
          repeated = value.substr(digits + 1);
        } else {
          repeats_left = 1;
          repeated = value;
        }
      }
      --repeats_left;
      if (!repeated.empty()) store(s, item, e, repeated);
    }
  }
  return true;  // the rest of the last record is not read
}

void write_free_form(int unit, std::string_view text) {
  static std::string record;  // reused: no allocation per record
  record.assign(1, ' ');
  record += text;
  write_record(unit, record);
}
