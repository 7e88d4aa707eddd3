#pragma once
// The read and write statements of record layouts, over any source or sink of
// records. read_with_layout and write_with_layout run them on a unit; tests run
// them on lines in memory.
#include <cstdint>
#include <span>
#include <string_view>

#include "textio/items.h"
#include "textio/layout_program.h"

// Gives the next record (without its line end) and true, or false at the end of
// the input. The record stays valid until the next call.
struct RecordSource {
  bool (*next)(void* context, std::string_view& record);
  void* context;
};

// Takes one complete record (without its line end).
struct RecordSink {
  void (*write)(void* context, std::string_view record);
  void* context;
  // When set, used instead of `write`: the record's `length` characters are
  // followed by two spare bytes that the sink may overwrite (room for a line
  // end, so that the record need not be copied).
  void (*write_with_room)(void* context, char* record, std::size_t length) = nullptr;
};

enum class StatementOutcome : std::uint8_t {
  complete,
  end_of_file,         // a record was needed and the input had none
  conversion_error,    // a field that does not read as its item's type
  type_mismatch,       // a data descriptor met an item of another kind
  no_data_descriptor,  // items remain and the layout has no data descriptor left for them
};

// Where a statement stopped, for the failure report.
struct StatementResult {
  StatementOutcome outcome = StatementOutcome::complete;
  std::int64_t record = 0;        // records read or written by the statement so far
  std::int64_t column = 0;        // first column (from 1) of the failing field
  std::int32_t width = 0;         // width of the failing field's descriptor
  std::string_view field;         // an input field that does not convert (valid until the next read)
  std::int64_t item_element = 0;  // 1-based element of the item list that failed
};

StatementResult read_statement(const RecordLayout::Parsed& layout, std::span<const InItem> list,
                               RecordSource source);
StatementResult write_statement(const RecordLayout::Parsed& layout, std::span<const OutItem> list,
                                RecordSink sink);
