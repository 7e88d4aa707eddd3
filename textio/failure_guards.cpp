// Set before anything else of the program runs, its static objects included,
// so that a failing environment ends the run through the failure report:
// - A failed allocation anywhere (an array, a container, a string) is the
//   memory failure, reported at the point of the allocation. Nothing is thrown
//   that a destructor, a noexcept function or a handler could turn into an
//   abort, and the report itself allocates nothing.
// - A file-size limit makes the write that passes it fail (the write failure)
//   instead of killing the process in the middle of a record.
// - The unwinder that the traceback uses is loaded while memory is there: its
//   first use loads a shared library.
#include <execinfo.h>

#include <csignal>
#include <new>

#include "textio/failure.h"

namespace {

void report_memory_exhaustion() { report_failure(failure_memory); }

__attribute__((constructor(101))) void guard_the_run() {
  std::set_new_handler(report_memory_exhaustion);
  std::signal(SIGXFSZ, SIG_IGN);
  void* first_frame[1];
  ::backtrace(first_frame, 1);
}

}  // namespace
