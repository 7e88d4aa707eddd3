// The program as a process when its output cannot be written whole: a
// file-size limit (as batch schedulers set one) and, when the test may mount
// one, a small file system that fills while "cpl.dat" is written. The run ends
// with the write failure's report on unit 21, never with a signal, and every
// output file holds only complete records of the normal run: "cpl.dat" exactly
// the records that fit, the record that did not fit leaving nothing of itself.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"
#include "tests/support/runnable_case.h"

namespace {

namespace fs = std::filesystem;

constexpr int plot_unit = 21;

class FullDisk : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    write_runnable_case(work_, runnable_case(), 12);
    for (const fs::directory_entry& e : fs::directory_iterator(work_)) inputs_.insert(e.path().filename());
#ifdef POSTPROCESSOR_EXE
    const ProgramRun normal = run();
    ASSERT_EQ(normal.exit_status, 0) << normal.err;
#endif
    for (const fs::directory_entry& e : fs::directory_iterator(work_))
      if (!inputs_.count(e.path().filename())) normal_outputs_[e.path().filename()] = whole_file(e.path());
    ASSERT_TRUE(normal_outputs_.count("cpl.dat"));
    const std::string& plot = normal_outputs_["cpl.dat"];
    for (std::size_t end = plot.find("\r\n"); end != std::string::npos; end = plot.find("\r\n", end + 2))
      plot_record_ends_.push_back(end + 2);
    ASSERT_GT(plot_record_ends_.size(), 100u);
    clear_outputs();
  }

  void clear_outputs() {
    for (const fs::directory_entry& e : fs::directory_iterator(work_))
      if (!inputs_.count(e.path().filename())) fs::remove_all(e.path());
  }

  // The size of the first records of "cpl.dat" that fit in `bytes`.
  std::size_t complete_records_within(std::uint64_t bytes) const {
    std::size_t size = 0;
    for (std::size_t end : plot_record_ends_)
      if (end <= bytes) size = end;
    return size;
  }

  // The largest output file but "cpl.dat": the limits tried lie above it, so
  // that "cpl.dat" is the file that meets them.
  std::size_t largest_other_output() const {
    std::size_t size = 0;
    for (const auto& [name, text] : normal_outputs_)
      if (name != "cpl.dat") size = std::max(size, text.size());
    return size;
  }

  // A run that found "cpl.dat" full after `plot` bytes: the write failure on
  // unit 21, "cpl.dat" holding the records that fit, every other output a run
  // of complete records of the normal run.
  void expect_failed_write(const ProgramRun& r, const std::string& plot, std::uint64_t capacity) {
    EXPECT_EQ(r.signal, 0) << "the run was killed: " << r.err;
    EXPECT_EQ(r.exit_status, 38) << r.err;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')),
              "runlib: severe (38): error during write, unit " + std::to_string(plot_unit) + ", file " +
                  (work_ / "cpl.dat").string());
    const std::size_t kept = complete_records_within(capacity);
    EXPECT_EQ(plot.size(), kept) << "the records that fit, and nothing of the next";
    EXPECT_TRUE(plot == normal_outputs_["cpl.dat"].substr(0, kept)) << "not the first records of the normal run";
    for (const fs::directory_entry& e : fs::directory_iterator(work_)) {
      const fs::path name = e.path().filename();
      if (inputs_.count(name) || name == "cpl.dat") continue;
      SCOPED_TRACE(name);
      const std::string text = whole_file(e.path());
      ASSERT_TRUE(normal_outputs_.count(name)) << "a file the normal run does not write";
      EXPECT_EQ(normal_outputs_[name].compare(0, text.size(), text), 0);
      if (!text.empty()) {
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
      }
    }
  }

  std::set<fs::path> inputs_;
  std::map<fs::path, std::string> normal_outputs_;
  std::vector<std::size_t> plot_record_ends_;  // offsets just past each record's CR LF
};

#ifdef POSTPROCESSOR_EXE

TEST_F(FullDisk, AFileSizeLimitIsTheWriteFailureAndLeavesNoTornRecord) {
  // Limits at a record's end, one byte past it, inside it and one byte short
  // of the next record's end, at several places in the file; then a limit that
  // every file fits under.
  std::vector<std::uint64_t> limits;
  const std::size_t records = plot_record_ends_.size();
  for (std::size_t at : {records / 5, records / 2, records - 2}) {
    const std::uint64_t end = plot_record_ends_[at];
    const std::uint64_t next = plot_record_ends_[at + 1];
    for (std::uint64_t limit : {end, end + 1, (end + next) / 2, next - 1})
      if (limit > largest_other_output() + 2) limits.push_back(limit);
  }
  ASSERT_GE(limits.size(), 8u);
  for (std::uint64_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    clear_outputs();
    // An ignored signal stays ignored in the program; the default shows that
    // the program itself ignores the one a file-size limit sends.
    const ProgramRun r = run_program(POSTPROCESSOR_EXE, work_, capture_, [limit] {
      ::signal(SIGXFSZ, SIG_DFL);
      const rlimit l{rlim_t(limit), rlim_t(limit)};
      if (::setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(126);
    });
    expect_failed_write(r, whole_file(work_ / "cpl.dat"), limit);
  }

  clear_outputs();
  const std::uint64_t room = normal_outputs_["cpl.dat"].size();
  const ProgramRun r = run_program(POSTPROCESSOR_EXE, work_, capture_, [room] {
    ::signal(SIGXFSZ, SIG_DFL);
    const rlimit l{rlim_t(room), rlim_t(room)};
    if (::setrlimit(RLIMIT_FSIZE, &l) != 0) _exit(126);
  });
  EXPECT_EQ(r.exit_status, 0) << "every file fits exactly: " << r.err;
  EXPECT_EQ(whole_file(work_ / "cpl.dat"), normal_outputs_["cpl.dat"]);
}

// Exit statuses of the helper that mounts the small file system.
constexpr int cannot_mount = 200;
constexpr int cannot_run = 201;

TEST_F(FullDisk, ASmallFileSystemThatFillsLeavesNoTornRecord) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  // "cpl.dat" lives alone on the small file system, through a link in the case
  // folder. A helper process mounts it in a mount namespace of its own, so that
  // it disappears with the helper, runs the program and copies "cpl.dat" out.
  const fs::path disk = root_ / "small_disk";
  fs::create_directory(disk);
  const fs::path kept_plot = capture_ / "cpl.dat";
  const std::uint64_t plot_size = normal_outputs_["cpl.dat"].size();
  for (std::uint64_t pages : {std::uint64_t(2), std::uint64_t(3), std::uint64_t(5)}) {
    const std::uint64_t capacity = pages * 4096;
    ASSERT_LT(capacity, plot_size);
    SCOPED_TRACE("file system of " + std::to_string(capacity) + " bytes");
    clear_outputs();
    fs::create_symlink(disk / "cpl.dat", work_ / "cpl.dat");
    const pid_t helper = ::fork();
    if (helper == 0) {
      const std::string options = "size=" + std::to_string(capacity);
      if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
          ::mount("tmpfs", disk.c_str(), "tmpfs", 0, options.c_str()) != 0)
        _exit(cannot_mount);
      const ProgramRun r = run_program(POSTPROCESSOR_EXE, work_, capture_);
      std::error_code copied;
      fs::copy_file(disk / "cpl.dat", kept_plot, fs::copy_options::overwrite_existing, copied);
      _exit(copied || r.exit_status < 0 ? cannot_run : r.exit_status);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == cannot_mount) GTEST_SKIP() << "no file system can be mounted here";
    ASSERT_NE(WEXITSTATUS(status), cannot_run) << whole_file(capture_ / "stderr");
    ProgramRun r;
    r.exit_status = WEXITSTATUS(status);
    r.err = whole_file(capture_ / "stderr");
    fs::remove(work_ / "cpl.dat");
    expect_failed_write(r, whole_file(kept_plot), capacity);
  }
}

#endif

}  // namespace
