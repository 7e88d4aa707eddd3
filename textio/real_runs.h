#pragma once
// Reading a run of consecutive REAL elements with a layout of Ew.d fields at
// fixed columns, such as (9(E13.6,2X)), the statement that reads nearly all of
// a contour file.
#include <cstdint>

#include "state/element_types.h"
#include "textio/record_layout.h"

// The same as read_with_layout(unit, layout, {items(first, count)}), values,
// records taken and failure reports alike. Fields in the form E13.6 output
// gives are read by their columns; the first record with any other field (a
// blank, a comma, a record cut short, another exponent form) and the rest of
// the statement go through the general statement.
void read_real_run(int unit, const RecordLayout& layout, REAL* first, std::int64_t count);
