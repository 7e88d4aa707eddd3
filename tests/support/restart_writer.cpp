/*
 * Describes the restart records as lists of typed pointers into the live model state. Writing
 * turns the pointers into value texts, the texts into lines and the lines into a file; the pattern
 * functions walk the same list to set the state and later to compare it. Both walks number the
 * items as they go, so they must meet them in the same order. The pointers are raw, so the list
 * must be built again once an array gets new storage.
 */
#include "tests/support/restart_writer.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "init/init_scalars.h"
#include "state/dimensions.h"
#include "input/card_scalars.h"
#include "state/model_state.h"

namespace {

// The letter must fit T, because later code casts the untyped pointer by it alone. An array of
// size 0 adds no text but still uses up an item number in the pattern.
template <class T>
RestartItem whole(const char* name, char kind, Array<T>& a) {
  return {name, kind, a.data(), a.size()};
}

RestartItem scalar(const char* name, INTEGER& v) { return {name, 'I', &v, 1}; }
RestartItem scalar(const char* name, REAL& v) { return {name, 'R', &v, 1}; }

// Plane p of the hydrodynamic output field, taken straight from the field.
RestartItem hydro_plane(const char* name, std::int64_t p) {
  // Planes lie one after another, counted from 1: with 4 layers and 5 segments, plane 3 starts at
  // element 40.
  const std::int64_t plane = extent_product(layer_count, segment_count);
  REAL* first = hydro_output_field.size() == 0 ? hydro_output_field.data()
                                                : hydro_output_field.data() + (p - 1) * plane;
  return {name, 'R', first, plane};
}

std::string real_text(REAL v) {
  char buffer[40];
  // Nine significant digits bring a single-precision value back exactly: 0.1 is written as
  // 0.100000001 and reads as the same float.
  std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
  return buffer;
}

std::string value_text(const RestartItem& item, std::int64_t n) {
  switch (item.kind) {
    case 'I':
      return std::to_string(static_cast<INTEGER*>(item.first)[n]);
    case 'R':
      return real_text(static_cast<REAL*>(item.first)[n]);
    default:
      return static_cast<LOGICAL*>(item.first)[n] ? "T" : "F";
  }
}

// Value n of item a: distinct for every (a, n) and exact in single precision.
double pattern_value(std::int64_t a, std::int64_t n, bool runs) {
  // The factor 100 leaves room for item numbers 0 to 99, and the list has 85 items. Item 7 has 7,
  // -107, 207 and so on; with runs, its values 3 to 5 are all -107.
  const std::int64_t m = runs ? n / 3 : n;
  const double v = double(m * 100 + a);
  return m % 2 == 1 ? -v : v;
}

// Item 1 gives F, T, F; with runs, F for values 0 to 2, then T for 3 to 5.
bool pattern_truth(std::int64_t a, std::int64_t n, bool runs) { return ((runs ? n / 3 : n) + a) % 2 == 0; }

// The restored surface layers are layer indices, which the reader checks
// against the grid: they run down from the last layer to 0, taking every
// value the grid allows (0 and the last layer included).
INTEGER pattern_integer(const RestartItem& item, std::int64_t a, std::int64_t n, bool runs) {
  // The array is known by the address that whole() stored, not by the item's name.
  if (item.first == static_cast<void*>(segment_top_layer.data())) {
    const std::int64_t m = runs ? n / 3 : n;
    // With 5 layers the modulus is 6, so values 0 to 6 become 5, 4, 3, 2, 1, 0 and 5 again.
    return INTEGER(layer_count - m % (std::int64_t(layer_count) + 1));
  }
  return INTEGER(pattern_value(a, n, runs));
}

}  // namespace

// The order follows no simple rule: output group 5 stands before group 3 in the second record but
// after it in the fourth. An item's place also fixes its number in the pattern, so inserting one
// changes the values of the items behind it.
std::vector<std::vector<RestartItem>> restart_records() {
  return {
      {scalar("restart_integer_1", restart_integer_1), scalar("restart_integer_2", restart_integer_2),
       scalar("restart_integer_3", restart_integer_3), scalar("restart_integer_4", restart_integer_4)},
      {scalar("time_step_index", time_step_index),
       whole("output_group_1_date_index", 'I', output_group_1_date_index),
       scalar("card85_date_index", card85_date_index),
       whole("output_group_5_date_index", 'I', output_group_5_date_index),
       whole("output_group_3_date_index", 'I', output_group_3_date_index),
       whole("contour_date_index", 'I', contour_date_index),
       whole("output_group_4_date_index", 'I', output_group_4_date_index),
       scalar("restart_date_index", restart_date_index),
       whole("output_group_2_date_index", 'I', output_group_2_date_index),
       whole("output_group_7_date_index", 'I', output_group_7_date_index)},
      {scalar("current_day", current_day), scalar("current_day_number", current_day_number),
       scalar("year", year), scalar("elapsed_seconds", elapsed_seconds),
       scalar("elapsed_seconds_copy", elapsed_seconds_copy), scalar("time_step", time_step),
       scalar("restart_real_1", restart_real_1), scalar("time_step_2", time_step_2),
       scalar("restart_real_2", restart_real_2), scalar("time_step_ratio", time_step_ratio)},
      {whole("output_group_1_next_date", 'R', output_group_1_next_date),
       scalar("card85_next_date", card85_next_date),
       whole("output_group_3_next_date", 'R', output_group_3_next_date),
       whole("contour_next_date", 'R', contour_next_date),
       whole("output_group_5_next_date", 'R', output_group_5_next_date),
       scalar("restart_next_date", restart_next_date),
       whole("output_group_2_next_date", 'R', output_group_2_next_date),
       whole("output_group_4_next_date", 'R', output_group_4_next_date),
       whole("output_group_7_next_date", 'R', output_group_7_next_date)},
      {whole("branch_state_1", 'R', branch_state_1), whole("branch_state_2", 'R', branch_state_2),
       whole("branch_state_3", 'R', branch_state_3), whole("branch_state_4", 'R', branch_state_4),
       whole("branch_state_5", 'R', branch_state_5), whole("branch_state_6", 'R', branch_state_6),
       whole("branch_state_7", 'R', branch_state_7), whole("branch_state_8", 'R', branch_state_8),
       whole("branch_state_9", 'R', branch_state_9), whole("branch_state_10", 'R', branch_state_10),
       whole("branch_constituent_state", 'R', branch_constituent_state),
       whole("waterbody_state_1", 'R', waterbody_state_1), whole("waterbody_state_2", 'R', waterbody_state_2)},
      {whole("branch_state_11", 'R', branch_state_11), whole("branch_state_12", 'R', branch_state_12),
       whole("branch_state_13", 'R', branch_state_13), whole("branch_state_14", 'R', branch_state_14),
       whole("branch_state_15", 'R', branch_state_15), whole("branch_state_16", 'R', branch_state_16),
       whole("branch_state_17", 'R', branch_state_17), whole("branch_state_18", 'R', branch_state_18),
       whole("branch_state_19", 'R', branch_state_19), whole("branch_state_20", 'R', branch_state_20),
       whole("branch_state_21", 'R', branch_state_21), whole("branch_state_22", 'R', branch_state_22),
       whole("branch_state_23", 'R', branch_state_23), whole("branch_state_24", 'R', branch_state_24),
       whole("branch_state_25", 'R', branch_state_25)},
      {whole("branch_layer_state_1", 'R', branch_layer_state_1),
       whole("branch_layer_state_2", 'R', branch_layer_state_2),
       whole("branch_layer_constituent_state_1", 'R', branch_layer_constituent_state_1),
       whole("branch_layer_constituent_state_2", 'R', branch_layer_constituent_state_2),
       whole("branch_layer_state_3", 'R', branch_layer_state_3),
       whole("branch_layer_state_4", 'R', branch_layer_state_4)},
      {whole("surface_depth", 'R', surface_depth), whole("segment_state_1", 'R', segment_state_1),
       whole("segment_initial_surface_elevation", 'R', segment_initial_surface_elevation)},
      {whole("waterbody_surface_layer", 'I', waterbody_surface_layer),
       whole("segment_top_layer", 'I', segment_top_layer),
       whole("segment_integer_state", 'I', segment_integer_state)},
      {whole("segment_flag_state", 'L', segment_flag_state), whole("segment_state_2", 'R', segment_state_2)},
      {hydro_plane("hydro_output_field plane 2", 2), hydro_plane("hydro_output_field plane 3", 3),
       whole("cell_state_1", 'R', cell_state_1), whole("cell_state_2", 'R', cell_state_2),
       hydro_plane("hydro_output_field plane 6", 6), whole("cell_state_3", 'R', cell_state_3),
       hydro_plane("hydro_output_field plane 4 (temperature)", 4),
       whole("constituent_cell_state", 'R', constituent_cell_state),
       whole("constituent_concentration", 'R', constituent_concentration),
       whole("flux_cell_state", 'R', flux_cell_state)},
  };
}

std::vector<std::string> restart_item_values(const RestartItem& item) {
  std::vector<std::string> values;
  for (std::int64_t n = 0; n < item.count; ++n) values.push_back(value_text(item, n));
  return values;
}

// Joining the items drops the borders between them, so a run written as r*c may reach from one
// item into the next.
std::vector<std::vector<std::string>> restart_record_values() {
  std::vector<std::vector<std::string>> records;
  for (const std::vector<RestartItem>& record : restart_records()) {
    std::vector<std::string> values;
    for (const RestartItem& item : record)
      for (const std::string& v : restart_item_values(item)) values.push_back(v);
    records.push_back(std::move(values));
  }
  return records;
}

std::string restart_file_text(const std::vector<std::vector<std::string>>& records,
                              const RestartWriteOptions& options) {
  std::string text;
  for (const std::vector<std::string>& values : records) {
    // Tokens of the record: single values, or r*c for runs of equal values.
    std::vector<std::string> tokens;
    for (std::size_t n = 0; n < values.size();) {
      // Texts are compared, not numbers, so 0 and -0 stay separate. The values 5 5 5 7 give the
      // tokens 3*5 and 7.
      std::size_t run = 1;
      while (options.repeat_runs && n + run < values.size() && values[n + run] == values[n]) ++run;
      tokens.push_back(run > 1 ? std::to_string(run) + "*" + values[n] : values[n]);
      n += run;
    }
    std::string line;
    int on_line = 0;
    for (const std::string& token : tokens) {
      // A full line is closed only when another token comes, so surplus values join the last real
      // ones. Seven tokens at three a line give lines of 3, 3 and 1; an r*c counts as one.
      if (options.values_per_line > 0 && on_line == options.values_per_line) {
        text += line + "\n";
        line.clear();
        on_line = 0;
      }
      // Two blanks and a comma take turns as separators, so a reader meets both.
      line += on_line == 0 ? " " + token : (on_line % 2 == 0 ? ", " : "  ") + token;
      ++on_line;
    }
    for (int s = 0; s < options.surplus_values; ++s) line += " 9" + std::to_string(s) + ".5";
    // A record without values still gets its line, which a read with an empty list passes over.
    text += line + "\n";
  }
  return text;
}

void write_text_file(const std::string& path, const std::string& text) {
  // Binary mode keeps LF from becoming CR LF on Windows.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
}

void write_restart_file(const std::string& path, const RestartWriteOptions& options) {
  write_text_file(path, restart_file_text(restart_record_values(), options));
}

void fill_restart_items_with_pattern(bool runs) {
  std::int64_t a = 0;
  for (const std::vector<RestartItem>& record : restart_records())
    for (const RestartItem& item : record) {
      for (std::int64_t n = 0; n < item.count; ++n) {
        // The quarter shows up a REAL value cut to an integer: value 1 of branch_state_1, item 33,
        // becomes -133 + 0.25 = -132.75 without runs.
        if (item.kind == 'I')
          static_cast<INTEGER*>(item.first)[n] = pattern_integer(item, a, n, runs);
        else if (item.kind == 'R')
          static_cast<REAL*>(item.first)[n] = REAL(pattern_value(a, n, runs) + 0.25);
        else
          static_cast<LOGICAL*>(item.first)[n] = pattern_truth(a, n, runs);
      }
      // Empty items count too, so the numbers do not depend on the dimensions.
      ++a;
    }
}

// The wanted values are worked out again, not remembered, so runs and the dimensions must be the
// same as in the fill. The arrays may have new storage, as the list is built afresh.
std::string restart_items_pattern_mismatch(bool runs) {
  std::int64_t a = 0;
  for (const std::vector<RestartItem>& record : restart_records())
    for (const RestartItem& item : record) {
      for (std::int64_t n = 0; n < item.count; ++n) {
        std::ostringstream got;
        std::ostringstream want;
        bool same = true;
        if (item.kind == 'I') {
          const INTEGER g = static_cast<INTEGER*>(item.first)[n];
          const INTEGER w = pattern_integer(item, a, n, runs);
          same = g == w;
          got << g;
          want << w;
        } else if (item.kind == 'R') {
          const REAL g = static_cast<REAL*>(item.first)[n];
          const REAL w = REAL(pattern_value(a, n, runs) + 0.25);
          // A float holds the added quarter exactly up to 4194304, so no tolerance is needed.
          same = g == w;
          got << g;
          want << w;
        } else {
          // Truth is compared, not bits, so different LOGICAL patterns of the same truth match.
          const bool g = static_cast<LOGICAL*>(item.first)[n];
          const bool w = pattern_truth(a, n, runs);
          same = g == w;
          got << g;
          want << w;
        }
        if (!same) return item.name + "[" + std::to_string(n) + "]: got " + got.str() + ", want " + want.str();
      }
      ++a;
    }
  return {};
}
