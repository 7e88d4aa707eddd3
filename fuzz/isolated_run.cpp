// Built without coverage instrumentation: the waiting loop runs as often as the
// child takes time, and its counts must not pass for new coverage.
#include "fuzz/isolated_run.h"

#include <execinfo.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "textio/failure.h"

extern "C" {
// Defaults of the sanitizers in every fuzz target. A failed allocation comes
// back as null so that the program reports failure 41 itself
// (run_memory_budget.cpp turns a failed operator new into the same failure, and
// its storage is freed by the sanitizer's operator delete, hence no check that
// allocation and release functions match). Storage that the runs of one
// process leave behind is a leak and a finding. A small quarantine and no
// allocation stacks keep thousands of runs a second cheap: a run of the
// control file creates and frees some 700 model arrays, and recording where
// each was allocated and freed was a tenth of the run. Detection is the same;
// a report then names the faulting access but not where its block was
// allocated or freed (replay a finding with
// ASAN_OPTIONS=malloc_context_size=30 for both). malloc_usable_size answers 0
// for a block that is not live instead of reporting it: the free of the
// storage reuse (reused_blocks.h) asks it, and hands such a block to the
// sanitizer's free, which reports it.
const char* __asan_default_options() {
  return "allocator_may_return_null=1:detect_leaks=1:alloc_dealloc_mismatch=0:max_allocation_size_mb=4096:"
         "quarantine_size_mb=16:malloc_context_size=0:check_malloc_usable_size=0";
}
const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}

namespace {

namespace fs = std::filesystem;

// Exit statuses of a run that ended through the failure report on bad input.
// Failures 61, 151 and 153 are faults of the program itself, never of its
// input, and count as findings.
constexpr int input_failures[] = {9, 24, 29, 30, 38, 39, 41, 43, 47, 59, 64, 70, 179};

// Resident memory of a child, in megabytes; 0 when it cannot be read.
long resident_megabytes(pid_t child) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/%d/statm", int(child));
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[128] = {};
  const ssize_t n = ::read(fd, text, sizeof text - 1);
  ::close(fd);
  if (n <= 0) return 0;
  long total = 0;
  long resident = 0;
  if (std::sscanf(text, "%ld %ld", &total, &resident) != 2) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024) / 1024;
}



bool is_input_failure(int status) {
  for (int n : input_failures)
    if (n == status) return true;
  return false;
}

// The first line of a reported failure: "runlib: severe (N): ...".
bool report_line_names(const std::string& output, int number) {
  const std::string expected = "runlib: severe (" + std::to_string(number) + "): ";
  return output.compare(0, expected.size(), expected) == 0;
}

// In the child, an exit through exit() (the normal end of a run) ends the
// process before the fuzzer's own exit handler would call it a fault.
void end_child_now(int status, void*) { ::_exit(status); }

int open_process_handle(pid_t child) { return int(::syscall(SYS_pidfd_open, child, 0)); }

int set_aside_count = 0;

// How the children ended, by exit status, shown when fuzzing ends: a corpus
// whose runs all end on the first bad field reaches little of the program.
long outcome_counts[256] = {};

FILE* finding_stream = stderr;

void show_outcomes() {
  std::fprintf(finding_stream, "run outcomes by exit status:");
  for (int status = 0; status < 256; ++status)
    if (outcome_counts[status] > 0) std::fprintf(finding_stream, " %d: %ld", status, outcome_counts[status]);
  std::fprintf(finding_stream, "; set aside for memory: %d\n", set_aside_count);
  std::fflush(finding_stream);
}

}  // namespace

const std::string& scratch_folder() {
  static const std::string folder = [] {
    std::string pattern = (fs::temp_directory_path() / "postprocessor-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    static std::string made = pattern;
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(made, ignored);
    });
    return pattern;
  }();
  return folder;
}

// Written over the file as it stands and cut to its size afterwards: emptying
// it first would give back its memory pages only for the write to take them
// again, once per input.
void write_input_file(const std::string& path, const unsigned char* data, std::size_t size) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::abort();
  }
  const off_t length = off_t(size);
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) {
      std::perror(path.c_str());
      std::abort();
    }
    data += n;
    size -= std::size_t(n);
  }
  if (::ftruncate(fd, length) != 0) {
    std::perror(path.c_str());
    std::abort();
  }
  ::close(fd);
}

void write_input_file(const std::string& path, const std::string& text) {
  write_input_file(path, reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

ChildOutcome run_isolated(const std::string& folder, const std::function<void()>& body) {
  const long memory_cap_mb = limit_from_environment("FUZZ_CHILD_MEMORY_MB", 1024);
  const long time_cap_ms = limit_from_environment("FUZZ_CHILD_SECONDS", 20) * 1000;
  const std::string log_path = scratch_folder() + "/child.log";

  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child < 0) {
    std::perror("fork");
    std::abort();
  }
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int log = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int no_input = ::open("/dev/null", O_RDONLY);
    if (log < 0 || no_input < 0 || ::dup2(log, 1) < 0 || ::dup2(log, 2) < 0 || ::dup2(no_input, 0) < 0 ||
        ::chdir(folder.c_str()) != 0)
      ::_exit(126);
    ::close(log);
    ::close(no_input);
    ::on_exit(end_child_now, nullptr);
    try {
      body();
    } catch (const std::bad_alloc&) {
      // As the program's entry does: exhausted storage is the memory failure.
      report_failure(failure_memory);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "an exception left the run: %s\n", e.what());
      std::abort();
    } catch (...) {
      std::fprintf(stderr, "an exception of unknown type left the run\n");
      std::abort();
    }
    ::_exit(0);  // the body returned without ending the run
  }

  const auto start = std::chrono::steady_clock::now();
  const int handle = open_process_handle(child);
  bool over_memory = false;
  bool over_time = false;
  for (;;) {
    if (handle >= 0) {
      pollfd p{handle, POLLIN, 0};
      if (::poll(&p, 1, 10) > 0) break;
    } else {
      int status = 0;
      if (::waitpid(child, &status, WNOHANG | WNOWAIT) == child) break;
      ::usleep(2000);
    }
    if (resident_megabytes(child) > memory_cap_mb) {
      over_memory = true;
    } else if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(time_cap_ms)) {
      over_time = true;
    } else {
      continue;
    }
    ::kill(child, SIGKILL);
    break;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (handle >= 0) ::close(handle);

  if (over_memory) {
    if (++set_aside_count <= 5)
      std::fprintf(stderr, "note: an input took more than %ld MB in its child and is set aside\n", memory_cap_mb);
    return ChildOutcome::set_aside;
  }
  const std::string log = file_text(log_path, 64 * 1024);
  if (over_time) report_finding(log, "the run did not end within " + std::to_string(time_cap_ms / 1000) + " s");
  if (WIFSIGNALED(status))
    report_finding(log, std::string("the run was ended by signal ") + std::to_string(WTERMSIG(status)) + " (" +
                            strsignal(WTERMSIG(status)) + ")");
  if (!WIFEXITED(status)) report_finding(log, "the run ended in an unknown way");
  judge_run_end(WEXITSTATUS(status), log);
  return ChildOutcome::ended;
}

void report_finding(const std::string& output, const std::string& what) {
  std::fprintf(finding_stream, "\n==== output of the run ====\n%s\n==== end of output ====\n", output.c_str());
  std::fprintf(finding_stream, "FINDING: %s\n", what.c_str());
  std::fflush(finding_stream);
  std::abort();
}

void judge_run_end(int status, const std::string& output) {
  static const bool shown_at_exit = std::atexit(show_outcomes) == 0;
  (void)shown_at_exit;
  ++outcome_counts[status & 0xff];
  if (status == 0) {
    // A run that ends normally writes nothing to the console.
    if (!output.empty()) report_finding(output, "the run ended normally but wrote to standard output or error");
    return;
  }
  if (!is_input_failure(status)) report_finding(output, "the run ended with exit status " + std::to_string(status));
  if (!report_line_names(output, status))
    report_finding(output, "exit status " + std::to_string(status) + " without its report line on standard error");
}

void send_findings_to(FILE* stream) { finding_stream = stream; }

std::string file_text(const std::string& path, std::size_t most) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[65536];
  ssize_t n;
  while (text.size() < most && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
  ::close(fd);
  if (text.size() > most) text.resize(most);
  return text;
}

long limit_from_environment(const char* name, long fallback) {
  const char* text = std::getenv(name);
  if (text == nullptr || *text == '\0') return fallback;
  const long value = std::strtol(text, nullptr, 10);
  return value > 0 ? value : fallback;
}
