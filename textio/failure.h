#pragma once
// The one way a run ends on a failure: a report on standard error, every
// connected file closed with its records, and the catalogue number as exit status.
#include <string_view>

// Catalogue numbers of the failures the system can raise.
enum FailureNumber : int {
  failure_permission_denied = 9,
  failure_end_of_file = 24,
  failure_file_not_found = 29,
  failure_open = 30,
  failure_write = 38,
  failure_read = 39,
  failure_memory = 41,
  failure_file_name = 43,
  failure_read_only = 47,
  failure_syntax = 59,
  failure_type_mismatch = 61,
  failure_conversion = 64,
  failure_out_of_range = 70,
  failure_already_allocated = 151,
  failure_not_allocated = 153,
  failure_size_overflow = 179,
};

inline constexpr int no_unit = -1;

// Writes the report line for `number` (with the unit's number and full file
// name filled in), a traceback heading with `detail` (what and where) below it,
// closes every connected unit and ends the process. `detail` may be empty.
[[noreturn]] void report_failure(int number, int unit = no_unit, std::string_view detail = {});

// How a run ends once its units are closed: by default the process ends with
// `status` (std::exit for 0, so that a normal end runs its exit handlers, and
// std::_Exit for a failure). A harness that runs the program inside its own
// process installs an end of its own that never returns to the caller (it
// unwinds back to the harness); nullptr restores the default.
using RunEnd = void (*)(int status);
void set_run_end(RunEnd end);
[[noreturn]] void end_run(int status);

// As report_failure, for a unit whose file is known by name only (used when the
// value came from a file that is no longer connected, such as the control file).
[[noreturn]] void report_failure_for_file(int number, int unit, std::string_view full_path,
                                          std::string_view detail = {});
