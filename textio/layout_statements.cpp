#include "textio/layout_statements.h"

#include <bit>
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
  const Item* first;
  const Item* item;
  const Item* end;
  std::int64_t element = 0;  // within *item
  std::int64_t left = 0;     // elements of *item from `element` on

  explicit ItemCursor(std::span<const Item> list)
      : first(list.data()), item(list.data()), end(list.data() + list.size()) {
    settle();
  }
  bool done() const { return item == end; }
  // Moves on to `n` elements later, at most to the end of the current item.
  void advance(std::int64_t n = 1) {
    element += n;
    left -= n;
    if (left == 0) {
      ++item;
      settle();
    }
  }
  // Elements of the whole list taken so far, for failure reports.
  std::int64_t taken() const {
    std::int64_t n = element;
    for (const Item* i = first; i != item; ++i) n += element_count(*i) > 0 ? element_count(*i) : 0;
    return n;
  }

 private:
  // From the current item on, to the first one with elements.
  void settle() {
    element = 0;
    while (item != end && (left = element_count(*item)) <= 0) ++item;
  }
};

// The open repeat groups of a statement's walk through its layout steps.
struct GroupStack {
  struct Frame {
    std::int32_t begin;  // index of the group_begin step
    std::int32_t left;   // passes still to make, this one included
  };
  Frame frames[max_group_depth];
  int depth = 0;

  // At a group_begin step `i` of `repeat` passes: the step to go on with.
  std::int32_t enter(std::int32_t i, std::int32_t repeat) {
    frames[depth++] = {i, repeat};
    return i + 1;
  }
  // At a group_end step `i`: back to the group's first step for another pass, or on.
  std::int32_t leave(std::int32_t i) {
    // With repeat 3 the walk goes back twice, as `left` drops to 2 and then 1; the third arrival
    // pops the frame.
    if (--frames[depth - 1].left > 0) return frames[depth - 1].begin + 1;
    --depth;
    return i + 1;
  }
};

// The kind of item that a data descriptor takes.
ItemKind item_kind_taken(StepKind descriptor) {
  switch (descriptor) {
    case StepKind::integer_field:
      return ItemKind::Integer;
    case StepKind::text_field:
      return ItemKind::Text;
    default:
      return ItemKind::Real;
  }
}

bool kinds_meet(StepKind descriptor, ItemKind item) {
  return is_data_step(descriptor) && item == item_kind_taken(descriptor);
}

// Where a field stands in its record: column (from 0) and width.
struct FieldPlace {
  std::int64_t column;
  std::int32_t width;
};

// The characters of the record from `position` on, at most `width` of them;
// those beyond the record end are blanks and left out.
inline std::string_view field_at(std::string_view record, std::int64_t position, std::int32_t width) {
  const std::int64_t length = std::int64_t(record.size());
  // Without this test the pointer below could lie beyond the record. With 10 characters, position
  // 8 and width 5 give the last 2.
  if (position >= length) return {};
  const std::int64_t available = length - position;
  return std::string_view(record.data() + position, std::size_t(width < available ? width : available));
}

// A numeric field, which a comma ends early; returns where the next field starts.
inline std::int64_t numeric_field(std::string_view record, bool record_has_comma, std::int64_t position,
                                  std::int32_t width, std::string_view& field) {
  field = field_at(record, position, width);
  if (record_has_comma && !field.empty()) {
    if (const void* comma = std::memchr(field.data(), ',', field.size())) {
      // In a record 12,345 read with width 5 the first field is 12 and the next one starts at
      // position 3 instead of 5. The comma itself is skipped.
      const std::size_t cut = std::size_t(static_cast<const char*>(comma) - field.data());
      field = field.substr(0, cut);
      return position + std::int64_t(cut) + 1;
    }
  }
  return position + width;
}

}  // namespace

StatementResult read_statement(const RecordLayout::Parsed& layout, std::span<const InItem> list,
                               RecordSource source) {
  if (layout.has_literal) layout_fault(layout.notation, "a literal in a read statement");
  StatementResult result;
  ItemCursor<InItem> items(list);
  std::string_view record;
  bool record_has_comma = false;  // most records have none: no field needs a search then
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
  const LayoutStep* const steps = layout.steps.data();
  const std::int32_t step_count = std::int32_t(layout.steps.size());
  GroupStack groups;
  std::int32_t i = 0;

  const PlannedField* const plan = layout.record_plan.data();
  const std::int64_t plan_size = std::int64_t(layout.record_plan.size());
  // Where the plan's last field ends (its fields lie left to right): a record
  // at least that long holds every field whole, none cut at the record end.
  const std::int64_t plan_end = plan_size > 0 ? plan[plan_size - 1].column + plan[plan_size - 1].width : 0;

  // Reads `count` fields of one kind into the next elements of the list, in
  // runs over the elements of one item. `read_field(it, e, n, field)` reads the
  // n-th of the fields into element e of item it, setting `field`, and returns
  // false when the field does not convert; `place(n)` tells where that field
  // stands, for failure reports. Returns false, with the result set, when the
  // statement ends among these fields.
  auto read_fields = [&](std::int64_t count, ItemKind kind, auto place, auto read_field) {
    std::int64_t n = 0;
    while (n < count) {
      if (items.done()) {
        result.outcome = StatementOutcome::complete;
        return false;
      }
      const InItem& it = *items.item;
      if (it.kind != kind) {
        const FieldPlace at = place(n);
        result.column = at.column + 1;
        result.width = at.width;
        result.item_element = items.taken() + 1;
        result.outcome = StatementOutcome::type_mismatch;
        return false;
      }
      const std::int64_t run = count - n < items.left ? count - n : items.left;
      for (std::int64_t k = 0; k < run; ++k) {
        std::string_view field;
        if (!read_field(it, items.element + k, n + k, field)) {
          const FieldPlace at = place(n + k);
          result.column = at.column + 1;
          result.width = at.width;
          result.field = field;
          result.item_element = items.taken() + k + 1;
          result.outcome = StatementOutcome::conversion_error;
          return false;
        }
      }
      n += run;
      items.advance(run);
    }
    return true;
  };

  for (;;) {
    if (i == step_count) {
      if (items.done()) return stop(StatementOutcome::complete);
      if (!layout.reversion_has_data) return stop(StatementOutcome::no_data_descriptor);
      if (!next_record()) return stop(StatementOutcome::end_of_file);
      position = 0;
      i = layout.reversion_step;
      groups.depth = 0;
      continue;
    }

    // A pass from the reversion point at column 1 of a record without commas:
    // the fields' columns are known, no step needs a walk.
    if (i == layout.reversion_step && position == 0 && groups.depth == 0 && plan_size > 0 && !record_has_comma) {
      const bool whole_fields = std::int64_t(record.size()) >= plan_end;
      auto plan_field = [&](std::int64_t n) {
        const PlannedField& f = plan[n];
        return whole_fields ? std::string_view(record.data() + f.column, std::size_t(f.width))
                            : field_at(record, f.column, f.width);
      };
      auto planned = [plan](std::int64_t n) { return FieldPlace{plan[n].column, plan[n].width}; };
      bool completed = false;
      switch (layout.plan_kind) {
        case StepKind::integer_field:
          completed = read_fields(plan_size, ItemKind::Integer, planned,
                                  [&](const InItem& it, std::int64_t e, std::int64_t n, std::string_view& field) {
                                    field = plan_field(n);
                                    return field_to_integer(field, static_cast<INTEGER*>(it.target)[e]);
                                  });
          break;
        case StepKind::text_field:
          completed = read_fields(plan_size, ItemKind::Text, planned,
                                  [&](const InItem& it, std::int64_t e, std::int64_t n, std::string_view& field) {
                                    field = plan_field(n);
                                    field_to_text(field, plan[n].width,
                                                  static_cast<char*>(it.target) + e * std::int64_t(it.text_length),
                                                  it.text_length);
                                    return true;
                                  });
          break;
        default:
          completed = read_fields(plan_size, ItemKind::Real, planned,
                                  [&](const InItem& it, std::int64_t e, std::int64_t n, std::string_view& field) {
                                    field = plan_field(n);
                                    return field_to_real(field, plan[n].decimals, static_cast<REAL*>(it.target)[e]);
                                  });
          break;
      }
      if (!completed) return result;
      i = step_count;
      continue;
    }

    const LayoutStep& s = steps[i];
    switch (s.kind) {
      case StepKind::group_begin:
        i = groups.enter(i, s.repeat);
        continue;
      case StepKind::group_end:
        i = groups.leave(i);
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

    // A data descriptor, r times, each field where the last one ended.
    auto here = [&](std::int64_t) { return FieldPlace{position, s.width}; };
    bool completed = false;
    switch (s.kind) {
      case StepKind::integer_field:
        completed = read_fields(s.repeat, ItemKind::Integer, here,
                                [&](const InItem& it, std::int64_t e, std::int64_t, std::string_view& field) {
                                  const std::int64_t after =
                                      numeric_field(record, record_has_comma, position, s.width, field);
                                  if (!field_to_integer(field, static_cast<INTEGER*>(it.target)[e])) return false;
                                  position = after;
                                  return true;
                                });
        break;
      case StepKind::text_field:
        completed = read_fields(s.repeat, ItemKind::Text, here,
                                [&](const InItem& it, std::int64_t e, std::int64_t, std::string_view& field) {
                                  field = field_at(record, position, s.width);
                                  field_to_text(field, s.width,
                                                static_cast<char*>(it.target) + e * std::int64_t(it.text_length),
                                                it.text_length);
                                  position += s.width;
                                  return true;
                                });
        break;
      default:
        completed = read_fields(s.repeat, ItemKind::Real, here,
                                [&](const InItem& it, std::int64_t e, std::int64_t, std::string_view& field) {
                                  const std::int64_t after =
                                      numeric_field(record, record_has_comma, position, s.width, field);
                                  if (!field_to_real(field, s.decimals, static_cast<REAL*>(it.target)[e])) return false;
                                  position = after;
                                  return true;
                                });
        break;
    }
    if (!completed) return result;
    ++i;
  }
}

namespace {

// The record being built; it grows to the longest record written and stays.
thread_local std::string record_buffer;

// One record under construction in `record_buffer`. The thread has a single buffer, so one builder
// at a time may use it. A skip moves `position` ahead of `end`, and the gap joins the record only
// when something is placed after it: (I3,5X) gives a record of 3 characters.
struct RecordBuilder {
  std::int64_t position = 0;  // column - 1
  std::int64_t end = 0;       // characters placed so far, blanks between fields included

  // Room for `width` characters at the position, blanks up to it; returns where to write.
  char* place(std::int64_t width) {
    const std::int64_t stop = position + width;
    // Growing to more than twice the need keeps resizes rare. A resize can move the buffer, so the
    // returned pointer holds only until the next call.
    if (stop > std::int64_t(record_buffer.size())) record_buffer.resize(std::size_t(stop * 2 + 64));
    char* base = record_buffer.data();
    // The buffer still holds characters of earlier records, so a skipped gap must be overwritten.
    if (position > end) std::memset(base + end, ' ', std::size_t(position - end));
    char* at = base + position;
    position = stop;
    if (stop > end) end = stop;
    return at;
  }
  std::string_view text() const { return std::string_view(record_buffer.data(), std::size_t(end)); }
  // The record's characters, with two spare bytes after them.
  char* text_with_room() const {
    if (std::int64_t(record_buffer.size()) < end + 2) record_buffer.resize(std::size_t(end * 2 + 64));
    return record_buffer.data();
  }
  void restart() { position = end = 0; }
};

}  // namespace

StatementResult write_statement(const RecordLayout::Parsed& layout, std::span<const OutItem> list,
                                RecordSink sink) {
  StatementResult result;
  ItemCursor<OutItem> items(list);
  RecordBuilder record;
  auto emit = [&]() {
    if (sink.write_with_room != nullptr)
      sink.write_with_room(sink.context, record.text_with_room(), std::size_t(record.end));
    else
      sink.write(sink.context, record.text());
    ++result.record;
    record.restart();
  };
  auto finish = [&]() {
    emit();
    result.outcome = StatementOutcome::complete;
    return result;
  };

  auto edit_field = [](const LayoutStep& s, const OutItem& it, char* field) {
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
  };
  // One field of data descriptor s into the record from the next item.
  // Returns false, with the outcome set, when the item is of another kind.
  // With `edited`, a numeric field whose value is the one it held last time
  // takes the text edited then.
  auto write_field = [&](const LayoutStep& s, RecordLayout::Parsed::EditedField* edited = nullptr) {
    const OutItem& it = *items.item;
    if (!kinds_meet(s.kind, it.kind)) {
      result.column = record.position + 1;
      result.width = s.width;
      result.item_element = items.taken() + 1;
      result.outcome = StatementOutcome::type_mismatch;
      return false;
    }
    char* field = record.place(s.width);
    if (edited != nullptr && s.kind != StepKind::text_field && s.width <= std::int32_t(sizeof edited->text)) {
      const std::uint32_t bits = s.kind == StepKind::integer_field ? std::uint32_t(it.integer)
                                                                    : std::bit_cast<std::uint32_t>(it.real);
      if (edited->valid && edited->value_bits == bits) {
        std::memcpy(field, edited->text, std::size_t(s.width));
      } else {
        edit_field(s, it, field);
        std::memcpy(edited->text, field, std::size_t(s.width));
        edited->value_bits = bits;
        edited->valid = true;
      }
    } else {
      edit_field(s, it, field);
    }
    items.advance();
    return true;
  };

  // Items that the layout's descriptors can all take (every output statement
  // of the system): the statement is one pass through the layout, walked
  // unrolled, with the same results as the walk below.
  if (!layout.single_pass.empty() && std::int64_t(list.size()) <= layout.single_pass_fields) {
    RecordLayout::Parsed::EditedField* edited = layout.last_edited.data();
    for (const LayoutStep& s : layout.single_pass) {
      RecordLayout::Parsed::EditedField* const this_step = edited++;
      switch (s.kind) {
        case StepKind::skip:
          record.position += s.width;
          continue;
        case StepKind::next_record:
          for (std::int32_t r = 0; r < s.repeat; ++r) emit();
          continue;
        case StepKind::stop_if_done:
          if (items.done()) return finish();
          continue;
        case StepKind::literal: {
          const std::string_view text = layout.literal_text(s);
          if (!text.empty()) std::memcpy(record.place(std::int64_t(text.size())), text.data(), text.size());
          continue;
        }
        default:
          if (items.done()) return finish();
          if (!write_field(s, this_step)) return result;
          continue;
      }
    }
    return finish();
  }

  const LayoutStep* const steps = layout.steps.data();
  const std::int32_t step_count = std::int32_t(layout.steps.size());
  GroupStack groups;
  std::int32_t i = 0;

  for (;;) {
    if (i == step_count) {
      if (items.done()) return finish();
      // An output statement ends at the layout's closing parenthesis: items
      // left over are a fault of the calling code, and the record they would
      // have continued is not written.
      result.item_element = items.taken() + 1;
      result.outcome = StatementOutcome::no_data_descriptor;
      return result;
    }
    const LayoutStep& s = steps[i];
    switch (s.kind) {
      case StepKind::group_begin:
        i = groups.enter(i, s.repeat);
        continue;
      case StepKind::group_end:
        i = groups.leave(i);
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
      if (!write_field(s)) return result;
    }
    ++i;
  }
}
