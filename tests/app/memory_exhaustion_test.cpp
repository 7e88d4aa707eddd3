// The program as a process under address-space limits, as a shared machine or
// a batch scheduler sets them. Whatever the limit, the run ends normally or
// with the memory failure's report (failure 41), never with an abort, a signal
// or any other status, and every output file it leaves ends at a record boundary.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"
#include "tests/support/runnable_case.h"

// The address sanitizer reserves terabytes of shadow memory at start, so no
// address-space limit lets a sanitized program run at all.
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kib = 1024;
constexpr std::uint64_t page = 4 * kib;

class AddressSpaceLimits : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    // Enough time records that the per-zone tables grow while the run goes on,
    // so that memory runs out in the record loop as well as in the set-up.
    write_runnable_case(work_, runnable_case(true), 40);
    for (const fs::directory_entry& e : fs::directory_iterator(work_)) inputs_.insert(e.path().filename());
  }

#ifdef POSTPROCESSOR_EXE
  // A run with the address space limited to `bytes`, in a folder holding only the inputs.
  ProgramRun run_limited(std::uint64_t bytes) {
    for (const fs::directory_entry& e : fs::directory_iterator(work_))
      if (!inputs_.count(e.path().filename())) fs::remove_all(e.path());
    ProgramRun r = run_program(POSTPROCESSOR_EXE, work_, capture_, [bytes] {
      const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
    });
    check(bytes, r);
    return r;
  }
#endif

  // Below some limit the platform's loader cannot map the program's libraries,
  // and the program never starts; that is no run of the program.
  static bool started(const ProgramRun& r) { return !(r.exit_status == 127 && r.err.rfind("runlib", 0) != 0); }

  void check(std::uint64_t bytes, const ProgramRun& r) {
    if (!started(r)) return;
    ++runs_;
    SCOPED_TRACE("address space limited to " + std::to_string(bytes / kib) + " KiB");
    EXPECT_EQ(r.signal, 0) << r.err;
    EXPECT_TRUE(r.exit_status == 0 || r.exit_status == 41) << "status " << r.exit_status << "\n" << r.err;
    if (r.exit_status == 0) {
      EXPECT_EQ(r.err, "");
    }
    if (r.exit_status == 41) {
      EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), "runlib: severe (41): insufficient virtual memory\n") << r.err;
      EXPECT_NE(r.err.find("\nImage "), std::string::npos) << "the traceback follows\n" << r.err;
      ++memory_failures_;
    }
    EXPECT_EQ(r.out, "");
    for (const fs::directory_entry& e : fs::directory_iterator(work_)) {
      if (inputs_.count(e.path().filename()) || !e.is_regular_file()) continue;
      const std::string text = whole_file(e.path());
      if (!text.empty()) {
        EXPECT_EQ(text.substr(text.size() - std::min<std::size_t>(2, text.size())), "\r\n")
            << e.path().filename() << " ends inside a record";
      }
    }
  }

  std::set<fs::path> inputs_;
  int runs_ = 0;
  int memory_failures_ = 0;
};

TEST_F(AddressSpaceLimits, EveryLimitEndsNormallyOrWithTheMemoryFailure) {
#ifdef UNDER_ADDRESS_SANITIZER
  GTEST_SKIP() << "an address-space limit cannot work under the address sanitizer";
#else
  // The lowest limit under which the run ends normally, and the lowest under
  // which the program starts at all, each found by halving the interval.
  std::uint64_t enough = 16 * kib * kib;
  while (run_limited(enough).exit_status != 0) {
    ASSERT_LT(enough, std::uint64_t(1) << 32) << "the run does not end normally under any limit";
    enough *= 2;
  }
  auto lowest = [&](std::uint64_t low, std::uint64_t high, auto good) {
    while (high - low > page) {
      const std::uint64_t middle = (low + high) / 2 / page * page;
      (good(run_limited(middle)) ? high : low) = middle;
    }
    return high;
  };
  const std::uint64_t starts = lowest(page, enough, [](const ProgramRun& r) { return started(r); });
  enough = lowest(starts, enough, [](const ProgramRun& r) { return r.exit_status == 0; });
  ASSERT_GT(enough, starts);

  // Every limit in between, in steps of a few pages: memory runs out at every
  // stage of the run, from the static objects built before the program's first
  // step to the last zone.
  const std::uint64_t step = std::max(page, (enough - starts) / 300 / page * page);
  for (std::uint64_t limit = starts; limit <= enough + 16 * page; limit += step) run_limited(limit);
  EXPECT_GT(memory_failures_, 50) << "the limits hardly ever ran out of memory; " << runs_ << " runs";
#endif
}

}  // namespace
