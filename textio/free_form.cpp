#include "textio/free_form.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "textio/e13_field.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

namespace {

// What a character is to a free-form statement; one table lookup answers for
// any set of classes, so scanning a value costs one test per character.
enum CharacterClass : std::uint8_t {
  blank = 1,            // a blank or a tab, which separates values
  value_end = 2,        // a blank, tab, comma or slash, which ends a value
  digit = 4,
  sign = 8,
  exponent_letter = 16, // E, D or Q in either case
  truth_letter = 32,    // T or F in either case
};

constexpr std::array<std::uint8_t, 256> character_classes = [] {
  std::array<std::uint8_t, 256> table{};
  auto mark = [&table](std::string_view characters, int classes) {
    for (const char c : characters) table[std::uint8_t(c)] |= std::uint8_t(classes);
  };
  mark(" \t", blank | value_end);
  mark(",/", value_end);
  mark("0123456789", digit);
  mark("+-", sign);
  mark("EeDdQq", exponent_letter);
  mark("TtFf", truth_letter);
  return table;
}();

bool is(char c, int classes) { return (character_classes[std::uint8_t(c)] & classes) != 0; }

// A value of a statement taken apart once, however many copies of it a repeat
// count makes: a truth value, a number, or something else.
struct Value {
  enum class Form : std::uint8_t { null, truth, number, repeat, malformed };
  Form form = Form::null;
  bool truth = false;  // a truth value: T or F first, or a point and then T or F
  // A number: sign, digits with at most one decimal point, and an exponent
  // written with E, D or Q (either case) or as a sign and digits. A repeat
  // count r of r*c is the integer digits of a value of form `repeat`.
  bool negative = false;
  bool plain_integer = false;  // no decimal point and no exponent
  std::string_view integer_digits;
  std::string_view fraction_digits;
  bool exponent_negative = false;
  std::string_view exponent_digits;
  // Every digit before the exponent as one integer, exact when there are at most 19.
  std::uint64_t mantissa = 0;

  std::size_t mantissa_digit_count() const { return integer_digits.size() + fraction_digits.size(); }
};

// The value rounded once from its decimal text to the nearest float, for
// numbers too long or too far from 1 for short_real.
float float_of_long_number(const Value& n) {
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

// The value rounded once from its decimal text to the nearest float; beyond the
// float range it is an infinity, below it a zero of the value's sign. Most
// values have few digits and a small exponent, and convert in one exact step.
float float_of(const Value& n) {
  if (n.mantissa_digit_count() <= 19 && n.exponent_digits.size() <= 4) {
    if (n.mantissa == 0) return n.negative ? -0.0f : 0.0f;
    std::int64_t exponent = 0;
    for (const char c : n.exponent_digits) exponent = exponent * 10 + (c - '0');
    const std::int64_t power =
        (n.exponent_negative ? -exponent : exponent) - std::int64_t(n.fraction_digits.size());
    REAL value;
    if (short_real(n.mantissa, power, n.negative, value)) return value;
  }
  return float_of_long_number(n);
}

// A statement on one unit: the record being read and the position in it.
class Statement {
 public:
  Statement(int unit, bool end_of_file_branch) : unit_(unit), end_of_file_branch_(end_of_file_branch) {}

  enum class Next { Value, Null, Slash, EndOfFile };

  // Reads the next record; false at the end of the file with an end-of-file branch.
  bool next_record() {
    std::string_view record;
    if (!read_record(unit_, record)) {
      if (end_of_file_branch_) return false;
      report_failure(failure_end_of_file, unit_);
    }
    at_ = record.data();
    end_ = at_ + record.size();
    return true;
  }

  // The next value, null value or slash, passing over separators and record
  // ends. A value is taken apart as it is passed over; r*c gives `copies` = r
  // and the value c, r* gives r null values.
  Next next(Value& value, std::int64_t& copies) {
    for (;;) {
      while (at_ != end_ && is(*at_, blank)) ++at_;
      if (at_ == end_) {  // the end of a record counts as a blank
        if (!next_record()) return Next::EndOfFile;
        continue;
      }
      const char c = *at_;
      if (c == ',') {
        ++at_;
        if (comma_closes_value_) {
          comma_closes_value_ = false;
          continue;
        }
        return Next::Null;  // nothing between two commas, or a leading comma
      }
      if (c == '/') return Next::Slash;
      comma_closes_value_ = true;
      copies = 1;
      take_apart(value, true);
      if (value.form == Value::Form::repeat) {
        copies = repeat_count(value.integer_digits);
        if (at_value_end()) value.form = Value::Form::null;
        else take_apart(value, false);
      }
      return Next::Value;
    }
  }

  [[noreturn]] void fail(int number) const { report_failure(number, unit_); }

 private:
  // A blank, tab, comma, slash or the record end closes a value.
  bool at_value_end() const { return at_ == end_ || is(*at_, value_end); }
  void pass_rest_of_value() {
    while (!at_value_end()) ++at_;
  }

  // Takes apart the value at the position, which is no blank or separator, and
  // passes over it; for r*, passes over the star and stops there. What follows
  // the letter of a truth value is ignored.
  void take_apart(Value& v, bool repeat_allowed) {
    const char* p = at_;
    if (is(*p, truth_letter) || (*p == '.' && p + 1 != end_ && is(p[1], truth_letter))) {
      const char letter = *p == '.' ? p[1] : *p;
      v.form = Value::Form::truth;
      v.truth = letter == 'T' || letter == 't';
      pass_rest_of_value();
      return;
    }
    v.form = Value::Form::malformed;
    const bool signed_value = is(*p, sign);
    v.negative = signed_value && *p++ == '-';
    const char* const integer_start = p;
    std::uint64_t mantissa = 0;
    for (; p != end_ && is(*p, digit); ++p) mantissa = mantissa * 10 + std::uint64_t(*p - '0');
    v.integer_digits = std::string_view(integer_start, std::size_t(p - integer_start));
    if (p != end_ && *p == '*' && repeat_allowed && !signed_value && !v.integer_digits.empty()) {
      v.form = Value::Form::repeat;
      at_ = p + 1;
      return;
    }
    at_ = p;
    bool point = false;
    v.fraction_digits = {};
    if (p != end_ && *p == '.') {
      point = true;
      const char* const fraction_start = ++p;
      for (; p != end_ && is(*p, digit); ++p) mantissa = mantissa * 10 + std::uint64_t(*p - '0');
      v.fraction_digits = std::string_view(fraction_start, std::size_t(p - fraction_start));
      at_ = p;
    }
    if (v.integer_digits.empty() && v.fraction_digits.empty()) return pass_rest_of_value();
    bool exponent = false;
    v.exponent_negative = false;
    v.exponent_digits = {};
    if (!at_value_end()) {
      if (is(*p, exponent_letter)) ++p;
      else if (!is(*p, sign)) return pass_rest_of_value();
      if (p != end_ && is(*p, sign)) v.exponent_negative = *p++ == '-';
      const char* const exponent_start = p;
      while (p != end_ && is(*p, digit)) ++p;
      v.exponent_digits = std::string_view(exponent_start, std::size_t(p - exponent_start));
      at_ = p;
      if (v.exponent_digits.empty() || !at_value_end()) return pass_rest_of_value();
      exponent = true;
    }
    v.plain_integer = !point && !exponent;
    v.mantissa = mantissa;
    v.form = Value::Form::number;
  }

  // The r of r*c; zero copies are a syntax error.
  std::int64_t repeat_count(std::string_view digits) const {
    std::int64_t count = 0;
    for (std::size_t i = 0; i < digits.size() && count <= std::int64_t(1) << 40; ++i)
      count = count * 10 + (digits[i] - '0');
    if (count == 0) fail(failure_syntax);
    return count;
  }

  int unit_;
  bool end_of_file_branch_;
  const char* at_ = nullptr;   // the position in the record
  const char* end_ = nullptr;  // the record's end
  // A value was taken and the comma that may follow it is its separator.
  bool comma_closes_value_ = false;
};

// The value, which must be a number: a truth value does not convert, anything else is a syntax error.
const Value& number(const Statement& s, const Value& v) {
  if (v.form == Value::Form::truth) s.fail(failure_conversion);
  if (v.form != Value::Form::number) s.fail(failure_syntax);
  return v;
}

std::int32_t integer_of(const Statement& s, const Value& value) {
  const Value& n = number(s, value);
  if (n.plain_integer) {
    std::int64_t magnitude = 0;
    if (n.integer_digits.size() <= 18) {
      magnitude = std::int64_t(n.mantissa);  // below 10^18: no overflow on the way
    } else {
      for (char c : n.integer_digits) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t(1) << 32) s.fail(failure_conversion);
      }
    }
    const std::int64_t v = n.negative ? -magnitude : magnitude;
    if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
      s.fail(failure_conversion);
    return std::int32_t(v);
  }
  // Read as a REAL, then its fraction cut off toward zero.
  const float f = float_of(n);
  if (!(f >= -2147483648.0f && f < 2147483648.0f)) s.fail(failure_conversion);
  return std::int32_t(f);
}

void store(const Statement& s, const InItem& item, std::int64_t element, const Value& v) {
  switch (item.kind) {
    case ItemKind::Real:
      static_cast<REAL*>(item.target)[element] = float_of(number(s, v));
      return;
    case ItemKind::Integer:
      static_cast<INTEGER*>(item.target)[element] = integer_of(s, v);
      return;
    case ItemKind::Logical: {
      LOGICAL& target = static_cast<LOGICAL*>(item.target)[element];
      target = v.form == Value::Form::truth ? LOGICAL(v.truth) : LOGICAL::from_bits(integer_of(s, v));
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

  std::int64_t copies_left = 0;  // of `value`, for the elements to come
  Value value;
  for (const InItem& item : list) {
    for (std::int64_t e = 0; e < item.count; ++e) {
      if (copies_left == 0) {
        switch (s.next(value, copies_left)) {
          case Statement::Next::EndOfFile:
            return false;
          case Statement::Next::Slash:
            return true;
          case Statement::Next::Null:
            continue;
          case Statement::Next::Value:
            break;
        }
      }
      --copies_left;
      if (value.form != Value::Form::null) store(s, item, e, value);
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
