// Runs of the program one after another in one process, as the in-process fuzz
// harness makes them: once the start state is restored, a run must leave
// exactly the files, the exit status and the globals that the same case leaves
// in a fresh process. A global that the restore misses carries the first
// case's value into the second run and shows as a difference.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "app/postprocessor_main.h"
#include "tests/app/run_program.h"
#include "tests/support/program_start_state.h"
#include "tests/support/runnable_case.h"
#include "textio/text_helpers.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> files_of(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    files[e.path().filename().string()] = whole_file(e.path());
  return files;
}

// A case of other dimensions than the runnable case: more segments and layers,
// two suspended-solids groups, four records.
CaseDescription wider_case() {
  CaseDescription c = runnable_case(false);
  c.segment_count = 17;
  c.layer_count = 8;
  c.suspended_solids_count = 2;
  lay_out_grid(c);
  c.waterbodies[0].contour_on = true;
  return c;
}

// A child forked while the state is still the program's start state: it waits
// until `go` is written, runs the case in `folder` and writes the globals it
// leaves to `state_file`, one name, size and value after another.
class FreshRun {
 public:
  FreshRun(const fs::path& folder, const fs::path& state_file) : state_file_(state_file) {
    if (::pipe(go_) != 0) return;
    child_ = ::fork();
    if (child_ != 0) {
      ::close(go_[0]);
      return;
    }
    ::close(go_[1]);  // a test that ends early ends the child too
    char c;
    if (::read(go_[0], &c, 1) != 1 || ::chdir(folder.c_str()) != 0) ::_exit(1);
    const int status = run_in_this_process(postprocessor_main);
    FILE* out = std::fopen(state_file.c_str(), "wb");
    if (out == nullptr) ::_exit(1);
    std::map<std::string, std::string> state = program_state_now();
    state["exit status"] = std::to_string(status);
    for (const auto& [name, value] : state) {
      const std::size_t size = value.size();
      std::fwrite(name.c_str(), 1, name.size() + 1, out);
      std::fwrite(&size, sizeof size, 1, out);
      std::fwrite(value.data(), 1, size, out);
    }
    ::_exit(std::fclose(out) == 0 ? 0 : 1);
  }

  ~FreshRun() {
    ::close(go_[1]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
  }

  // Lets the child run and returns what it left (empty when it failed).
  std::map<std::string, std::string> state() {
    std::map<std::string, std::string> state;
    int status = -1;
    const bool started = child_ > 0 && ::write(go_[1], "x", 1) == 1;
    const bool ended = started && ::waitpid(child_, &status, 0) == child_;
    child_ = -1;
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return state;
    const std::string bytes = whole_file(state_file_);
    for (std::size_t at = 0; at < bytes.size();) {
      const std::string name = bytes.c_str() + at;
      at += name.size() + 1;
      std::size_t size = 0;
      bytes.copy(reinterpret_cast<char*>(&size), sizeof size, at);
      at += sizeof size;
      state[name] = bytes.substr(at, size);
      at += size;
    }
    return state;
  }

 private:
  fs::path state_file_;
  int go_[2] = {-1, -1};
  pid_t child_ = -1;
};

struct FirstRun {
  const char* name;
  CaseDescription first;
  int first_records;
  // Cuts the first case's contour file to this fraction of its length (1: whole),
  // so that the first run ends on a failure in the middle of the records.
  double contour_kept;
};

void PrintTo(const FirstRun& p, std::ostream* os) { *os << p.name; }

class InProcessRuns : public ProgramFolderTest, public testing::WithParamInterface<FirstRun> {};

TEST_P(InProcessRuns, SecondRunLeavesWhatAFreshProcessLeaves) {
  keep_program_start_state();
  ASSERT_GT(kept_global_count(), 100);
  // The run's date and time are globals too: one clock reading for every run.
  set_clock_for_testing([] { return ClockReading{2026, 3, 14, 15, 9, 26, 535}; });
  const FirstRun& p = GetParam();
  const fs::path first = root_ / "first";
  const fs::path second = root_ / "second";
  FreshRun fresh_in_fork(second, root_ / "fresh_state");
  fs::create_directories(first);
  fs::create_directories(second);
  write_runnable_case(first, p.first, p.first_records);
  if (p.contour_kept < 1) {
    const fs::path contour = first / p.first.waterbodies[0].contour_file;
    fs::resize_file(contour, std::uintmax_t(double(fs::file_size(contour)) * p.contour_kept));
  }
  // The second case is the same for every row; the first differs from it in
  // dimensions, restart and outcome.
  const CaseDescription later = p.first.restart_on || p.contour_kept < 1 ? wider_case() : runnable_case(true);
  write_runnable_case(work_, later, 3);
  // The fresh run in the fork sees the second case in the very folder where
  // the second run will see it, so that even the file names it keeps agree.
  write_runnable_case(second, later, 3);
  const std::map<std::string, std::string> left_fresh = fresh_in_fork.state();
  fs::remove_all(second);
  fs::create_directories(second);
  write_runnable_case(second, later, 3);

  // Writing a case builds model state of its own.
  restore_program_start_state();

  const fs::path kept_folder = fs::current_path();
  ASSERT_EQ(::chdir(first.c_str()), 0);
  const int first_status = run_in_this_process(postprocessor_main);
  restore_program_start_state();
  ASSERT_EQ(::chdir(second.c_str()), 0);
  const int second_status = run_in_this_process(postprocessor_main);
  std::map<std::string, std::string> left = program_state_now();
  left["exit status"] = std::to_string(second_status);
  restore_program_start_state();
  ASSERT_EQ(::chdir(kept_folder.c_str()), 0);
  set_clock_for_testing({});

  EXPECT_EQ(first_status, p.contour_kept < 1 ? 24 : 0);
  ASSERT_FALSE(left_fresh.empty()) << "the forked run failed";
  ASSERT_EQ(left.size(), left_fresh.size());
  int differing = 0;
  for (const auto& [name, value] : left_fresh)
    if (left.count(name) == 0 || left.at(name) != value)
      ADD_FAILURE() << "after the first run, the global " << name << " differs from a fresh run's"
                    << (++differing > 10 ? " (and more)" : "");

  const ProgramRun fresh = run();
  ASSERT_EQ(fresh.exit_status, 0) << fresh.err;
  EXPECT_EQ(second_status, fresh.exit_status);
  const auto in_process = files_of(second);
  const auto in_fresh_process = files_of(work_);
  ASSERT_EQ(in_process.size(), in_fresh_process.size());
  for (const auto& [name, text] : in_fresh_process) {
    ASSERT_TRUE(in_process.count(name)) << name;
    EXPECT_TRUE(in_process.at(name) == text) << name << " differs from the fresh process's";
  }
}

INSTANTIATE_TEST_SUITE_P(
    AfterAnotherCase, InProcessRuns,
    testing::Values(FirstRun{"restart_case", runnable_case(true), 3, 1.0},
                    FirstRun{"wider_case", wider_case(), 4, 1.0},
                    FirstRun{"run_cut_in_its_records", runnable_case(true), 3, 0.7}),
    [](const testing::TestParamInfo<FirstRun>& info) { return std::string(info.param.name); });

}  // namespace
