// Fuzzes the free-form reader: the first two bytes choose the items of a
// statement, the rest is the file. Statements are read until the end of the
// file (with the end-of-file branch, as the observed-data reader reads, or
// without it, as the restart reader reads), and each statement's start is
// echoed with the free-form writer.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/in_process_run.h"
#include "state/element_types.h"
#include "textio/free_form.h"
#include "textio/unit_table.h"

namespace {

constexpr int input_unit = 11;
constexpr int output_unit = 31;
constexpr int most_items = 48;
constexpr int most_statements = 400;

struct Values {
  INTEGER integers[most_items] = {};
  REAL reals[most_items] = {};
  LOGICAL truths[most_items] = {};
};

// Kinds of the items, repeated over the list: R REAL, I INTEGER, L LOGICAL.
const char* const patterns[] = {"R", "I", "L", "RRRRRRR", "RIL", "IIR", "LLRI"};

std::vector<InItem> item_list(Values& v, const char* pattern, int count, bool runs) {
  const std::string kinds = pattern;
  std::vector<InItem> list;
  if (runs && kinds.size() == 1) {
    if (kinds[0] == 'R') list.push_back(items(v.reals, count));
    if (kinds[0] == 'I') list.push_back(items(v.integers, count));
    if (kinds[0] == 'L') list.push_back(items(v.truths, count));
    return list;
  }
  for (int k = 0; k < count; ++k) {
    const char kind = kinds[std::size_t(k) % kinds.size()];
    if (kind == 'R') list.push_back(item(v.reals[k]));
    if (kind == 'I') list.push_back(item(v.integers[k]));
    if (kind == 'L') list.push_back(item(v.truths[k]));
  }
  return list;
}

void read_all_statements(const char* pattern, int count, bool runs, bool end_of_file_branch) {
  static Values values;
  connect_unit(input_unit, "input.txt", "OLD");
  connect_unit(output_unit, "output.txt", "unknown");
  for (int statement = 0; statement < most_statements; ++statement) {
    const std::vector<InItem> list = item_list(values, pattern, count, runs);
    if (!read_free_form(input_unit, list, end_of_file_branch)) break;
    write_free_form(output_unit, std::to_string(values.integers[0]) + " " + std::to_string(values.reals[0]));
  }
  write_free_form(output_unit);
  stop_run();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_fuzzing(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const char* pattern = patterns[data[0] % (sizeof patterns / sizeof patterns[0])];
  const int count = (data[1] & 0x3f) % most_items;  // 0 items: the statement takes one record
  const bool runs = (data[1] & 0x40) != 0;
  const bool end_of_file_branch = (data[1] & 0x80) == 0;
  const std::string& folder = scratch_folder();
  write_input_file(folder + "/input.txt", data + 2, size - 2);
  run_input(folder, "input.txt", [&] { read_all_statements(pattern, count, runs, end_of_file_branch); });
  return 0;
}
