#include "input/control_cards.h"

#include <memory>
#include <string>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "input/control_value_range.h"
#include "state/dimensions.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

CardField card_field(INTEGER& v) { return {ItemKind::Integer, 0, &v, nullptr}; }
CardField card_field(REAL& v) { return {ItemKind::Real, 0, &v, nullptr}; }
CardField card_field(TEXT<8>& v) { return {ItemKind::Text, 8, v.c, nullptr}; }
CardField card_field(TEXT<72>& v) { return {ItemKind::Text, 72, v.c, nullptr}; }
CardField card_field(Array<INTEGER>& a) { return {ItemKind::Integer, 0, nullptr, &a}; }
CardField card_field(Array<REAL>& a) { return {ItemKind::Real, 0, nullptr, &a}; }
CardField card_field(Array<TEXT<8>>& a) { return {ItemKind::Text, 8, nullptr, &a}; }
CardField card_field(Array<TEXT<72>>& a) { return {ItemKind::Text, 72, nullptr, &a}; }

namespace {

std::int64_t at_least_0(std::int64_t n) { return n < 0 ? 0 : n; }

// Address of element (i) or (i, j) of a field's table; every index is in range
// (the card's counts are checked first, and the array checks them again in
// checked builds).
void* element_address(const CardField& f, std::int64_t i) {
  switch (f.kind) {
    case ItemKind::Integer: return &(*static_cast<Array<INTEGER>*>(f.array))(i);
    case ItemKind::Real: return &(*static_cast<Array<REAL>*>(f.array))(i);
    default:
      if (f.text_length == 72) return (*static_cast<Array<TEXT<72>>*>(f.array))(i).c;
      return (*static_cast<Array<TEXT<8>>*>(f.array))(i).c;
  }
}
void* element_address(const CardField& f, std::int64_t i, std::int64_t j) {
  switch (f.kind) {
    case ItemKind::Integer: return &(*static_cast<Array<INTEGER>*>(f.array))(i, j);
    case ItemKind::Real: return &(*static_cast<Array<REAL>*>(f.array))(i, j);
    default:
      if (f.text_length == 72) return (*static_cast<Array<TEXT<72>>*>(f.array))(i, j).c;
      return (*static_cast<Array<TEXT<8>>*>(f.array))(i, j).c;
  }
}

InItem scalar_item(const CardField& f) { return {f.kind, f.text_length, f.scalar, 1}; }
InItem element_item(const CardField& f, std::int64_t i) { return {f.kind, f.text_length, element_address(f, i), 1}; }

// Items for `n` elements of a table evenly spaced from `first` to `last` (a run
// along one of its indices), at every `stride`-th place from `at`. Only the two
// ends are taken through the table's indexing, which checked builds check.
void place_element_items(const CardField& f, void* first, void* last, std::int64_t n, InItem* at,
                         std::int64_t stride) {
  char* const base = static_cast<char*>(first);
  const std::ptrdiff_t step = n > 1 ? (static_cast<char*>(last) - base) / (n - 1) : 0;
  for (std::int64_t e = 0; e < n; ++e) at[e * stride] = {f.kind, f.text_length, base + e * step, 1};
}

// A run of n consecutive elements from (1) or from (1, e).
InItem run_item(const CardField& f, std::int64_t n) { return {f.kind, f.text_length, element_address(f, 1), n}; }
InItem run_item(const CardField& f, std::int64_t e, std::int64_t n) {
  return {f.kind, f.text_length, element_address(f, 1, e), n};
}

// Rows of a field's table along index `d` (0 when the table has fewer indices).
std::int64_t rows_of(const CardField& f, int d) { return f.array->rank() >= d ? f.array->extent(d) : 0; }

[[noreturn]] void count_exceeds(const ControlCard& card, const std::string& what, std::int64_t n, std::int64_t rows,
                                const char* entity = nullptr, std::int64_t e = 0) {
  std::string detail = std::string("card ") + card.name + ": " + what + " " + std::to_string(n);
  if (entity != nullptr) detail += std::string(" for ") + entity + " " + std::to_string(e);
  detail += " exceeds " + std::to_string(rows) + " rows";
  report_control_value_out_of_range(detail);
}

std::int64_t list_length(const ControlCard& card, std::int64_t e) {
  if (card.lengths == nullptr) return at_least_0(*card.length);
  // The lengths table has one row per entity; guard it all the same.
  if (e > card.lengths->extent(1))
    count_exceeds(card, std::string(card.entity_name) + " count", e, card.lengths->extent(1));
  return at_least_0((*card.lengths)(e));
}

// Every count of the card against the tables it fills, before anything is read.
void check_counts(const ControlCard& card) {
  if (card.shape == CardShape::single_line) return;
  const std::int64_t n = at_least_0(*card.count);
  if (card.shape == CardShape::per_entity || card.shape == CardShape::list) {
    for (const CardField& f : card.fields)
      if (n > rows_of(f, 1)) count_exceeds(card, card.count_name, n, rows_of(f, 1));
    return;
  }
  const CardField& table = card.fields.back();
  const int entity_index = card.axis == ListAxis::first_index ? 2 : 1;
  const int value_index = card.axis == ListAxis::first_index ? 1 : 2;
  const std::string entities = std::string(card.entity_name) + " count";
  for (std::size_t k = 0; k + 1 < card.fields.size(); ++k)
    if (n > rows_of(card.fields[k], 1)) count_exceeds(card, entities, n, rows_of(card.fields[k], 1));
  if (n > 0 && n > rows_of(table, entity_index)) count_exceeds(card, entities, n, rows_of(table, entity_index));
  for (std::int64_t e = 1; e <= n; ++e) {
    const std::int64_t m = list_length(card, e);
    if (m > rows_of(table, value_index))
      count_exceeds(card, card.length_name, m, rows_of(table, value_index), card.entity_name, e);
  }
}

const RecordLayout& opening_lines_layout() {
  static const RecordLayout layout("(/)");
  return layout;
}

// Each card's layout, parsed once, in the order of the card table.
const std::vector<std::unique_ptr<RecordLayout>>& card_layouts() {
  static const std::vector<std::unique_ptr<RecordLayout>> layouts = [] {
    std::vector<std::unique_ptr<RecordLayout>> v;
    for (const ControlCard& c : control_card_table()) v.push_back(std::make_unique<RecordLayout>(c.layout));
    return v;
  }();
  return layouts;
}

// The item list of a statement; kept between statements so reading allocates
// only when a list outgrows every earlier one.
std::vector<InItem>& statement_items() {
  static std::vector<InItem> items;
  items.clear();
  return items;
}

// Reads one card at the control file's position; a count above the extent of a
// table it fills ends the run before anything is stored.
void read_card(const ControlCard& card, const RecordLayout& layout) {
  check_counts(card);
  std::vector<InItem>& items = statement_items();
  switch (card.shape) {
    case CardShape::single_line:
      for (const CardField& f : card.fields) items.push_back(scalar_item(f));
      read_with_layout(control_file_unit, layout, items);
      return;
    case CardShape::per_entity: {
      // Entity by entity, each entity's fields in field order.
      const std::int64_t n = at_least_0(*card.count);
      const std::int64_t field_count = std::int64_t(card.fields.size());
      items.resize(std::size_t(n * field_count));
      if (n > 0) {
        for (std::int64_t k = 0; k < field_count; ++k) {
          const CardField& f = card.fields[std::size_t(k)];
          place_element_items(f, element_address(f, 1), element_address(f, n), n, items.data() + k, field_count);
        }
      }
      read_with_layout(control_file_unit, layout, items);
      return;
    }
    case CardShape::list: {
      const std::int64_t n = at_least_0(*card.count);
      if (n > 0) items.push_back(run_item(card.fields.front(), n));
      read_with_layout(control_file_unit, layout, items);
      return;
    }
    case CardShape::per_entity_list: {
      read_with_layout(control_file_unit, opening_lines_layout(), items);
      const std::int64_t n = at_least_0(*card.count);
      const CardField& table = card.fields.back();
      for (std::int64_t e = 1; e <= n; ++e) {
        std::vector<InItem>& entity_items = statement_items();
        for (std::size_t k = 0; k + 1 < card.fields.size(); ++k) entity_items.push_back(element_item(card.fields[k], e));
        const std::int64_t m = list_length(card, e);
        if (card.axis == ListAxis::first_index) {
          if (m > 0) entity_items.push_back(run_item(table, e, m));
        } else if (m > 0) {
          const std::size_t own_fields = entity_items.size();
          entity_items.resize(own_fields + std::size_t(m));
          place_element_items(table, element_address(table, e, 1), element_address(table, e, m),
                              m, entity_items.data() + own_fields, 1);
        }
        read_with_layout(control_file_unit, layout, entity_items);
      }
      return;
    }
  }
}

}  // namespace

void read_control_cards() {
  // Kept for failure reports about card values after the file is closed.
  control_file_path = unit_file_name(control_file_unit);
  const std::vector<ControlCard>& cards = control_card_table();
  const std::vector<std::unique_ptr<RecordLayout>>& layouts = card_layouts();
  for (std::size_t k = 0; k < cards.size(); ++k) read_card(cards[k], *layouts[k]);
  disconnect_unit(control_file_unit);
  check_grid();
}
