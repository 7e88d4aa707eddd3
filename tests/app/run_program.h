#pragma once
// Runs the program as a process in a given folder, with no arguments, and
// collects what it wrote to standard output and standard error.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

struct ProgramRun {
  int exit_status = -1;  // -1 when the process did not exit normally
  int signal = 0;        // the signal that ended it, if one did
  std::string out;
  std::string err;
};

inline std::string whole_file(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// `capture_folder` receives the two output files; it must not be `work_folder`,
// so that the program's own folder holds only what the program made.
// `in_child`, when given, runs in the child just before the program starts
// (to set a resource limit, say).
inline ProgramRun run_program(const std::string& program, const std::filesystem::path& work_folder,
                              const std::filesystem::path& capture_folder,
                              const std::function<void()>& in_child = {}) {
  const std::string out_path = (capture_folder / "stdout").string();
  const std::string err_path = (capture_folder / "stderr").string();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 ||
        ::chdir(work_folder.c_str()) != 0)
      _exit(127);
    ::close(out);
    ::close(err);
    const int no_input = ::open("/dev/null", O_RDONLY);
    if (no_input >= 0) ::dup2(no_input, 0);
    if (in_child) in_child();
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child) {
    if (WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  }
  run.out = whole_file(out_path);
  run.err = whole_file(err_path);
  return run;
}

#include <gtest/gtest.h>
#include <sys/stat.h>

// A test that runs the program in a case folder of its own: `work_` is the case
// folder (its full path as the platform resolves it), `capture_` takes the
// program's console output, both below a fresh `root_` removed afterwards.
class ProgramFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "program-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    work_ = root_ / "case";
    capture_ = root_ / "capture";
    std::filesystem::create_directory(work_);
    std::filesystem::create_directory(capture_);
    work_ = std::filesystem::canonical(work_);
  }
  void TearDown() override {
    std::error_code ignored;
    ::chmod(work_.c_str(), 0755);  // a test may have taken the folder's write permission
    std::filesystem::remove_all(root_, ignored);
  }
#ifdef POSTPROCESSOR_EXE
  ProgramRun run() const { return run_program(POSTPROCESSOR_EXE, work_, capture_); }
#endif

  std::filesystem::path root_, work_, capture_;
};
