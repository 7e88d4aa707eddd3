/*
 * Checks set_up_time_and_dates, which prepares the clock, the time step and the lists of output
 * dates. On a cold start it derives the clock from start_day, raises early dates to that day,
 * takes the first entry of each list as its next date, and only then fills the unused tail with a
 * day past the end. A restart keeps the restored clock, indexes and next dates, recomputes the
 * values derived from them and still fills the tails. make_case supplies the common state, and
 * group_lists lets one loop cover the lists kept per waterbody.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "tests/init/fresh_model_state.h"

using namespace init_test;

namespace {

// The members refer to the global arrays, so writing through a GroupList, even a const one,
// changes the model state.
struct GroupList {
  const char* name;
  Array<REAL>& dates;
  Array<INTEGER>& count;
  Array<INTEGER>& index;
  Array<REAL>& next_date;
};

// Dates are indexed by entry, then waterbody; the other arrays by waterbody alone.
std::vector<GroupList> group_lists() {
  return {
      {"group 1", output_group_1_dates, output_group_1_date_count, output_group_1_date_index, output_group_1_next_date},
      {"group 2", output_group_2_dates, output_group_2_date_count, output_group_2_date_index, output_group_2_next_date},
      {"group 3", output_group_3_dates, output_group_3_date_count, output_group_3_date_index, output_group_3_next_date},
      {"group 4", output_group_4_dates, output_group_4_date_count, output_group_4_date_index, output_group_4_next_date},
      {"group 5", output_group_5_dates, output_group_5_date_count, output_group_5_date_index, output_group_5_next_date},
      {"contour", contour_dates, contour_date_count, contour_date_index, contour_next_date},
      {"group 7", output_group_7_dates, output_group_7_date_count, output_group_7_date_index, output_group_7_next_date},
  };
}

// Two waterbodies, lists of four entries, a run from day 10 to day 20.
void make_case() {
  ModelDimensions d;
  d.waterbodies = 2;
  d.output_dates = 4;
  make_fresh_model_state(d);
  start_day = 10.0f;
  end_day = 20.0f;
  time_step_count = 4;
  card85_date_count = 4;
  card90_date_count = 4;
  restart_date_count = 4;
  for (const GroupList& g : group_lists()) g.count.fill(4);
  for (INTEGER j = 1; j <= 4; ++j) {
    // Gives every schedule position its own ratio of maximum to fraction: 10 / 0.25 = 40, 20 / 1 =
    // 20, 30 / 2.25 = 13.3 and 40 / 4 = 10. A ratio taken from the wrong position therefore shows.
    time_step_max(j) = 10.0f * REAL(j);
    time_step_fraction(j) = 0.25f * REAL(j * j);
  }
}

TEST(TimeAndDates, ColdStartSetsTheClockFromTheStartDay) {
  struct Case {
    REAL start;
    INTEGER day_number;
    REAL seconds;
  };
  // The day number is cut toward zero, so -0.5 gives 0 and not -1, while the seconds keep the
  // fraction: -0.5 x 86400 = -43200.
  const Case cases[] = {{100.75f, 100, 8704800.0f}, {-0.5f, 0, -43200.0f}, {10.0f, 10, 864000.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    make_case();
    start_day = c.start;
    set_up_time_and_dates();
    EXPECT_EQ(current_day, c.start);
    EXPECT_EQ(current_day_copy, c.start);
    EXPECT_EQ(current_day_number, c.day_number);
    EXPECT_EQ(next_day_number, c.day_number + 1);
    EXPECT_EQ(elapsed_seconds, c.seconds);
    EXPECT_EQ(elapsed_seconds_copy, c.seconds);
    EXPECT_EQ(time_step, 10.0f);
    EXPECT_EQ(time_step_copy, 10.0f);
    EXPECT_EQ(time_step_2, 10.0f);
    EXPECT_EQ(time_step_ratio, 40.0f);  // 10 / 0.25
    EXPECT_EQ(time_step_index, 1);
    EXPECT_EQ(card85_date_index, 1);
    EXPECT_EQ(card90_date_index, 1);
    EXPECT_EQ(restart_date_index, 1);
    for (const GroupList& g : group_lists())
      for (INTEGER jw = 1; jw <= 2; ++jw) EXPECT_EQ(g.index(jw), 1) << g.name;
  }
}

TEST(TimeAndDates, ColdStartRaisesEarlyDatesButNotThoseOfCardC90) {
  make_case();
  // With a start on day 10 this covers an entry just before it, one on it, one after it, and an
  // early one behind a later one. Each entry is raised by itself; the list is not sorted.
  const REAL before[] = {9.99f, 10.0f, 12.0f, 3.0f};
  for (INTEGER j = 1; j <= 4; ++j) {
    card85_dates(j) = before[j - 1];
    card90_dates(j) = before[j - 1];
    restart_dates(j) = before[j - 1];
    time_step_day(j) = before[j - 1];
  }
  for (const GroupList& g : group_lists())
    for (INTEGER jw = 1; jw <= 2; ++jw)
      for (INTEGER j = 1; j <= 4; ++j) g.dates(j, jw) = before[j - 1];
  set_up_time_and_dates();
  const REAL raised[] = {10.0f, 10.0f, 12.0f, 10.0f};
  for (INTEGER j = 1; j <= 4; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(card85_dates(j), raised[j - 1]);
    EXPECT_EQ(restart_dates(j), raised[j - 1]);
    // These dates and the time step days stay as given, even before the start.
    EXPECT_EQ(card90_dates(j), before[j - 1]);
    EXPECT_EQ(time_step_day(j), before[j - 1]);
    for (const GroupList& g : group_lists())
      for (INTEGER jw = 1; jw <= 2; ++jw) EXPECT_EQ(g.dates(j, jw), raised[j - 1]) << g.name;
  }
  // As its list is not raised, the next date may lie before the start day.
  EXPECT_EQ(card90_next_date, 9.99f);
}

TEST(TimeAndDates, EachNextDateIsTheFirstEntryOfItsOwnList) {
  make_case();
  // The 14 lists get first entries from 11.0 to 17.5 in steps of 0.5, so a next date taken from
  // another group or waterbody differs. All lie after day 10 and are not raised.
  REAL first = 11.0f;
  for (const GroupList& g : group_lists())
    for (INTEGER jw = 1; jw <= 2; ++jw) {
      g.dates(1, jw) = first;
      g.dates(2, jw) = 19.0f;
      first += 0.5f;
    }
  card85_dates(1) = 12.25f;
  card90_dates(1) = 12.5f;
  restart_dates(1) = 12.75f;
  set_up_time_and_dates();
  // Repeats the same sequence, so the loops must visit the lists in the same order as above.
  first = 11.0f;
  for (const GroupList& g : group_lists())
    for (INTEGER jw = 1; jw <= 2; ++jw) {
      EXPECT_EQ(g.next_date(jw), first) << g.name << " waterbody " << jw;
      first += 0.5f;
    }
  EXPECT_EQ(card85_next_date, 12.25f);
  EXPECT_EQ(card90_next_date, 12.5f);
  EXPECT_EQ(restart_next_date, 12.75f);
}

TEST(TimeAndDates, TailsPastEachCountLieBeyondTheEndOfTheRun) {
  struct Case {
    INTEGER count;
    REAL expected[4];  // 0 stands for "kept"
  };
  // Entries hold 15.0 before the step; the run ends on day 20.
  const Case cases[] = {
      {0, {21.0f, 21.0f, 21.0f, 21.0f}},
      {-3, {21.0f, 21.0f, 21.0f, 21.0f}},
      {2, {15.0f, 15.0f, 21.0f, 21.0f}},
      {4, {15.0f, 15.0f, 15.0f, 15.0f}},
      {9, {15.0f, 15.0f, 15.0f, 15.0f}},
  };
  // The tail fill does not depend on the kind of start.
  for (const bool restart : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (restart ? "restart" : "cold start") << ", count " << c.count);
      make_case();
      restart_in = restart;
      // A restart needs a valid schedule position. Position 1 is accepted even when the count is 0
      // or negative, so the count is not the limit.
      time_step_index = 1;
      card85_dates.fill(15.0f);
      card90_dates.fill(15.0f);
      restart_dates.fill(15.0f);
      time_step_day.fill(15.0f);
      for (const GroupList& g : group_lists()) g.dates.fill(15.0f);
      card85_date_count = c.count;
      card90_date_count = c.count;
      restart_date_count = c.count;
      time_step_count = c.count;
      // Waterbody 2 keeps full lists: its tail must not follow waterbody 1's count.
      for (const GroupList& g : group_lists()) g.count(1) = c.count;
      set_up_time_and_dates();
      for (INTEGER j = 1; j <= 4; ++j) {
        SCOPED_TRACE(j);
        const REAL e = c.expected[j - 1];
        EXPECT_EQ(card85_dates(j), e);
        // This list is not raised to the start day, but its tail is filled like the others.
        EXPECT_EQ(card90_dates(j), e);
        EXPECT_EQ(restart_dates(j), e);
        EXPECT_EQ(time_step_day(j), e);
        for (const GroupList& g : group_lists()) {
          EXPECT_EQ(g.dates(j, 1), e) << g.name;
          EXPECT_EQ(g.dates(j, 2), 15.0f) << g.name;
        }
      }
    }
  }
}

TEST(TimeAndDates, NextDateIsTakenBeforeTheTailFill) {
  make_case();
  output_group_1_date_count(1) = 0;
  card85_date_count = 2;
  card85_dates(1) = 5.0f;
  card85_dates(2) = 15.0f;
  set_up_time_and_dates();
  for (INTEGER j = 1; j <= 4; ++j) EXPECT_EQ(output_group_1_dates(j, 1), 21.0f);
  // All entries end as 21, yet the next date is the start day 10: the entries are raised first,
  // then the next date is taken, then the tail is filled. Filling earlier would give 21 here.
  EXPECT_EQ(output_group_1_next_date(1), 10.0f);
  EXPECT_EQ(card85_dates(1), 10.0f);
  EXPECT_EQ(card85_dates(2), 15.0f);
  EXPECT_EQ(card85_dates(3), 21.0f);
  EXPECT_EQ(card85_dates(4), 21.0f);
  // The first entry 5 is raised to 10 before it is taken.
  EXPECT_EQ(card85_next_date, 10.0f);
}

TEST(TimeAndDates, RestartKeepsTheRestoredClockAndRecomputesTheRatio) {
  make_case();
  restart_in = true;
  // Day 150.25 lies far outside the run from day 10 to 20, so a clock recomputed from start_day
  // could not match it.
  current_day = 150.25f;
  current_day_number = 150;
  time_step_index = 3;
  // A wrong value on purpose: the step has to replace it with the ratio at the restored position
  // 3.
  time_step_ratio = -7.0f;
  time_step = 2.0f;
  elapsed_seconds = 5.0f;
  card85_date_index = 2;
  card85_next_date = 13.0f;
  output_group_1_date_index.fill(2);
  output_group_1_next_date.fill(14.0f);
  // Earlier than the start day; a restart must leave such dates alone.
  card85_dates(1) = 1.0f;
  output_group_1_dates(1, 1) = 1.0f;
  set_up_time_and_dates();
  EXPECT_EQ(time_step_ratio, 30.0f / 2.25f);
  EXPECT_EQ(current_day, 150.25f);
  EXPECT_EQ(current_day_copy, 150.25f);
  EXPECT_EQ(current_day_number, 150);
  EXPECT_EQ(next_day_number, 151);
  // The restored step survives, although the schedule allows 30 at position 3.
  EXPECT_EQ(time_step, 2.0f);
  EXPECT_EQ(elapsed_seconds, 5.0f);
  EXPECT_EQ(card85_date_index, 2);
  EXPECT_EQ(card85_next_date, 13.0f);
  EXPECT_EQ(output_group_1_date_index(1), 2);
  EXPECT_EQ(output_group_1_next_date(1), 14.0f);
  EXPECT_EQ(card85_dates(1), 1.0f);
  EXPECT_EQ(output_group_1_dates(1, 1), 1.0f);
}

TEST(TimeAndDates, RestartWithATimeStepIndexOutsideTheScheduleIsRefused) {
  // The schedule has four positions, so these lie just below, just above and well below the valid
  // range 1-4. The index is used to look up the ratio and has to be checked before that.
  for (const INTEGER index : {0, 5, -2}) {
    SCOPED_TRACE(index);
    make_case();
    restart_in = true;
    restart_input_file_name = "restart.rso";
    time_step_index = index;
    // The message names unit 11 and the restart file because the bad index is a restored value.
    EXPECT_EXIT(set_up_time_and_dates(), testing::ExitedWithCode(70),
                "runlib: severe \\(70\\): value out of range, unit 11, file .*restart.rso");
  }
}

TEST(TimeAndDates, ColdStartWithNoDateEntriesIndexesNothing) {
  ModelDimensions d;
  // Without entries there is no first date to take, so the step must not read entry 1 of the
  // lists, yet the clock is still set.
  d.output_dates = 0;
  make_fresh_model_state(d);
  start_day = 3.0f;
  end_day = 4.0f;
  set_up_time_and_dates();
  EXPECT_EQ(current_day, 3.0f);
  EXPECT_EQ(time_step_index, 1);
}

}  // namespace
