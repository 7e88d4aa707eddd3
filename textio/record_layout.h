#pragma once
// Record layouts in edit-descriptor notation, parsed once, and the two
// statements that read and write records with them.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>

#include "textio/items.h"

class RecordLayout {
 public:
  // `notation` such as "(//8X,4I8)" or "(F8.1,2(1X,G10.3),' text')"; a layout is a
  // constant of the code that uses it and is parsed once, at construction.
  explicit RecordLayout(std::string_view notation);
  ~RecordLayout();
  RecordLayout(const RecordLayout&) = delete;
  RecordLayout& operator=(const RecordLayout&) = delete;

  struct Parsed;  // the parsed descriptor list, defined by the implementation
  const Parsed& parsed() const { return *parsed_; }

 private:
  std::unique_ptr<Parsed> parsed_;
};

// Reads one statement. Returns true; at the end of the file returns false when
// `end_of_file_branch` is set and otherwise ends the run with failure 24.
bool read_with_layout(int unit, const RecordLayout& layout, std::span<const InItem> list,
                      bool end_of_file_branch = false);
inline bool read_with_layout(int unit, const RecordLayout& layout, std::initializer_list<InItem> list,
                             bool end_of_file_branch = false) {
  return read_with_layout(unit, layout, std::span<const InItem>(list.begin(), list.size()),
                          end_of_file_branch);
}

// Goes on with a read statement that a reader of its own began: the statement's
// first `records_taken` records gave the first `elements_taken` elements of its
// list, `rest` is the rest of the list, and `pending`, unless null, is the next
// record, already read. Every pass of `layout` must begin at its first step.
// The outcome and any failure report are those of the whole statement.
void read_rest_with_layout(int unit, const RecordLayout& layout, std::span<const InItem> rest,
                           const std::string_view* pending, std::int64_t records_taken,
                           std::int64_t elements_taken);

// Writes one statement: one record and its CR LF in one platform write.
void write_with_layout(int unit, const RecordLayout& layout, std::span<const OutItem> list);
inline void write_with_layout(int unit, const RecordLayout& layout, std::initializer_list<OutItem> list = {}) {
  write_with_layout(unit, layout, std::span<const OutItem>(list.begin(), list.size()));
}
