// Placeholders for text I/O operations not built yet. Each is a weak definition:
// the real operation, once it exists, replaces it at link time. Delete the file
// when every operation has landed.
#include <cstdlib>

#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

#define PENDING __attribute__((weak))

PENDING bool read_with_layout(int, const RecordLayout&, std::span<const InItem>, bool) { return false; }
PENDING void write_with_layout(int, const RecordLayout&, std::span<const OutItem>) {}
