#pragma once
// Free-form (list-directed) input of INTEGER, REAL and LOGICAL items, and
// free-form output of one text line.
#include <initializer_list>
#include <span>
#include <string_view>

#include "textio/items.h"

// Reads one statement from the unit's next record on. Returns true; at the end of
// the file returns false when `end_of_file_branch` is set (items read so far keep
// their new values) and otherwise ends the run with failure 24.
bool read_free_form(int unit, std::span<const InItem> list, bool end_of_file_branch = false);
inline bool read_free_form(int unit, std::initializer_list<InItem> list, bool end_of_file_branch = false) {
  return read_free_form(unit, std::span<const InItem>(list.begin(), list.size()), end_of_file_branch);
}

// One record: a blank, the text unchanged, CR LF. Without a text, one blank.
void write_free_form(int unit, std::string_view text = {});
