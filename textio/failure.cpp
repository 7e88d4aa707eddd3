#include "textio/failure.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// The traceback shows at most this many lines below its heading.
constexpr int traceback_lines = 20;

std::string fill_message(const char* pattern, int unit, std::string_view file) {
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

// One traceback line: the image that holds the frame's code and its address;
// routine names and lines are not known to a stripped program.
std::string frame_line(void* pc) {
  Dl_info info{};
  const char* image = "postprocessor";
  if (::dladdr(pc, &info) != 0 && info.dli_fname != nullptr && *info.dli_fname != '\0') {
    image = info.dli_fname;
    if (const char* slash = std::strrchr(image, '/')) image = slash + 1;
  }
  char line[128];
  std::snprintf(line, sizeof line, "%-18.18s %016llx  %-18s %-11s %s", image,
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pc)), "Unknown",
                "Unknown", "Unknown");
  return line;
}

// `detail` (what was being read, and where) right below the report line, then
// the heading and the routines active at the failure, innermost first.
std::string traceback(std::string_view detail) {
  std::string text;
  if (!detail.empty()) {
    text += detail;
    text += '\n';
  }
  text += "Image              PC                Routine            Line        Source\n";
  int lines = 0;
  void* frames[traceback_lines + 3];
  const int count = ::backtrace(frames, traceback_lines + 3);
  // Frames 0 and 1 are this file's own routines.
  for (int i = 2; i < count && lines < traceback_lines; ++i, ++lines) {
    text += frame_line(frames[i]);
    text += '\n';
  }
  if (lines == 0) text += "postprocessor      0000000000000000  Unknown            Unknown     Unknown\n";
  return text;
}

void write_all(const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n <= 0) return;  // standard error itself failed: nothing more can be said
    p += n;
    left -= std::size_t(n);
  }
}

[[noreturn]] void report(int number, int unit, std::string_view file, std::string_view detail) {
  const char* pattern = "unknown failure";
  for (const CatalogueRow& row : failure_catalogue)
    if (row.number == number) pattern = row.message;
  std::string text = "runlib: severe (" + std::to_string(number) + "): " +
                     fill_message(pattern, unit, file) + "\n";
  text += traceback(detail);
  std::fflush(stdout);
  write_all(text);
  // Every record written so far is already in its file; closing loses nothing.
  disconnect_all_units();
  end_run(number & 0xff);
}

RunEnd installed_run_end = nullptr;

}  // namespace

void set_run_end(RunEnd end) { installed_run_end = end; }

void end_run(int status) {
  if (installed_run_end != nullptr) installed_run_end(status);
  if (status == 0) std::exit(0);
  std::_Exit(status);
}

void report_failure(int number, int unit, std::string_view detail) {
  report(number, unit, unit == no_unit ? std::string() : unit_file_name(unit), detail);
}

void report_failure_for_file(int number, int unit, std::string_view full_path, std::string_view detail) {
  report(number, unit, full_path, detail);
}
