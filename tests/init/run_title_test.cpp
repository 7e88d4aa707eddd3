#include <gtest/gtest.h>

#include <string>

#include "app/set_up_steps.h"
#include "tests/init/fresh_model_state.h"
#include "textio/text_helpers.h"

using namespace init_test;

namespace {

class RunTitleTest : public testing::Test {
 protected:
  // The installed clock captures this fixture, so it must be removed before the fixture is
  // destroyed.
  void TearDown() override { set_clock_for_testing({}); }

  // A fixed clock that counts how often it is read.
  void set_clock(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    // Counts afresh for each case of a loop.
    readings_ = 0;
    set_clock_for_testing([=, this] {
      ++readings_;
      ClockReading r;
      r.year = year;
      r.month = month;
      r.day = day;
      r.hour = hour;
      r.minute = minute;
      r.second = second;
      r.millisecond = millisecond;
      return r;
    });
  }

  int readings_ = 0;
};

// Title lines are 72 characters wide and filled with blanks. The text must not be longer: the
// unsigned subtraction would wrap round.
std::string padded(const std::string& text) { return text + std::string(72 - text.size(), ' '); }

TEST_F(RunTitleTest, StampsLine11WithTheStartOfTheRun) {
  struct Case {
    bool restart;
    int year, month, day, hour, minute, second, millisecond;
    const char* stamp;
  };
  const Case cases[] = {
      {false, 2031, 2, 3, 9, 5, 7, 123, "Model run at 09:05:07 on 02/03/31"},
      {true, 2031, 2, 3, 9, 5, 7, 123, "Model restarted at 09:05:07 on 02/03/31"},
      {false, 2000, 1, 1, 0, 0, 0, 0, "Model run at 00:00:00 on 01/01/00"},
      {true, 1999, 12, 31, 23, 59, 59, 999, "Model restarted at 23:59:59 on 12/31/99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stamp);
    make_fresh_model_state(ModelDimensions{});
    title_lines(10) = "tenth title line";
    restart_in = c.restart;
    set_clock(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    build_run_title();
    EXPECT_EQ(title_lines(11).str(), padded(c.stamp));
    EXPECT_EQ(title_lines(10).str(), padded("tenth title line"));
    // With two readings, date and time could come from different sides of midnight.
    EXPECT_EQ(readings_, 1);
  }
}

TEST_F(RunTitleTest, KeepsTheDateAndTimeOfTheOneClockReading) {
  make_fresh_model_state(ModelDimensions{});
  set_clock(2031, 2, 3, 9, 5, 3, 7);
  build_run_title();
  EXPECT_EQ(run_date.str().substr(0, 8), "20310203");
  // Each part is zero-filled: 9:05:03 and 7 ms give 090503.007.
  EXPECT_EQ(run_time.str(), "090503.007");
}

TEST_F(RunTitleTest, NoWaterbodyLeavesLine11Blank) {
  ModelDimensions d;
  d.waterbodies = 0;
  make_fresh_model_state(d);
  set_clock(2031, 2, 3, 9, 5, 7, 123);
  build_run_title();
  EXPECT_EQ(title_lines(11).str(), std::string(72, ' '));
  // The clock is read even though no stamp is written.
  EXPECT_EQ(readings_, 1);
}

}  // namespace
