#include "textio/failure.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// The whole report is formatted here and written with one call: the report may
// be needed because memory has run out, so it allocates nothing. A path or a
// detail too long for the room left is cut.
constexpr std::size_t report_room = 16384;
char report_text[report_room];

class ReportText {
 public:
  void add(std::string_view text) {
    const std::size_t room = report_room - length_;
    const std::size_t n = text.size() < room ? text.size() : room;
    if (n == 0) return;  // an empty view may hold no storage at all
    std::memcpy(report_text + length_, text.data(), n);
    length_ += n;
  }
  void add(char c) { add(std::string_view(&c, 1)); }
  void add_decimal(int value) {
    char digits[12];
    int n = 0;
    // In unsigned arithmetic, so that the most negative number has a magnitude.
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
      digits[n++] = char('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) add('-');
    while (n > 0) add(digits[--n]);
  }
  // The text cut or padded with blanks to `width` characters.
  void add_column(std::string_view text, std::size_t width) {
    add(text.substr(0, width));
    for (std::size_t n = text.size(); n < width; ++n) add(' ');
  }
  void add_hex16(std::uintptr_t value) {
    for (int shift = 60; shift >= 0; shift -= 4) add("0123456789abcdef"[(value >> shift) & 0xf]);
  }
  std::string_view text() const { return {report_text, length_}; }

 private:
  std::size_t length_ = 0;
};

void add_message(ReportText& out, const char* pattern, int unit, std::string_view file) {
  for (const char* p = pattern; *p; ++p) {
    if (p[0] == '%' && p[1] == 'd') {
      out.add_decimal(unit);
      ++p;
    } else if (p[0] == '%' && p[1] == 's') {
      out.add(file);
      ++p;
    } else {
      out.add(*p);
    }
  }
}

// The file name of the image that holds `pc`, or null. dladdr also searches
// the image's symbols for the nearest one, which costs more than the rest of
// the report when runs follow one another in one process: the name is asked
// once per image (found by its mapping, which stays while the program runs)
// and kept in fixed storage.
const char* image_file_name(void* pc) {
  struct KnownImage {
    void* start;
    const char* name;
  };
  static KnownImage known[8];
  static int known_count = 0;
  dl_find_object found{};
  const bool mapped = ::_dl_find_object(pc, &found) == 0;
  if (mapped)
    for (int i = 0; i < known_count; ++i)
      if (known[i].start == found.dlfo_map_start) return known[i].name;
  Dl_info info{};
  if (::dladdr(pc, &info) == 0) return nullptr;
  if (mapped && known_count < int(sizeof known / sizeof known[0])) known[known_count++] = {found.dlfo_map_start, info.dli_fname};
  return info.dli_fname;
}

// One traceback line: the image that holds the frame's code and its address;
// routine names and lines are not known to a stripped program.
void add_frame_line(ReportText& out, void* pc) {
  const char* image = "postprocessor";
  const char* file = image_file_name(pc);
  if (file != nullptr && *file != '\0') {
    image = file;
    if (const char* slash = std::strrchr(image, '/')) image = slash + 1;
  }
  out.add_column(image, 18);
  out.add(' ');
  out.add_hex16(reinterpret_cast<std::uintptr_t>(pc));
  out.add("  Unknown            Unknown     Unknown\n");
}

// `detail` (what was being read, and where) right below the report line, then
// the heading and the routines active at the failure, innermost first.
void add_traceback(ReportText& out, std::string_view detail) {
  if (!detail.empty()) {
    out.add(detail);
    out.add('\n');
  }
  out.add("Image              PC                Routine            Line        Source\n");
  int lines = 0;
  void* frames[traceback_lines + 3];
  const int count = ::backtrace(frames, traceback_lines + 3);
  // Frames 0 and 1 are this file's own routines.
  for (int i = 2; i < count && lines < traceback_lines; ++i, ++lines) add_frame_line(out, frames[i]);
  if (lines == 0) out.add("postprocessor      0000000000000000  Unknown            Unknown     Unknown\n");
}

void write_all(std::string_view text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = ::write(STDERR_FILENO, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // standard error itself failed: nothing more can be said
    p += n;
    left -= std::size_t(n);
  }
}

[[noreturn]] void report(int number, int unit, std::string_view file, std::string_view detail) {
  const char* pattern = "unknown failure";
  for (const CatalogueRow& row : failure_catalogue)
    if (row.number == number) pattern = row.message;
  ReportText out;
  out.add("runlib: severe (");
  out.add_decimal(number);
  out.add("): ");
  add_message(out, pattern, unit, file);
  out.add('\n');
  add_traceback(out, detail);
  std::fflush(stdout);
  write_all(out.text());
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
  report(number, unit, unit == no_unit ? std::string_view() : connected_file_name(unit), detail);
}

void report_failure_for_file(int number, int unit, std::string_view full_path, std::string_view detail) {
  report(number, unit, full_path, detail);
}
