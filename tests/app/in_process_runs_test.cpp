// Runs of the program one after another in one process, as the in-process fuzz
// harness makes them: once the start state is restored, a run must leave
// exactly the files, the exit status and the globals that the same case leaves
// in a fresh process. A global that the restore misses carries the first
// case's value into the second run and shows as a difference.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/postprocessor_main.h"
#include "tests/app/run_program.h"
#include "tests/support/program_start_state.h"
#include "init/init_scalars.h"
#include "observed/observed_data.h"
#include "postproc/plot_tables.h"
#include "state/model_state.h"
#include "tests/support/fresh_model_state.h"
#include "tests/support/observed_writer.h"
#include "tests/support/restart_writer.h"
#include "tests/support/runnable_case.h"
#include "tests/support/set_up_checkpoint.h"
#include "textio/text_helpers.h"
#include "textio/unit_table.h"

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
    const int output = ::open(output_file().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (output < 0 || ::dup2(output, 1) < 0 || ::dup2(output, 2) < 0) ::_exit(1);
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
    std::fflush(nullptr);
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

  // What the run wrote to standard output and error.
  std::string output() const { return whole_file(output_file()); }

 private:
  fs::path output_file() const { return state_file_.string() + ".out"; }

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

// Runs from a set-up checkpoint, as the fuzz harness makes them: the set-up
// steps before the one that reads the input file run once on the case as
// written, and each input then runs from that step. Every run must leave what
// the whole program leaves for the same case and input in a fresh process:
// the files, the exit status, the failure report, every global and the
// contents of every model array.

struct CheckpointInput {
  const char* name;
  std::string text;
  int status;  // the exit status the whole program ends with
};

struct CheckpointPoint {
  const char* name;
  CaseDescription (*make_case)();
  SetUpStep first_step;  // nullptr: after the whole set-up
  std::string (*input_file)(const CaseDescription&);
  // Built while the test's own model state may be changed: a good input, one
  // that fails inside the file and, where the file can make a later step
  // fail, one that does.
  std::vector<CheckpointInput> (*inputs)(const CaseDescription&);
};

void PrintTo(const CheckpointPoint& p, std::ostream* os) { *os << p.name; }

std::string cut(const std::string& text, double kept) { return text.substr(0, std::size_t(double(text.size()) * kept)); }

std::vector<CheckpointInput> restart_inputs(const CaseDescription& c) {
  build_fresh_model_state(dimensions_of(c));
  fill_restart_items_with_pattern(true);
  const std::string good = restart_file_text(restart_record_values());
  // A time-step index past the schedule is found when the time is set up.
  time_step_index = c.output_date_max + 3;
  const std::string later = restart_file_text(restart_record_values());
  return {{"good", good, 0}, {"cut", cut(good, 0.6), 24}, {"time_step_past_schedule", later, 70}};
}

std::vector<CheckpointInput> contour_inputs(const CaseDescription& c) {
  test_support::ContourCase k = runnable_contour(c, 4);
  const std::string good = test_support::contour_file_text(k);
  // A bottom layer below the grid upstream of the first active segment passes
  // the reader; the plot file's columns leave the grid there.
  k.bottom_layer[std::size_t(k.branches[0].upstream - 1)] = c.layer_count + 2;
  for (test_support::ContourRecord& r : k.records) r.first_active = {k.branches[0].upstream + 2};
  const std::string later = test_support::contour_file_text(k);
  return {{"good", good, 0}, {"cut", cut(good, 0.7), 24}, {"column_below_the_grid", later, 70}};
}

std::vector<CheckpointInput> plot_definition_inputs(const CaseDescription&) {
  std::string good = whole_file("graph.npt");
  for (char& ch : good)
    if (ch == 'e') ch = 'E';
  std::string bad = good;
  bad.replace(bad.find('.') - 1, 1, "x");  // a plot value that is no number
  return {{"good", good, 0}, {"not_a_number", bad, 64}};
}

std::vector<CheckpointInput> observed_inputs(const CaseDescription&) {
  const std::string good = test_support::observed_file_text(test_support::plausible_observations(60.25f, 62.75f, 0.75f));
  std::string bad = good;
  bad.replace(bad.find('.'), 1, "x");
  return {{"good", good, 0}, {"not_a_number", bad, 59}};
}

// The runnable cases; the restart case with branch structures, whose tables
// the set-up replaces after the restart file (arrays freed and created after
// the checkpoint).
CaseDescription restart_case_with_structures() {
  CaseDescription c = runnable_case(true);
  c.branch_structure_max = 2;
  c.branches[0].structure_count = 2;
  return c;
}
CaseDescription plain_case() { return runnable_case(false); }
CaseDescription restart_case() { return runnable_case(true); }

std::string restart_file_of(const CaseDescription& c) { return c.restart_file; }
std::string contour_file_of(const CaseDescription& c) { return c.waterbodies[0].contour_file; }
std::string plot_definitions_file(const CaseDescription&) { return "graph.npt"; }
std::string observed_file(const CaseDescription&) { return "pnv95.dat"; }

// The report line and its detail: the traceback below them shows addresses.
std::string report_head(const std::string& output) { return output.substr(0, output.find("Image ")); }

void set_folder(const fs::path& folder, const std::map<std::string, std::string>& files) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  for (const auto& [name, text] : files) test_support::write_text_file((folder / name).string(), text);
}

class RunsFromACheckpoint : public ProgramFolderTest, public testing::WithParamInterface<CheckpointPoint> {};

TEST_P(RunsFromACheckpoint, EachRunLeavesWhatTheWholeProgramLeavesInAFreshProcess) {
  keep_program_start_state();
  set_clock_for_testing([] { return ClockReading{2026, 11, 5, 7, 41, 3, 77}; });
  const CheckpointPoint& p = GetParam();
  const fs::path folder = root_ / "runs";
  const CaseDescription c = p.make_case();
  const std::string input_file = p.input_file(c);

  fs::create_directories(folder);
  write_runnable_case(folder, c, 3);
  const std::map<std::string, std::string> as_written = files_of(folder);
  const fs::path kept_folder = fs::current_path();
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  const std::vector<CheckpointInput> inputs = p.inputs(c);
  ASSERT_EQ(::chdir(kept_folder.c_str()), 0);
  restore_program_start_state();

  // The whole program on each input, each in a child forked from the start state.
  struct Left {
    std::map<std::string, std::string> state, files;
    std::string output;
  };
  std::vector<Left> fresh;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    std::map<std::string, std::string> files = as_written;
    files[input_file] = inputs[i].text;
    set_folder(folder, files);
    FreshRun child(folder, root_ / ("fresh_state_" + std::to_string(i)));
    Left left{child.state(), files_of(folder), child.output()};
    ASSERT_FALSE(left.state.empty()) << "the forked run of " << inputs[i].name << " failed";
    fresh.push_back(left);
  }

  // The checkpoint, on the case as written, then every input in turn from it.
  set_folder(folder, as_written);
  ASSERT_EQ(::chdir(folder.c_str()), 0);
  const std::size_t first_step = set_up_step_position(p.first_step);
  ASSERT_EQ(keep_checkpoint_before(first_step), -1);
  const std::map<std::string, std::string> at_checkpoint = files_of(folder);
  const fs::path output_path = root_ / "run_output";
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    SCOPED_TRACE(inputs[i].name);
    if (i > 0) {
      std::map<std::string, std::string> files = at_checkpoint;
      files[input_file] = inputs[i].text;
      set_folder(folder, files);
      ASSERT_EQ(::chdir(folder.c_str()), 0);
      restore_checkpoint();
    } else {
      test_support::write_text_file((folder / input_file).string(), inputs[i].text);
    }
    std::fflush(nullptr);
    const int kept_out = ::dup(1);
    const int kept_err = ::dup(2);
    const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(output, 0);
    ::dup2(output, 1);
    ::dup2(output, 2);
    ::close(output);
    const int status = run_in_this_process([first_step] { resume_postprocessor_main(first_step); });
    std::fflush(nullptr);
    ::dup2(kept_out, 1);
    ::dup2(kept_err, 2);
    ::close(kept_out);
    ::close(kept_err);
    std::map<std::string, std::string> left = program_state_now();
    left["exit status"] = std::to_string(status);

    EXPECT_EQ(status, inputs[i].status) << whole_file(output_path);
    EXPECT_EQ(fresh[i].state.at("exit status"), std::to_string(inputs[i].status));
    EXPECT_EQ(report_head(whole_file(output_path)), report_head(fresh[i].output));
    EXPECT_EQ(left.size(), fresh[i].state.size());
    int differing = 0;
    for (const auto& [name, value] : fresh[i].state)
      if (left.count(name) == 0 || left.at(name) != value)
        ADD_FAILURE() << "the global " << name << " differs from a fresh run's" << (++differing > 10 ? " (and more)" : "");
    const std::map<std::string, std::string> files = files_of(folder);
    EXPECT_EQ(files.size(), fresh[i].files.size());
    for (const auto& [name, text] : fresh[i].files)
      EXPECT_TRUE(files.count(name) && files.at(name) == text) << name << " differs from the fresh process's";
  }
  restore_program_start_state();
  ASSERT_EQ(::chdir(kept_folder.c_str()), 0);
  set_clock_for_testing({});
}

INSTANTIATE_TEST_SUITE_P(
    SetUpSteps, RunsFromACheckpoint,
    testing::Values(CheckpointPoint{"restart_file", restart_case_with_structures, read_restart_file, restart_file_of, restart_inputs},
                    CheckpointPoint{"plot_definitions", plain_case, read_plot_definitions, plot_definitions_file,
                                    plot_definition_inputs},
                    CheckpointPoint{"contour_file_after_the_set_up", plain_case, nullptr, contour_file_of, contour_inputs},
                    CheckpointPoint{"observed_data_after_the_set_up", restart_case, nullptr, observed_file, observed_inputs}),
    [](const testing::TestParamInfo<CheckpointPoint>& info) { return std::string(info.param.name); });

// A state that a checkpoint cannot bring back exactly stops the harness with
// a message that names what is wrong, before any run starts from it.
struct Refusal {
  const char* name;
  void (*act)();  // reaches the state, keeps it and, for the last row, runs on
  const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class CheckpointRefusals : public ProgramFolderTest, public testing::WithParamInterface<Refusal> {};

TEST_P(CheckpointRefusals, StopWithAMessage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  keep_program_start_state();
  test_support::write_text_file((work_ / "data.txt").string(), "1.5\n2.5\n");
  const fs::path kept_folder = fs::current_path();
  ASSERT_EQ(::chdir(work_.c_str()), 0);
  EXPECT_DEATH(GetParam().act(), GetParam().message);
  ASSERT_EQ(::chdir(kept_folder.c_str()), 0);
}

INSTANTIATE_TEST_SUITE_P(
    States, CheckpointRefusals,
    testing::Values(
        Refusal{"unit_already_read",
                [] {
                  connect_unit(33, "data.txt", "old");
                  std::string_view record;
                  read_record(33, record);
                  keep_checkpoint();
                },
                "unit 33 is connected at the checkpoint to .*data.txt and has been read or written"},
        Refusal{"unit_outside_the_folder",
                [] {
                  connect_unit(33, "../capture/elsewhere.txt", "unknown");
                  keep_checkpoint();
                },
                "unit 33 is connected at the checkpoint to .*elsewhere.txt, outside the case folder"},
        Refusal{"file_open_without_a_unit",
                [] {
                  if (::open("data.txt", O_RDONLY) < 0) return;
                  keep_checkpoint();
                },
                "the file .*data.txt is open at the checkpoint, but no unit"},
        Refusal{"growing_table_used",
                [] {
                  observed_day(2) = 61.25f;
                  keep_checkpoint();
                },
                "the growing table observed_day has been used before the checkpoint"},
        Refusal{"viewed_storage_freed_by_a_run",
                [] {
                  ModelDimensions d;
                  d.generic = 2;
                  build_fresh_model_state(d);
                  keep_checkpoint();
                  constituent_concentration.release();
                  restore_checkpoint();
                },
                "the storage of the array constituent_concentration was freed or replaced after the checkpoint"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace

// Storage that a global of this test holds: outside every namespace, so that
// the start state keeps it as it keeps the program's own globals.
std::unique_ptr<char[]> held_by_a_test_global;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool live_storage_is_known = true;
#else
constexpr bool live_storage_is_known = false;
#endif

// A restore that would drop the only pointer to some storage stops with the
// name of the global that held it.
TEST(StorageOfGlobals, AGlobalWhoseStorageARestoreWouldLoseIsNamed) {
  if (!live_storage_is_known) GTEST_SKIP() << "only the address sanitizer tells live storage";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  keep_program_start_state();
  EXPECT_DEATH(
      {
        held_by_a_test_global.reset(new char[64]);
        restore_program_start_state();
      },
      "the global \"held_by_a_test_global\" owns storage that restoring it would lose");
}

// A text whose bytes only spell the address of storage that something else
// holds (a fuzzed input can be made of the pointers the fuzzer saw compared)
// is copied back like any other text.
TEST(StorageOfGlobals, TextThatSpellsTheAddressOfLiveStorageIsCopiedBack) {
  if (!live_storage_is_known) GTEST_SKIP() << "only the address sanitizer tells live storage";
  keep_program_start_state();
  const TEXT<9> before = month_name;
  const std::unique_ptr<char[]> block(new char[64]);
  char* const address = block.get();
  std::memcpy(static_cast<void*>(&month_name), &address, sizeof address);
  restore_program_start_state();
  EXPECT_EQ(std::memcmp(&month_name, &before, sizeof before), 0);
}

}  // namespace
