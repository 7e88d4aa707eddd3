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
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <exception>
#include <string>
#include <vector>

#include "app/postprocessor_main.h"
#include "app/set_up_steps.h"
#include "fuzz/isolated_run.h"
#include "fuzz/run_memory_budget.h"
#include "fuzz/shared_coverage.h"
#include "tests/support/program_start_state.h"
#include "tests/support/set_up_checkpoint.h"
#include "textio/text_helpers.h"

namespace {

// Storage one run may take (FUZZ_RUN_MEMORY_MB). The fuzz cases need about a
// fifth of a megabyte; 4 MB lets an input raise their dimensions twentyfold and
// still run to its end, while one whose arrays would take more ends in failure
// 41 at once instead of clearing megabytes of storage: such inputs are what a
// corpus gathers from the dimension cards, and they made a control-file run
// cost up to ten ordinary ones.
constexpr long default_run_memory_mb = 4;

// Standard output and error of a run go to one memory file, read back when the
// run has ended; between runs they are what they were. The file is not emptied
// between runs: a run's output is what lies before the position its writes
// have reached, and what lies beyond is an earlier run's.
int run_output = -1;
int kept_stdout = -1;
int kept_stderr = -1;

std::string run_output_text() {
  std::string text;
  const off_t size = ::lseek(run_output, 0, SEEK_CUR);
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
  if (::lseek(run_output, 0, SEEK_SET) != 0 || ::dup2(run_output, 1) < 0 || ::dup2(run_output, 2) < 0) {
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
  // Open from the folder's first restore on: each restore reads it again from
  // its start and names its files relative to it.
  std::shared_ptr<DIR> listing;
};

std::deque<KeptFolder> kept_folders;  // references to its entries stay valid


bool same_file_state(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_size == b.st_size && a.st_mode == b.st_mode &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

KeptFolder folder_as_it_is(const std::string& path) {
  KeptFolder folder{path, {}, nullptr};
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
  return folder;
}

KeptFolder& kept_folder(const std::string& path) {
  for (KeptFolder& f : kept_folders)
    if (f.path == path) return f;
  kept_folders.push_back(folder_as_it_is(path));
  return kept_folders.back();
}

bool is_kept_file(const KeptFolder& folder, const char* name) {
  for (const KeptFile& f : folder.files)
    if (f.name == name) return true;
  return false;
}

void restore_folder(KeptFolder& folder, const std::string& input_file) {
  if (folder.listing == nullptr) {
    DIR* d = ::opendir(folder.path.c_str());
    if (d == nullptr) {
      std::perror(folder.path.c_str());
      std::abort();
    }
    folder.listing.reset(d, ::closedir);
  }
  DIR* const d = folder.listing.get();
  const int at = ::dirfd(d);
  ::rewinddir(d);
  std::vector<std::string> made;
  while (const dirent* e = ::readdir(d)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    if (!is_kept_file(folder, e->d_name)) made.emplace_back(e->d_name);
  }
  for (const std::string& name : made) ::unlinkat(at, name.c_str(), 0);
  for (KeptFile& f : folder.files) {
    if (f.name == input_file) continue;
    struct stat now{};
    if (::fstatat(at, f.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && same_file_state(now, f.seen)) continue;
    const std::string path = folder.path + "/" + f.name;
    ::unlink(path.c_str());
    write_input_file(path, f.text);
    ::chmod(path.c_str(), f.seen.st_mode & 07777);
    ::lstat(path.c_str(), &f.seen);
  }
}

// The fuzzer names its corpus and findings relative to its own folder.
int fuzzer_folder() {
  static const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return folder;
}

void enter_folder(const std::string& folder) {
  if (fuzzer_folder() < 0 || ::chdir(folder.c_str()) != 0) {
    std::perror(folder.c_str());
    std::abort();
  }
}

void leave_folder() {
  if (::fchdir(fuzzer_folder()) != 0) {
    std::perror("the fuzzer's folder");
    std::abort();
  }
}

// Every run of the process reads the clock as it stood when the first run
// started: a run from a checkpoint whose set-up read the clock already sees
// the time that the whole program would, and runs do not differ by the time.
void read_clock_once() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  ::localtime_r(&now.tv_sec, &local);
  const ClockReading reading{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min,         local.tm_sec,       int(now.tv_nsec / 1000000)};
  set_clock_for_testing([reading] { return reading; });
}

void start_in_process_runs() {
  static const bool started = [] {
    keep_program_start_state();
    watch_aborts();
    read_clock_once();
    return true;
  }();
  (void)started;
}

ChildOutcome run_in_process(const std::string& folder, const std::function<void()>& body) {
  static const std::size_t budget =
      std::size_t(limit_from_environment("FUZZ_RUN_MEMORY_MB", default_run_memory_mb)) << 20;
  start_in_process_runs();
  enter_folder(folder);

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
  // A checkpoint is restored once the folder is (run_input).
  if (!checkpoint_kept()) restore_program_start_state();
  leave_folder();
  judge_run_end(status, run_output_text());
  return ChildOutcome::ended;
}

// --- the checkpoint of a whole-program target ---

// The set-up step that every input starts from, and the folder and input file
// it was kept for.
struct CaseRuns {
  std::string folder;
  std::string input_file;
  std::size_t first_step = 0;
};

CaseRuns* case_runs = nullptr;

// Written to the fuzzer's own standard error: the process's is the run's memory file.
[[noreturn]] void checkpoint_fails(const std::string& what) {
  ::dprintf(harness_error, "the set-up checkpoint of %s: %s\n", case_runs->input_file.c_str(), what.c_str());
  std::abort();
}

// Keeps the checkpoint reached by the set-up steps before it on the folder as
// it stands and returns the state there; ends the process when they end the
// run or write to standard output or error.
std::map<std::string, std::string> keep_checkpoint_on_folder(const char* what) {
  capture_run_output();
  const int status = keep_checkpoint_before(case_runs->first_step);
  release_run_output();
  const std::string output = run_output_text();
  if (status >= 0)
    checkpoint_fails(std::string("the set-up steps before it end the run ") + what + " (exit status " +
                     std::to_string(status) + "):\n" + output);
  if (!output.empty()) checkpoint_fails(std::string("the set-up steps before it write ") + what + ":\n" + output);
  return program_state_now();
}

std::string file_names(const KeptFolder& folder) {
  std::string names;
  for (const KeptFile& f : folder.files) names += " " + f.name;
  return names;
}

bool same_files(const KeptFolder& a, const KeptFolder& b, const std::string& except) {
  std::map<std::string, std::string> files_a;
  std::map<std::string, std::string> files_b;
  for (const KeptFile& f : a.files)
    if (f.name != except) files_a[f.name] = f.text;
  for (const KeptFile& f : b.files)
    if (f.name != except) files_b[f.name] = f.text;
  return files_a == files_b;
}

// Keeps the state before the checkpoint's step, reached on the case as
// written. The steps before it must not read the input file: they run once
// without it first, and must reach the same state and leave the same files.
void keep_case_checkpoint() {
  start_in_process_runs();
  const std::string& folder = case_runs->folder;
  const std::string input_path = folder + "/" + case_runs->input_file;
  enter_folder(folder);
  KeptFolder as_written = folder_as_it_is(folder);

  if (::unlink(input_path.c_str()) != 0) checkpoint_fails("the input file is not in the case folder");
  const std::map<std::string, std::string> without_input = keep_checkpoint_on_folder("without the input file");
  const KeptFolder left_without_input = folder_as_it_is(folder);
  restore_program_start_state();
  restore_folder(as_written, "");

  const std::map<std::string, std::string> with_input = keep_checkpoint_on_folder("on the case as written");
  const KeptFolder left_with_input = folder_as_it_is(folder);
  std::string differing;
  for (const auto& [name, value] : with_input)
    if (without_input.count(name) == 0 || without_input.at(name) != value) differing += " " + name;
  if (!differing.empty())
    checkpoint_fails("the set-up steps before it reach another state without the input file: they read it (" +
                     differing + " )");
  if (!same_files(left_without_input, left_with_input, case_runs->input_file))
    checkpoint_fails("the set-up steps before it leave other files without the input file: they read it (files" +
                     file_names(left_with_input) + ")");
  // The input file itself must be as written: every input replaces it.
  for (const KeptFile& f : as_written.files)
    if (f.name == case_runs->input_file && file_text(input_path, std::string::npos) != f.text)
      checkpoint_fails("the set-up steps before it change the input file");
  leave_folder();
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
  if (!forked_mode() && checkpoint_kept()) restore_checkpoint();
  return outcome;
}

void start_case_runs_at(const std::string& folder, const char* input_file, SetUpStep first_step) {
  if (case_runs != nullptr) {
    if (case_runs->folder == folder && case_runs->input_file == input_file) return;
    std::fprintf(stderr, "one fuzzing process runs one case with one input file\n");
    std::abort();
  }
  const std::size_t position = set_up_step_position(first_step);
  case_runs = new CaseRuns{folder, input_file, position};
  if (!forked_mode() && position > 0) keep_case_checkpoint();
}

ChildOutcome run_case_input(const std::string& folder, const char* input_file) {
  if (case_runs == nullptr || case_runs->folder != folder || case_runs->input_file != input_file) {
    std::fprintf(stderr, "run_case_input without start_case_runs_at for this case\n");
    std::abort();
  }
  // Forked children start from program start: a run there is the program's own.
  if (forked_mode()) return run_input(folder, input_file, postprocessor_main);
  const std::size_t first_step = case_runs->first_step;
  return run_input(folder, input_file, [first_step] { resume_postprocessor_main(first_step); });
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
    if (FILE* stream = harness_error >= 0 ? ::fdopen(harness_error, "w") : nullptr) {
      send_findings_to(stream);
      send_state_faults_to(stream);
    }
    // One run takes at most its budget; the process as a whole may hold that
    // and the fuzzer's own storage: beyond it, storage was left behind.
    const long run_mb = limit_from_environment("FUZZ_RUN_MEMORY_MB", default_run_memory_mb);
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
