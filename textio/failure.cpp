#include "textio/failure.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "textio/unit_table.h"

namespace {

struct CatalogueRow {
  int number;
  const char* message;  // %d: the unit number, %s: the file's full path
};

// Every failure the system can report, with its message text.
constexpr CatalogueRow failure_catalogue[] = {
    {failure_file_not_found, "file not found, unit %d, file %s"},
    {failure_permission_denied, "permission to access file denied, unit %d, file %s"},
    {failure_file_name, "file name specification error, unit %d, file %s"},
    {failure_open, "open failure, unit %d, file %s"},
    {failure_end_of_file, "end-of-file during read, unit %d, file %s"},
    {failure_read, "error during read, unit %d, file %s"},
    {failure_write, "error during write, unit %d, file %s"},
    {failure_read_only, "write to READONLY file, unit %d, file %s"},
    {failure_conversion, "input conversion error, unit %d, file %s"},
    {failure_syntax, "list-directed I/O syntax error, unit %d, file %s"},
    {failure_type_mismatch, "format/variable-type mismatch, unit %d, file %s"},
    {failure_memory, "insufficient virtual memory"},
    {failure_already_allocated, "allocatable array is already allocated"},
    {failure_not_allocated, "allocatable array or pointer is not allocated"},
    {failure_size_overflow, "Cannot allocate array - overflow on array size calculation."},
    {failure_out_of_range, "value out of range, unit %d, file %s"},
};

std::string fill_message(const char* pattern, int unit, const std::string& file) {
  std::string text;
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      text += std::to_string(unit);
      ++p;
    } else if (p[0] == '%' && p[1] == 's') {
      text += file;
      ++p;
    } else {
      text += *p;
    }
  }
  return text;
}

[[noreturn]] void report(int number, int unit, const std::string& file, std::string_view detail) {
  const char* pattern = "unknown failure";
  for (const CatalogueRow& row : failure_catalogue)
    if (row.number == number) pattern = row.message;
  const std::string line = "runlib: severe (" + std::to_string(number) + "): " +
                           fill_message(pattern, unit, file) + "\n";
  std::string traceback = "Image              PC                Routine            Line        Source\n";
  traceback += "postprocessor      ";
  traceback += detail.empty() ? std::string("(run ended by the failure above)") : std::string(detail);
  traceback += "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fwrite(traceback.data(), 1, traceback.size(), stderr);
  std::fflush(stderr);
  disconnect_all_units();
  std::_Exit(number & 0xff);
}

}  // namespace

void report_failure(int number, int unit, std::string_view detail) {
  report(number, unit, unit == no_unit ? std::string() : unit_file_name(unit), detail);
}

void report_failure_for_file(int number, int unit, std::string_view full_path, std::string_view detail) {
  report(number, unit, std::string(full_path), detail);
}
