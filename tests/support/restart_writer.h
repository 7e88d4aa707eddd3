#pragma once
// Writer of the model's restart file for tests: eleven free-form records whose
// lengths follow from the dimensions of the model state in memory. The record
// layout here is written from the file's description, independently of the
// restart reader, so that a round trip checks the reader.
//
// Typical use: build a model state, fill_restart_items_with_pattern(), write the
// file, build the state afresh, read it back and compare with restart_items_pattern_mismatch().
#include <cstdint>
#include <string>
#include <vector>

// One item of a record: a scalar or a whole array (or plane) in storage order.
struct RestartItem {
  std::string name;
  char kind;           // 'I' INTEGER, 'R' REAL, 'L' LOGICAL
  void* first;         // first element
  std::int64_t count;  // number of values
};

// The eleven records, each a list of items in file order, for the dimensions in memory.
std::vector<std::vector<RestartItem>> restart_records();

struct RestartWriteOptions {
  int values_per_line = 0;   // values per line; 0 puts each record on one line
  int surplus_values = 0;    // extra values after each record's last value, on its last line
  bool repeat_runs = false;  // runs of equal values written as r*c
};

// The values of one item as the file writes them.
std::vector<std::string> restart_item_values(const RestartItem& item);

// The values of every record as texts, taken from the model state in memory.
std::vector<std::vector<std::string>> restart_record_values();

// The file text of the given records (lines end with LF).
std::string restart_file_text(const std::vector<std::vector<std::string>>& records,
                              const RestartWriteOptions& options = {});

// Writes the file for the model state in memory.
void write_restart_file(const std::string& path, const RestartWriteOptions& options = {});
void write_text_file(const std::string& path, const std::string& text);

// Gives value n (from 0) of item a (from 0) of every record a value of its own,
// REAL values with a fraction, LOGICAL values alternating true and false; the
// surface layers of the segments, which must lie in the grid, run from the last
// layer down to 0 and over again. With `runs`, every three neighbouring values
// of an item are equal.
void fill_restart_items_with_pattern(bool runs = false);
// The first item value that differs from the pattern, as "name[n]: got x, want y";
// empty when every value matches.
std::string restart_items_pattern_mismatch(bool runs = false);
