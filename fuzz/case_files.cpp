#include "fuzz/case_files.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>

#include "app/postprocessor_main.h"
#include "fuzz/isolated_run.h"
#include "tests/app/runnable_case.h"
#include "textio/failure.h"

namespace {

// The case is written in a child of its own: writing the restart file builds a
// model state, and every run must start from none.
const std::string& case_folder(bool restart) {
  static const std::string folder = [restart] {
    const std::string f = scratch_folder() + "/case";
    std::filesystem::create_directories(f);
    const pid_t writer = ::fork();
    if (writer == 0) {
      write_runnable_case(f, runnable_case(restart));
      ::_exit(0);
    }
    int status = -1;
    if (writer < 0 || ::waitpid(writer, &status, 0) != writer || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "the case could not be written into %s\n", f.c_str());
      std::abort();
    }
    return f;
  }();
  return folder;
}

// The program entry as the program's own main runs it; an exception other than
// exhausted storage is a fault of the program.
void run_program_entry() {
  try {
    postprocessor_main();
  } catch (const std::bad_alloc&) {
    report_failure(failure_memory);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "an exception reached the program entry: %s\n", e.what());
    std::abort();
  } catch (...) {
    std::fprintf(stderr, "an exception reached the program entry\n");
    std::abort();
  }
}

}  // namespace

int fuzz_case_file(const char* file, bool restart, const std::uint8_t* data, std::size_t size) {
  const std::string& folder = case_folder(restart);
  write_input_file(folder + "/" + file, data, size);
  return run_isolated(folder, run_program_entry) == ChildOutcome::set_aside ? -1 : 0;
}
