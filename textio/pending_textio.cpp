// Placeholders for text I/O operations not built yet. Each is a weak definition:
// the real operation, once it exists, replaces it at link time. Delete the file
// when every operation has landed.
#include <cstdlib>

#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

#define PENDING __attribute__((weak))

PENDING void connect_unit(int, std::string_view, std::string_view) {}
PENDING void disconnect_unit(int) {}
PENDING void stop_run() { std::exit(0); }
PENDING void disconnect_all_units() {}
PENDING bool unit_connected(int) { return false; }
PENDING std::string unit_file_name(int) { return {}; }
PENDING std::string resolve_file_name(std::string_view n) { return std::string(n); }
PENDING bool read_record(int, std::string_view&) { return false; }
PENDING void write_record(int, std::string_view) {}
PENDING bool read_with_layout(int, const RecordLayout&, std::span<const InItem>, bool) { return false; }
PENDING void write_with_layout(int, const RecordLayout&, std::span<const OutItem>) {}
PENDING bool read_free_form(int, std::span<const InItem>, bool) { return false; }
PENDING void write_free_form(int, std::string_view) {}
