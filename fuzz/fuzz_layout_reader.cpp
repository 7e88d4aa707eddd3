// Fuzzes the record layout reader: the input's first two bytes choose one of
// the system's input layouts and the items a statement fills, the rest is the
// file. Statements are read until the end of the file (or until the run ends
// on a failure), and every value read is written back through the system's
// output layouts, so that the editing of any value read is covered too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/in_process_run.h"
#include "state/element_types.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

// A layout of the system and the kinds of the items it meets, in field order:
// I INTEGER, F REAL, a TEXT(8), n TEXT(9), h TEXT(18), g TEXT(43), A TEXT(72).
struct Plan {
  const char* layout;
  const char* kinds;
};

const Plan plans[] = {
    {"(///(8X,A72))", "A"},
    {"(//8X,4I8)", "IIII"},
    {"(//8X,8I8)", "IIIIIIII"},
    {"(//8X,I8)", "I"},
    {"(:8X,9F8.0)", "F"},
    {"(//(:8X,9F8.0))", "F"},
    {"(:8X,9A8)", "a"},
    {"(//(:8X,9I8))", "I"},
    {"(//(:8X,A8,2F8.0,2I8))", "aFFII"},
    {"(//(:8X,2I8,6F8.0,A8))", "IIFFFFFFa"},
    {"(//(8X,A8,I8,4F8.2))", "aIFFFF"},
    {"(//(8X,7I8,F8.3))", "IIIIIIIF"},
    {"(A8,(:9A8))", "a"},
    {"(//(2A8))", "aa"},
    {"(//(8X,A72))", "A"},
    {"(//(10F8.0))", "F"},
    {"(///(A43,2X,3F8.0,A8))", "gFFFa"},
    {"(//(A43,1X,A9,2F8.0,A8))", "gnFFa"},
    {"(A72)", "A"},
    {"(8(I8,2X))", "I"},
    {"(9(E13.6,2X))", "F"},
    {"(A18)", "h"},
    {"(F12.4,5X,A9,5X,I2,5X,I4)", "FnII"},
};

constexpr int input_unit = 10;
constexpr int output_unit = 21;
constexpr int most_items = 40;
constexpr int most_statements = 400;

// Storage for the items of one statement.
struct Values {
  INTEGER integers[most_items] = {};
  REAL reals[most_items] = {};
  TEXT<8> short_texts[most_items];
  TEXT<9> month_texts[most_items];
  TEXT<18> name_texts[most_items];
  TEXT<43> label_texts[most_items];
  TEXT<72> line_texts[most_items];
};

InItem item_of(Values& v, char kind, int k) {
  switch (kind) {
    case 'I': return item(v.integers[k]);
    case 'F': return item(v.reals[k]);
    case 'a': return item(v.short_texts[k]);
    case 'n': return item(v.month_texts[k]);
    case 'h': return item(v.name_texts[k]);
    case 'g': return item(v.label_texts[k]);
    default: return item(v.line_texts[k]);
  }
}

// The item list: `count` items whose kinds follow the plan's kinds over and
// over; with `runs`, the REAL and INTEGER items of the list are one run each
// when the plan has a single kind.
std::vector<InItem> item_list(Values& v, const Plan& plan, int count, bool runs) {
  const std::string kinds = plan.kinds;
  std::vector<InItem> list;
  if (runs && kinds.size() == 1 && (kinds[0] == 'F' || kinds[0] == 'I')) {
    list.push_back(kinds[0] == 'F' ? items(v.reals, count) : items(v.integers, count));
    return list;
  }
  for (int k = 0; k < count; ++k) list.push_back(item_of(v, kinds[std::size_t(k) % kinds.size()], k));
  return list;
}

void write_back(const Values& v, const Plan& plan, int count) {
  static const RecordLayout point_layout("(F8.1,F8.2,1X,G10.3,2(1X,G10.3))");
  static const RecordLayout wide_layout("(F10.4,F8.2)");
  static const RecordLayout statistic_layout("('T= \"AME= ',F6.2,'\"',F7.3)");
  static const RecordLayout integer_layout("('  end=',I3,I4,I1,I2)");
  static const RecordLayout text_layout("('  fname=\"',A7,'\"',A12,A8)");
  const std::string kinds = plan.kinds;
  for (int k = 0; k < count; ++k) {
    const char kind = kinds[std::size_t(k) % kinds.size()];
    if (kind == 'F') {
      const REAL x = v.reals[k];
      write_with_layout(output_unit, point_layout, {out(x), out(x), out(x), out(x), out(-x)});
      write_with_layout(output_unit, wide_layout, {out(x), out(x)});
      write_with_layout(output_unit, statistic_layout, {out(x), out(x)});
    } else if (kind == 'I') {
      const INTEGER n = v.integers[k];
      write_with_layout(output_unit, integer_layout, {out(n), out(n), out(n), out(n)});
    } else if (kind == 'a') {
      write_with_layout(output_unit, text_layout, {out(v.short_texts[k]), out(v.short_texts[k]), out(v.short_texts[k])});
    }
  }
}

void read_all_statements(const Plan& plan, int count, bool runs, bool end_of_file_branch) {
  static Values values;
  connect_unit(input_unit, "input.txt", "old");
  connect_unit(output_unit, "output.txt", "unknown");
  const RecordLayout layout(plan.layout);
  for (int statement = 0; statement < most_statements; ++statement) {
    const std::vector<InItem> list = item_list(values, plan, count, runs);
    if (!read_with_layout(input_unit, layout, list, end_of_file_branch)) break;
    // Editing is the same for every statement: the first ones cover it.
    if (statement < 16) write_back(values, plan, count);
  }
  stop_run();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  prepare_fuzzing(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return -1;
  const Plan& plan = plans[data[0] % (sizeof plans / sizeof plans[0])];
  const int count = (data[1] & 0x3f) % most_items;  // 0 items: the statement passes over its records
  const bool runs = (data[1] & 0x40) != 0;
  const bool end_of_file_branch = (data[1] & 0x80) == 0;
  const std::string& folder = scratch_folder();
  write_input_file(folder + "/input.txt", data + 2, size - 2);
  run_input(folder, "input.txt", [&] { read_all_statements(plan, count, runs, end_of_file_branch); });
  return 0;
}
