// Parser of the edit-descriptor notation of record layouts.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "textio/layout_program.h"

namespace {

// Recursive descent over the notation: layout() calls list(), list() calls element(), and
// element() calls list() again for a group. They share the read position `at`, and steps go to
// `out` in the order of the text. A method that returns false has recorded an error, and its
// callers return false in turn.
struct Parser {
  std::string_view text;
  std::size_t at = 0;
  RecordLayout::Parsed& out;
  std::string error;

  bool fail(std::string_view what) {
    // The message recorded first is kept. The column is where `at` stands at the call, so a caller
    // that wants another column must move `at` first.
    if (error.empty()) error = "column " + std::to_string(at + 1) + ": " + std::string(what);
    return false;
  }
  void skip_blanks() {
    while (at < text.size() && text[at] == ' ') ++at;
  }
  char peek() {
    skip_blanks();
    return at < text.size() ? text[at] : '\0';
  }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

  // An unsigned number, if one stands here (`present` tells).
  bool number(std::int32_t& value, bool& present) {
    skip_blanks();
    present = false;
    value = 0;
    while (at < text.size() && is_digit(text[at])) {
      present = true;
      value = value * 10 + (text[at] - '0');
      // Testing after each digit keeps the value at 1000009 or less, so it cannot overflow however
      // long the digit run is.
      if (value > max_layout_number) return fail("number too large");
      ++at;
    }
    return true;
  }
  bool required_number(std::int32_t& value, std::int32_t lowest, const char* what) {
    bool present = false;
    if (!number(value, present)) return false;
    if (!present) return fail(std::string("missing ") + what);
    if (value < lowest) return fail(std::string(what) + " below " + std::to_string(lowest));
    return true;
  }

  bool literal() {
    ++at;  // opening apostrophe
    LayoutStep s{StepKind::literal};
    s.other = std::int32_t(out.literals.size());
    for (;;) {
      if (at >= text.size()) return fail("literal without closing apostrophe");
      const char c = text[at++];
      if (c == '\'') {
        if (at < text.size() && text[at] == '\'') {
          out.literals.push_back('\'');
          ++at;
          continue;
        }
        break;
      }
      out.literals.push_back(c);
    }
    // The length counts stored characters, not written ones: 'it''s' has length 4.
    s.length = std::int32_t(out.literals.size()) - s.other;
    out.steps.push_back(s);
    out.has_literal = true;
    return true;
  }

  // One descriptor or group after an optional repeat count; sets `needs_separator`
  // when the next element needs a comma before it.
  bool element(int depth, bool& needs_separator) {
    const std::size_t start = at;
    std::int32_t repeat = 1;
    bool has_repeat = false;
    if (!number(repeat, has_repeat)) return false;
    if (!has_repeat) repeat = 1;
    if (repeat < 1) return fail("repeat count below 1");
    const char c = upper(peek());
    if (c == '\'') {
      if (has_repeat) return fail("repeat count before a literal");
      needs_separator = true;
      return literal();
    }
    ++at;
    LayoutStep s{StepKind::skip};
    s.repeat = repeat;
    switch (c) {
      case '(': {
        // Eight nested groups pass and a ninth is refused. GroupStack in the statements has an
        // array of this size and no check of its own.
        if (depth + 1 > max_group_depth) return fail("groups nested too deep");
        // An index, not a reference: steps pushed by the nested list can reallocate the vector.
        // The begin step learns the index of its end once the list is parsed.
        const std::size_t begin = out.steps.size();
        LayoutStep g{StepKind::group_begin};
        g.repeat = repeat;
        out.steps.push_back(g);
        if (!list(depth + 1)) return false;
        if (peek() != ')') return fail("missing closing parenthesis");
        ++at;
        LayoutStep e{StepKind::group_end};
        e.other = std::int32_t(begin);
        out.steps[begin].other = std::int32_t(out.steps.size());
        out.steps.push_back(e);
        // A later group at the outermost level overwrites this, so the last one wins:
        // (I5,2(F8.2),3(I2)) has steps 0 to 6 and reversion step 4. Without such a group it stays
        // 0.
        if (depth == 0) out.reversion_step = std::int32_t(begin);
        needs_separator = true;
        return true;
      }
      case 'I':
      case 'A':
        s.kind = c == 'I' ? StepKind::integer_field : StepKind::text_field;
        if (!required_number(s.width, 1, "field width")) return false;
        break;
      case 'F':
      case 'E':
      case 'G':
        s.kind = c == 'F' ? StepKind::fixed_field : c == 'E' ? StepKind::exponent_field : StepKind::general_field;
        if (!required_number(s.width, 1, "field width")) return false;
        if (peek() != '.') return fail("missing decimal count");
        ++at;
        if (!required_number(s.decimals, 0, "decimal count")) return false;
        if (s.kind != StepKind::fixed_field && s.decimals < 1) return fail("decimal count below 1");
        break;
      case 'X':
        if (!has_repeat) return fail("X without a column count");
        s.kind = StepKind::skip;
        // The number before X is a distance, not a count of copies: 5X becomes width 5 with repeat
        // 1.
        s.width = repeat;
        s.repeat = 1;
        break;
      case '/':
        s.kind = StepKind::next_record;
        needs_separator = false;
        out.steps.push_back(s);
        return true;
      case ':':
        if (has_repeat) return fail("repeat count before a colon");
        s.kind = StepKind::stop_if_done;
        needs_separator = false;
        out.steps.push_back(s);
        return true;
      default:
        // Back to the repeat count, so that the message for (3Q5) names column 2.
        at = start;
        return fail("unknown descriptor");
    }
    needs_separator = true;
    out.steps.push_back(s);
    return true;
  }

  // The elements of one parenthesised list, up to (not including) its ')'.
  bool list(int depth) {
    bool needs_separator = false;
    bool after_comma = false;
    for (;;) {
      const char c = peek();
      if (c == '\0') return fail("missing closing parenthesis");
      if (c == ')') {
        if (after_comma) return fail("comma before a closing parenthesis");
        return true;
      }
      if (c == ',') {
        // (I5,,I5) fails because a comma is pending, (,I5) because nothing precedes the comma.
        // After / or : `needs_separator` is false although a comma is allowed, so the last step is
        // looked at instead.
        if (after_comma || (!needs_separator && !after_slash_or_colon())) return fail("misplaced comma");
        ++at;
        after_comma = true;
        needs_separator = false;
        continue;
      }
      const bool slash_or_colon = c == '/' || c == ':';
      if (needs_separator && !slash_or_colon && !starts_repeated_slash()) return fail("missing comma");
      after_comma = false;
      if (!element(depth, needs_separator)) return false;
    }
  }

  // A comma may follow / and : as well as any other element.
  bool after_slash_or_colon() const {
    if (out.steps.empty()) return false;
    const StepKind k = out.steps.back().kind;
    return k == StepKind::next_record || k == StepKind::stop_if_done;
  }
  // A repeated slash such as 2/ needs no comma before it either.
  bool starts_repeated_slash() {
    std::size_t i = at;
    while (i < text.size() && is_digit(text[i])) ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    return i > at && i < text.size() && text[i] == '/';
  }

  bool layout() {
    if (peek() != '(') return fail("layout must start with an opening parenthesis");
    ++at;
    if (!list(0)) return false;
    ++at;  // the closing parenthesis
    if (peek() != '\0') return fail("characters after the closing parenthesis");
    return true;
  }
};

// The longest record plan kept; longer passes walk the steps.
constexpr std::size_t max_planned_fields = 512;

// Expands steps [from, to) into the record plan, moving `column`; false when
// the part cannot be planned.
bool plan_steps(RecordLayout::Parsed& layout, std::int32_t from, std::int32_t to, std::int64_t& column) {
  for (std::int32_t i = from; i < to; ++i) {
    const LayoutStep& s = layout.steps[std::size_t(i)];
    switch (s.kind) {
      case StepKind::group_begin:
        // The body is planned again for each repetition because the columns move on: 2(I3,2X) from
        // column 0 gives fields at 0 and 5 and leaves `column` at 10.
        for (std::int32_t r = 0; r < s.repeat; ++r)
          if (!plan_steps(layout, i + 1, s.other, column)) return false;
        i = s.other;  // its group_end
        break;
      case StepKind::skip:
        column += s.width;
        break;
      case StepKind::stop_if_done:  // kept to the walk, which tests check the plan against
      case StepKind::next_record:
      case StepKind::literal:
      case StepKind::group_end:
        return false;
      default:
        // Here `skip` means that no kind is chosen yet; the first data descriptor sets it. F, E
        // and G count as different kinds, so a mix of them gives no plan.
        if (layout.plan_kind == StepKind::skip) layout.plan_kind = s.kind;
        if (s.kind != layout.plan_kind) return false;
        for (std::int32_t r = 0; r < s.repeat; ++r) {
          if (layout.record_plan.size() == max_planned_fields || column > max_layout_number) return false;
          layout.record_plan.push_back({std::int32_t(column), s.width, s.decimals});
          column += s.width;
        }
        break;
    }
  }
  return true;
}

// Appends steps [first, last) to the pass, groups and repeated data
// descriptors unrolled (a group runs its body at least once, as the
// statements walk it). Returns false when the pass grows too long.
bool unroll(const RecordLayout::Parsed& layout, std::size_t first, std::size_t last,
            std::vector<LayoutStep>& pass) {
  for (std::size_t i = first; i < last; ++i) {
    const LayoutStep& s = layout.steps[i];
    if (s.kind == StepKind::group_begin) {
      const std::size_t end = std::size_t(s.other);
      for (std::int32_t r = 0; r < (s.repeat > 1 ? s.repeat : 1); ++r)
        if (!unroll(layout, i + 1, end, pass)) return false;
      i = end;
      continue;
    }
    // Data descriptors are split so that each copy has its own entry, while a slash keeps its
    // repeat count: 2(I3,2/) gives the four steps I3, 2/, I3, 2/.
    const std::int32_t copies = is_data_step(s.kind) ? (s.repeat > 1 ? s.repeat : 1) : 1;
    for (std::int32_t r = 0; r < copies; ++r) {
      if (pass.size() == max_single_pass) return false;
      LayoutStep one = s;
      if (is_data_step(s.kind)) one.repeat = 1;
      pass.push_back(one);
    }
  }
  return true;
}

}  // namespace

// On a malformed notation `into` keeps the steps parsed before the error, so it is usable only
// when the returned text is empty. The record plan and the single pass are optional: failing to
// build one is no error, and the statements then walk the steps.
std::string parse_layout(std::string_view notation, RecordLayout::Parsed& into) {
  into = RecordLayout::Parsed{};
  into.notation = std::string(notation);
  Parser p{notation, 0, into, {}};
  if (!p.layout()) return p.error;
  // The steps are flat, so this scan covers nested groups too. The statements test the flag before
  // reverting: without a data descriptor in that part they would go round without end, taking no
  // item.
  for (std::size_t i = std::size_t(into.reversion_step); i < into.steps.size(); ++i)
    if (is_data_step(into.steps[i].kind)) into.reversion_has_data = true;
  std::int64_t column = 0;
  if (!plan_steps(into, into.reversion_step, std::int32_t(into.steps.size()), column)) {
    // plan_steps may stop after adding some fields, and a partial plan would be taken for a whole
    // one.
    into.record_plan.clear();
    into.plan_kind = StepKind::skip;
  }
  if (unroll(into, 0, into.steps.size(), into.single_pass)) {
    for (const LayoutStep& s : into.single_pass)
      if (is_data_step(s.kind)) ++into.single_pass_fields;
    // One slot for each step, skips and literals included, because write_statement moves through
    // both vectors side by side.
    into.last_edited.resize(into.single_pass.size());
  } else {
    into.single_pass.clear();
  }
  return {};
}

void layout_fault(std::string_view notation, std::string_view message) {
  // The lengths are passed because a string_view need not end in a null character.
  std::fprintf(stderr, "record layout \"%.*s\": %.*s\n", int(notation.size()), notation.data(),
               int(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}
