// Built without coverage instrumentation: the harness's own branches must not
// pass for coverage of the program.
#include "fuzz/in_process_run.h"

#include <dirent.h>
#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <string>
#include <vector>

#include "fuzz/isolated_run.h"
#include "fuzz/run_memory_budget.h"
#include "fuzz/shared_coverage.h"
#include "tests/support/program_start_state.h"

namespace {

// Standard output and error of a run go to one memory file, read back when the
// run has ended; between runs they are what they were.
int run_output = -1;
int kept_stdout = -1;
int kept_stderr = -1;

std::string run_output_text() {
  std::string text;
  const off_t size = ::lseek(run_output, 0, SEEK_END);
  if (size <= 0) return text;
  text.resize(std::size_t(size));
  if (::pread(run_output, text.data(), text.size(), 0) != ssize_t(size)) text.clear();
  return text;
}

void capture_run_output() {
  if (run_output < 0) {
    run_output = ::memfd_create("fuzz-run-output", MFD_CLOEXEC);
    kept_stdout = ::fcntl(1, F_DUPFD_CLOEXEC, 3);
    kept_stderr = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (run_output < 0 || kept_stdout < 0 || kept_stderr < 0) {
      std::perror("run output");
      std::abort();
    }
  }
  std::fflush(nullptr);
  if (::ftruncate(run_output, 0) != 0 || ::lseek(run_output, 0, SEEK_SET) != 0 || ::dup2(run_output, 1) < 0 || ::dup2(run_output, 2) < 0) {
    std::perror("run output");
    std::abort();
  }
}

void release_run_output() {
  std::fflush(nullptr);
  ::dup2(kept_stdout, 1);
  ::dup2(kept_stderr, 2);
}

// An abort of the program itself (an index outside an array) writes its reason
// to standard error, which is the memory file during a run: it is copied to the
// fuzzer's output before the fuzzer's own handler reports the crash.
struct sigaction fuzzer_abort_action{};
bool in_run = false;
int harness_error = 2;  // the fuzzer's own standard error

void show_output_then_abort(int signal) {
  if (in_run) {
    const std::string text = run_output_text();
    ::dup2(kept_stderr, 2);
    const char heading[] = "\n==== output of the run ====\n";
    if (::write(harness_error, heading, sizeof heading - 1) < 0 ||
        ::write(harness_error, text.data(), text.size()) < 0) {
      // nothing more can be shown
    }
  }
  ::sigaction(SIGABRT, &fuzzer_abort_action, nullptr);
  ::raise(signal);
}

void watch_aborts() {
  struct sigaction mine{};
  mine.sa_handler = show_output_then_abort;
  sigemptyset(&mine.sa_mask);
  ::sigaction(SIGABRT, &mine, &fuzzer_abort_action);
}

// The case folder as it was when the first run started: every file a run makes
// is removed afterwards and every file it changes is written back, in either
// mode, so that no run sees what an earlier one wrote (a control file may name
// an input as an output, or the reverse).
struct KeptFile {
  std::string name;
  std::string text;
  struct stat seen;
};

struct KeptFolder {
  std::string path;
  std::vector<KeptFile> files;
};

std::deque<KeptFolder> kept_folders;  // references to its entries stay valid


bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

KeptFolder& kept_folder(const std::string& path) {
  for (KeptFolder& f : kept_folders)
    if (f.path == path) return f;
  KeptFolder folder{path, {}};
  if (DIR* d = ::opendir(path.c_str())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      KeptFile file{name, file_text(path + "/" + name, std::string::npos), {}};
      if (::lstat((path + "/" + name).c_str(), &file.seen) == 0 && S_ISREG(file.seen.st_mode))
        folder.files.push_back(file);
    }
    ::closedir(d);
  }
  kept_folders.push_back(folder);
  return kept_folders.back();
}

void restore_folder(KeptFolder& folder, const std::string& input_file) {
  if (DIR* d = ::opendir(folder.path.c_str())) {
    std::vector<std::string> made;
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      bool known = false;
      for (const KeptFile& f : folder.files) known = known || f.name == name;
      if (!known) made.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : made) ::unlink((folder.path + "/" + name).c_str());
  }
  for (KeptFile& f : folder.files) {
    if (f.name == input_file) continue;
    const std::string path = folder.path + "/" + f.name;
    struct stat now{};
    if (::lstat(path.c_str(), &now) == 0 && same_file_state(now, f.seen)) continue;
    ::unlink(path.c_str());
    write_input_file(path, f.text);
    ::chmod(path.c_str(), f.seen.st_mode & 07777);
    ::lstat(path.c_str(), &f.seen);
  }
}

ChildOutcome run_in_process(const std::string& folder, const std::function<void()>& body) {
  static const std::size_t budget = std::size_t(limit_from_environment("FUZZ_RUN_MEMORY_MB", 64)) << 20;
  static const bool started = [] {
    keep_program_start_state();
    watch_aborts();
    return true;
  }();
  (void)started;
  // The fuzzer names its corpus and findings relative to its own folder.
  static const int fuzzer_folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fuzzer_folder < 0 || ::chdir(folder.c_str()) != 0) {
    std::perror(folder.c_str());
    std::abort();
  }

  int status = 0;
  capture_run_output();
  in_run = true;
  start_run_memory_budget(budget);
  try {
    status = run_in_this_process(body);
  } catch (const std::exception& e) {
    stop_run_memory_budget();
    release_run_output();
    report_finding(run_output_text(), std::string("an exception left the run: ") + e.what());
  } catch (...) {
    stop_run_memory_budget();
    release_run_output();
    report_finding(run_output_text(), "an exception of unknown type left the run");
  }
  stop_run_memory_budget();
  in_run = false;
  release_run_output();
  restore_program_start_state();
  if (::fchdir(fuzzer_folder) != 0) {
    std::perror("the fuzzer's folder");
    std::abort();
  }
  judge_run_end(status, run_output_text());
  return ChildOutcome::ended;
}

}  // namespace

bool forked_mode() {
  static const bool forked = [] {
    const char* text = std::getenv("FUZZ_FORKED");
    return text != nullptr && std::strcmp(text, "1") == 0;
  }();
  return forked;
}

ChildOutcome run_input(const std::string& folder, const char* input_file, const std::function<void()>& body) {
  KeptFolder& kept = kept_folder(folder);
  const ChildOutcome outcome = forked_mode() ? run_isolated(folder, body) : run_in_process(folder, body);
  restore_folder(kept, input_file);
  return outcome;
}

void prepare_fuzzing(int* argc, char*** argv) {
  // The failure report's traceback loads its unwinder on first use: load it
  // once here, not again in every run.
  void* frames[4];
  ::backtrace(frames, 4);
  static std::vector<char*> arguments;
  // A run past its time is a finding. A forked child is timed by the harness,
  // so the fuzzer's own limit only catches a harness that hangs.
  static std::string timeout = "-timeout=" + std::to_string(limit_from_environment("FUZZ_CHILD_SECONDS", 20) +
                                                            (forked_mode() ? 40 : 0));
  static std::string rss_limit;
  static std::string malloc_limit;
  arguments.assign(*argv, *argv + 1);
  if (forked_mode()) {
    if (!share_coverage_counters()) {
      std::fprintf(stderr, "the coverage counters cannot be shared with the children: link with coverage_pages.ld\n");
      std::abort();
    }
    // The children's memory is watched by the harness, not by the fuzzer's
    // limits on this process: a single large allocation in a child is no fault
    // of the fuzzer.
    static char no_memory_limit[] = "-rss_limit_mb=0";
    arguments.push_back(no_memory_limit);
  } else {
    // Runs write to standard error, which is then the memory file of the run:
    // the fuzzer and the sanitizers keep their own copy of it for their
    // reports, and so do the findings of the harness.
    static char own_error_output[] = "-close_fd_mask=2";
    arguments.push_back(own_error_output);
    harness_error = ::fcntl(2, F_DUPFD_CLOEXEC, 3);
    if (FILE* stream = harness_error >= 0 ? ::fdopen(harness_error, "w") : nullptr) send_findings_to(stream);
    // One run takes at most its budget; the process as a whole may hold that
    // and the fuzzer's own storage: beyond it, storage was left behind.
    const long run_mb = limit_from_environment("FUZZ_RUN_MEMORY_MB", 64);
    const long process_mb = limit_from_environment("FUZZ_PROCESS_MEMORY_MB", run_mb + 2048);
    rss_limit = "-rss_limit_mb=" + std::to_string(process_mb);
    malloc_limit = "-malloc_limit_mb=" + std::to_string(run_mb + 1);
    arguments.push_back(rss_limit.data());
    arguments.push_back(malloc_limit.data());
  }
  arguments.push_back(timeout.data());
  // Each corpus has one fuzzing process: nothing else adds to it while it runs.
  static char no_reload[] = "-reload=0";
  arguments.push_back(no_reload);
  arguments.insert(arguments.end(), *argv + 1, *argv + *argc);
  arguments.push_back(nullptr);
  *argc = int(arguments.size()) - 1;
  *argv = arguments.data();
}
