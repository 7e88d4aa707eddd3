/*
 * Joins parsed layouts to numbered units for whole read and write statements. The constructor
 * parses the notation once; each statement then hands the parsed form, its item list and a record
 * callback to read_statement or write_statement, which reach the unit only through that callback.
 * The StatementResult that comes back decides between a normal return and a failure report built
 * from its positions.
 */
#include "textio/record_layout.h"

#include <string>

#include "textio/failure.h"
#include "textio/layout_program.h"
#include "textio/layout_statements.h"
#include "textio/unit_table.h"

RecordLayout::RecordLayout(std::string_view notation) : parsed_(std::make_unique<Parsed>()) {
  const std::string error = parse_layout(notation, *parsed_);
  if (!error.empty()) layout_fault(notation, error);
}

// Defined here because unique_ptr needs the complete Parsed to delete it, and the header only
// declares that type.
RecordLayout::~RecordLayout() = default;

namespace {

bool next_unit_record(void* context, std::string_view& record) {
  return read_record(*static_cast<const int*>(context), record);
}

void write_unit_record(void* context, std::string_view record) {
  write_record(*static_cast<const int*>(context), record);
}

// `record` must have two writable characters past `length`, since the CR LF is stored there in
// place.
void write_unit_record_with_room(void* context, char* record, std::size_t length) {
  write_record_with_room(*static_cast<const int*>(context), record, length);
}

// What and where, for the line below the failure report.
std::string describe(const char* what, const RecordLayout& layout, const StatementResult& r) {
  std::string text = what;
  text += " in layout ";
  text += layout.parsed().notation;
  if (r.item_element > 0) text += ", item " + std::to_string(r.item_element);
  // Columns count from 1 and 0 means none is known; column 14 with width 13 prints as 14-26.
  if (r.column > 0) {
    text += ", record " + std::to_string(r.record) + " of the statement, columns " +
            std::to_string(r.column) + "-" + std::to_string(r.column + r.width - 1);
  }
  if (r.outcome == StatementOutcome::conversion_error) {
    text += ", field '";
    text += r.field;
    text += "'";
  }
  return text;
}

[[noreturn]] void statement_failure(int unit, const RecordLayout& layout, const StatementResult& r) {
  // The cases have no break: each relies on report_failure not returning.
  switch (r.outcome) {
    case StatementOutcome::conversion_error:
      report_failure(failure_conversion, unit, describe("input field that does not convert", layout, r));
    case StatementOutcome::type_mismatch:
      report_failure(failure_type_mismatch, unit, describe("descriptor and item of different kinds", layout, r));
    case StatementOutcome::no_data_descriptor:
      report_failure(failure_type_mismatch, unit, describe("items beyond the data descriptors", layout, r));
    default:
      report_failure(failure_end_of_file, unit,
                     describe(("end of file after " + std::to_string(r.record) + " records").c_str(), layout, r));
  }
}

}  // namespace

bool read_with_layout(int unit, const RecordLayout& layout, std::span<const InItem> list,
                      bool end_of_file_branch) {
  const StatementResult r = read_statement(layout.parsed(), list, RecordSource{next_unit_record, &unit});
  if (r.outcome == StatementOutcome::complete) return true;
  // Only the end of the file can be handed back to the caller; a conversion or type failure is
  // reported whatever the flag says.
  if (r.outcome == StatementOutcome::end_of_file && end_of_file_branch) return false;
  statement_failure(unit, layout, r);
}

namespace {

// The unit's records, after a record that was read already.
struct RecordsAfterPending {
  int unit;
  const std::string_view* pending;
};

bool next_record_after_pending(void* context, std::string_view& record) {
  auto* c = static_cast<RecordsAfterPending*>(context);
  // The pending record is given out once, before the unit is read again, because its view may
  // point into the input buffer that read_record refills.
  if (c->pending != nullptr) {
    record = *c->pending;
    c->pending = nullptr;
    return true;
  }
  return read_record(c->unit, record);
}

}  // namespace

void read_rest_with_layout(int unit, const RecordLayout& layout, std::span<const InItem> rest,
                           const std::string_view* pending, std::int64_t records_taken,
                           std::int64_t elements_taken) {
  RecordsAfterPending records{unit, pending};
  StatementResult r = read_statement(layout.parsed(), rest, RecordSource{next_record_after_pending, &records});
  if (r.outcome == StatementOutcome::complete) return;
  // The result counts from the start of `rest`, so with 2 records and 18 elements taken, record 1,
  // item 3 becomes record 3, item 21. Item 0 means no item and must stay 0.
  r.record += records_taken;
  if (r.item_element > 0) r.item_element += elements_taken;
  statement_failure(unit, layout, r);
}

void write_with_layout(int unit, const RecordLayout& layout, std::span<const OutItem> list) {
  const StatementResult r = write_statement(layout.parsed(), list, RecordSink{write_unit_record, &unit, write_unit_record_with_room});
  if (r.outcome != StatementOutcome::complete) statement_failure(unit, layout, r);
}
