#include "textio/layout_statements.h"

#include <cstring>
#include <string>

#include "textio/input_conversion.h"
#include "textio/output_editing.h"

namespace {

std::int64_t element_count(const InItem& it) { return it.count; }
std::int64_t element_count(const OutItem&) { return 1; }

// The next element of an item list: items with no elements are passed over.
template <class Item>
struct ItemCursor {
  const Item* item;
  const Item* end;
  std::int64_t element = 0;  // within *item
  std::int64_t taken = 0;    // elements of the whole list taken so far

  ItemCursor(std::span<const Item> list) : item(list.data()), end(list.data() + list.size()) { settle(); }
  bool done() const { return item == end; }
  void settle() {
    while (item != end && element >= element_count(*item)) {
      ++item;
      element = 0;
    }
  }
  void advance() {
    ++element;
    ++taken;
    settle();
  }
};

struct GroupFrame {
  std::int32_t begin;  // index of the group_begin step
  std::int32_t left;   // passes still to make, this one included
};

bool kinds_meet(StepKind descriptor, ItemKind item) {
  switch (descriptor) {
    case StepKind::integer_field:
      return item == ItemKind::Integer;
    case StepKind::fixed_field:
    case StepKind::exponent_field:
    case StepKind::general_field:
      return item == ItemKind::Real;
    case StepKind::text_field:
      return item == ItemKind::Text;
    default:
      return false;
  }
}

}  // namespace

StatementResult read_statement(const RecordLayout::Parsed& layout, std::span<const InItem> list,
                               RecordSource source) {
  if (layout.has_literal) layout_fault(layout.notation, "a literal in a read statement");
  StatementResult result;
  ItemCursor<InItem> items(list);
  std::string_view record;
  // Whether the record holds a comma at all: most hold none, and then no field
  // needs searching for one.
  bool record_has_comma = false;
  auto next_record = [&]() {
    if (!source.next(source.context, record)) return false;
    ++result.record;
    record_has_comma = !record.empty() && std::memchr(record.data(), ',', record.size()) != nullptr;
    return true;
  };
  auto stop = [&](StatementOutcome outcome) {
    result.outcome = outcome;
    return result;
  };

  if (!next_record()) return stop(StatementOutcome::end_of_file);
  std::int64_t position = 0;  // column - 1; may lie past the record end

  // One field of data descriptor s at the position, into the next item; the
  // position moves past it. Returns false, with the outcome set, when the item
  // is of another kind or the field does not convert.
  auto read_field = [&](const LayoutStep& s) {
    const InItem& it = *items.item;
    if (!kinds_meet(s.kind, it.kind)) {
      result.column = position + 1;
      result.width = s.width;
      result.item_element = items.taken + 1;
      result.outcome = StatementOutcome::type_mismatch;
      return false;
    }
    const std::int64_t length = std::int64_t(record.size());
    std::string_view field;
    if (position < length) {
      const std::int64_t available = length - position;
      field = record.substr(std::size_t(position), std::size_t(s.width < available ? s.width : available));
    }
    std::int64_t after = position + s.width;
    if (s.kind != StepKind::text_field && record_has_comma && !field.empty()) {
      if (const void* comma = std::memchr(field.data(), ',', field.size())) {
        const std::size_t cut = std::size_t(static_cast<const char*>(comma) - field.data());
        field = field.substr(0, cut);
        after = position + std::int64_t(cut) + 1;
      }
    }
    bool converted = true;
    switch (s.kind) {
      case StepKind::integer_field:
        converted = field_to_integer(field, static_cast<INTEGER*>(it.target)[items.element]);
        break;
      case StepKind::text_field:
        field_to_text(field, s.width, static_cast<char*>(it.target) + items.element * std::int64_t(it.text_length),
                      it.text_length);
        break;
      default:
        converted = field_to_real(field, s.decimals, static_cast<REAL*>(it.target)[items.element]);
        break;
    }
    if (!converted) {
      result.column = position + 1;
      result.width = s.width;
      result.field = field;
      result.item_element = items.taken + 1;
      result.outcome = StatementOutcome::conversion_error;
      return false;
    }
    position = after;
    items.advance();
    return true;
  };

  const LayoutStep* const steps = layout.steps.data();
  const std::int32_t step_count = std::int32_t(layout.steps.size());

  // A layout that is one repeated group of a single field and a skip, such as
  // (9(E13.6,2X)), the bulk of the contour file: the same fields in the same
  // records as the walk below, without going through the steps for each field.
  if (step_count == 4 && steps[0].kind == StepKind::group_begin && is_data_step(steps[1].kind) &&
      steps[0].repeat >= 1 && steps[1].repeat == 1 && steps[2].kind == StepKind::skip &&
      steps[3].kind == StepKind::group_end && layout.reversion_step == 0) {
    const LayoutStep& field_step = steps[1];
    const std::int64_t skip = steps[2].width;
    const std::int32_t per_record = steps[0].repeat;
    for (;;) {
      for (std::int32_t n = 0; n < per_record; ++n) {
        if (items.done()) return stop(StatementOutcome::complete);
        if (!read_field(field_step)) return result;
        position += skip;
      }
      if (items.done()) return stop(StatementOutcome::complete);
      if (!next_record()) return stop(StatementOutcome::end_of_file);
      position = 0;
    }
  }

  GroupFrame groups[max_group_depth];
  int depth = 0;
  std::int32_t i = 0;

  for (;;) {
    if (i == step_count) {
      if (items.done()) return stop(StatementOutcome::complete);
      if (!layout.reversion_has_data) return stop(StatementOutcome::no_data_descriptor);
      if (!next_record()) return stop(StatementOutcome::end_of_file);
      position = 0;
      i = layout.reversion_step;
      depth = 0;
      continue;
    }
    const LayoutStep& s = steps[i];
    switch (s.kind) {
      case StepKind::group_begin:
        groups[depth++] = {i, s.repeat};
        ++i;
        continue;
      case StepKind::group_end:
        if (--groups[depth - 1].left > 0) {
          i = groups[depth - 1].begin + 1;
        } else {
          --depth;
          ++i;
        }
        continue;
      case StepKind::skip:
        position += s.width;
        ++i;
        continue;
      case StepKind::next_record:
        for (std::int32_t r = 0; r < s.repeat; ++r)
          if (!next_record()) return stop(StatementOutcome::end_of_file);
        position = 0;
        ++i;
        continue;
      case StepKind::stop_if_done:
        if (items.done()) return stop(StatementOutcome::complete);
        ++i;
        continue;
      case StepKind::literal:
        layout_fault(layout.notation, "a literal in a read statement");
      default:
        break;
    }

    // A data descriptor, r times.
    for (std::int32_t r = 0; r < s.repeat; ++r) {
      if (items.done()) return stop(StatementOutcome::complete);
      if (!read_field(s)) return result;
    }
    ++i;
  }
}

namespace {

// The record being built; it grows to the longest record written and stays.
thread_local std::string record_buffer;

struct RecordBuilder {
  std::int64_t position = 0;  // column - 1
  std::int64_t end = 0;       // characters placed so far, blanks between fields included

  // Room for `width` characters at the position, blanks up to it; returns where to write.
  char* place(std::int64_t width) {
    const std::int64_t stop = position + width;
    if (stop > std::int64_t(record_buffer.size())) record_buffer.resize(std::size_t(stop * 2 + 64));
    char* base = record_buffer.data();
    if (position > end) std::memset(base + end, ' ', std::size_t(position - end));
    char* at = base + position;
    position = stop;
    if (stop > end) end = stop;
    return at;
  }
  std::string_view text() const { return std::string_view(record_buffer.data(), std::size_t(end)); }
  void restart() { position = end = 0; }
};

}  // namespace

StatementResult write_statement(const RecordLayout::Parsed& layout, std::span<const OutItem> list,
                                RecordSink sink) {
  StatementResult result;
  ItemCursor<OutItem> items(list);
  RecordBuilder record;
  auto emit = [&]() {
    sink.write(sink.context, record.text());
    ++result.record;
    record.restart();
  };
  auto finish = [&]() {
    emit();
    result.outcome = StatementOutcome::complete;
    return result;
  };

  const LayoutStep* const steps = layout.steps.data();
  const std::int32_t step_count = std::int32_t(layout.steps.size());
  GroupFrame groups[max_group_depth];
  int depth = 0;
  std::int32_t i = 0;

  for (;;) {
    if (i == step_count) {
      if (items.done()) return finish();
      if (!layout.reversion_has_data) {
        result.outcome = StatementOutcome::no_data_descriptor;
        return result;
      }
      emit();
      i = layout.reversion_step;
      depth = 0;
      continue;
    }
    const LayoutStep& s = steps[i];
    switch (s.kind) {
      case StepKind::group_begin:
        groups[depth++] = {i, s.repeat};
        ++i;
        continue;
      case StepKind::group_end:
        if (--groups[depth - 1].left > 0) {
          i = groups[depth - 1].begin + 1;
        } else {
          --depth;
          ++i;
        }
        continue;
      case StepKind::skip:
        record.position += s.width;
        ++i;
        continue;
      case StepKind::next_record:
        for (std::int32_t r = 0; r < s.repeat; ++r) emit();
        ++i;
        continue;
      case StepKind::stop_if_done:
        if (items.done()) return finish();
        ++i;
        continue;
      case StepKind::literal: {
        const std::string_view text = layout.literal_text(s);
        if (!text.empty()) std::memcpy(record.place(std::int64_t(text.size())), text.data(), text.size());
        ++i;
        continue;
      }
      default:
        break;
    }

    for (std::int32_t r = 0; r < s.repeat; ++r) {
      if (items.done()) return finish();
      const OutItem& it = *items.item;
      if (!kinds_meet(s.kind, it.kind)) {
        result.column = record.position + 1;
        result.width = s.width;
        result.item_element = items.taken + 1;
        result.outcome = StatementOutcome::type_mismatch;
        return result;
      }
      char* field = record.place(s.width);
      switch (s.kind) {
        case StepKind::integer_field:
          edit_integer(field, s.width, it.integer);
          break;
        case StepKind::fixed_field:
          edit_fixed(field, s.width, s.decimals, it.real);
          break;
        case StepKind::exponent_field:
          edit_exponent(field, s.width, s.decimals, it.real);
          break;
        case StepKind::general_field:
          edit_general(field, s.width, s.decimals, it.real);
          break;
        default:
          edit_text(field, s.width, it.text);
          break;
      }
      items.advance();
    }
    ++i;
  }
}
