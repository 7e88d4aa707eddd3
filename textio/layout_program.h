#pragma once
// The parsed form of a record layout: a flat list of steps that the read and
// write statements walk, with groups marked by begin and end steps.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "textio/record_layout.h"

enum class StepKind : std::uint8_t {
  integer_field,   // Iw
  fixed_field,     // Fw.d
  exponent_field,  // Ew.d
  general_field,   // Gw.d
  text_field,      // Aw
  skip,            // nX
  next_record,     // /
  stop_if_done,    // :
  literal,         // 'text'
  group_begin,     // r(
  group_end,       // )
};

inline bool is_data_step(StepKind k) { return k <= StepKind::text_field; }

struct LayoutStep {
  StepKind kind;
  std::int32_t repeat = 1;   // copies of the descriptor or of the group
  std::int32_t width = 0;    // w of a data descriptor, n of nX
  std::int32_t decimals = 0; // d of Fw.d, Ew.d, Gw.d
  std::int32_t other = 0;    // group_begin: index of its group_end; group_end: index of its group_begin;
                             // literal: offset of its text in the literal pool
  std::int32_t length = 0;   // literal: number of characters
};

// One field of a record pass that needs no walk through the steps.
struct PlannedField {
  std::int32_t column;    // from 0
  std::int32_t width;
  std::int32_t decimals;
};

struct RecordLayout::Parsed {
  std::string notation;            // as written, for messages
  std::vector<LayoutStep> steps;   // the descriptors inside the outer parentheses
  std::string literals;            // the text of every literal, undoubled, one after another
  std::int32_t reversion_step = 0; // where a statement goes on when items outlast the layout
  bool reversion_has_data = false; // the part from reversion_step on holds a data descriptor
  bool has_literal = false;
  // The fields of one pass from reversion_step to the end, from column 1, when
  // that part holds data descriptors of one kind and skips only (no slash,
  // colon or literal); empty otherwise. An input record read in such a pass
  // takes its fields straight from this list.
  std::vector<PlannedField> record_plan;
  StepKind plan_kind = StepKind::skip;
  // One pass through the layout with every group and repeat count unrolled:
  // the steps a write statement walks when its items do not outlast the
  // layout, without group steps. Empty when the pass would be long.
  std::vector<LayoutStep> single_pass;
  std::int32_t single_pass_fields = 0;  // data descriptors in it
  // For each step of the unrolled pass, the text its numeric field was last
  // edited to and the value it came from. Editing is a function of descriptor
  // and value alone, and consecutive records often repeat a value in the same
  // field (the distance of every layer of a segment, the empty-cell value).
  struct EditedField {
    std::uint32_t value_bits = 0;
    bool valid = false;
    char text[16] = {};
  };
  mutable std::vector<EditedField> last_edited;

  std::string_view literal_text(const LayoutStep& s) const {
    return std::string_view(literals).substr(std::size_t(s.other), std::size_t(s.length));
  }
};

// The longest unrolled pass that a layout keeps.
inline constexpr std::size_t max_single_pass = 256;

// The deepest group nesting the statements can walk.
inline constexpr int max_group_depth = 8;
// Widths and repeat counts above this are taken for a mistyped layout.
inline constexpr std::int32_t max_layout_number = 100000;

// Parses `notation` into `into`. Returns an empty text, or for a malformed
// notation a message naming the column and what is wrong there. The layout
// constructor aborts on that message: layouts are constants of the code.
std::string parse_layout(std::string_view notation, RecordLayout::Parsed& into);

// A layout used against its nature (a malformed notation, a literal in a read
// statement) is a fault of the calling code: the message names the layout, then
// the run aborts.
[[noreturn]] void layout_fault(std::string_view notation, std::string_view message);
