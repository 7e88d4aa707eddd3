// The model clock and the output-date lists. A cold start sets the clock to the
// start day, points every list at its first entry and raises early dates to the
// start day; a restart keeps the clock, positions and next dates of the restart
// file. On every run the entries past each list's count are set beyond the end
// of the run.
#include <cstdint>
#include <string>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

namespace {

constexpr REAL seconds_per_day = 86400.0f;

// One per-waterbody output group: its dates (entry, waterbody), its date count,
// its position in the list and its next date.
struct WaterbodyDateList {
  Array<REAL>& dates;
  Array<INTEGER>& count;
  Array<INTEGER>& index;
  Array<REAL>& next_date;
};

WaterbodyDateList waterbody_date_lists[] = {
    {output_group_1_dates, output_group_1_date_count, output_group_1_date_index, output_group_1_next_date},
    {output_group_2_dates, output_group_2_date_count, output_group_2_date_index, output_group_2_next_date},
    {output_group_3_dates, output_group_3_date_count, output_group_3_date_index, output_group_3_next_date},
    {output_group_4_dates, output_group_4_date_count, output_group_4_date_index, output_group_4_next_date},
    {output_group_5_dates, output_group_5_date_count, output_group_5_date_index, output_group_5_next_date},
    {contour_dates, contour_date_count, contour_date_index, contour_next_date},
    {output_group_7_dates, output_group_7_date_count, output_group_7_date_index, output_group_7_next_date},
};

bool inside_date_lists(std::int64_t entry) { return entry >= 1 && entry <= output_date_max; }

// Truncation toward zero as the processor does it: a value outside the INTEGER
// range (or not a number) gives the lowest INTEGER instead of undefined behaviour.
INTEGER truncate_to_integer(REAL value) {
  if (!(value >= -2147483648.0f && value < 2147483648.0f)) return INT32_MIN;
  return INTEGER(value);
}

void set_cold_start_clock() {
  current_day = start_day;
  current_day_number = truncate_to_integer(current_day);
  elapsed_seconds = start_day * seconds_per_day;
  elapsed_seconds_copy = start_day * seconds_per_day;
  // An empty schedule (no entry 1) leaves the time step as it was.
  if (inside_date_lists(1)) time_step = time_step_max(1);
  time_step_copy = time_step;
  time_step_2 = time_step;
  restart_integer_1 = 0;
  restart_integer_2 = 0;

  time_step_index = 1;
  restart_date_index = 1;
  card85_date_index = 1;
  card90_date_index = 1;
  for (const WaterbodyDateList& list : waterbody_date_lists) list.index.fill(1);

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    for (INTEGER j = 1; j <= output_date_max; ++j)
      for (const WaterbodyDateList& list : waterbody_date_lists)
        if (list.dates(j, jw) < start_day) list.dates(j, jw) = start_day;
    for (const WaterbodyDateList& list : waterbody_date_lists)
      if (inside_date_lists(list.index(jw))) list.next_date(jw) = list.dates(list.index(jw), jw);
  }

  // The card C90 dates and the time-step days are not raised.
  for (INTEGER j = 1; j <= output_date_max; ++j) {
    if (card85_dates(j) < start_day) card85_dates(j) = start_day;
    if (restart_dates(j) < start_day) restart_dates(j) = start_day;
  }
  if (inside_date_lists(card85_date_index)) card85_next_date = card85_dates(card85_date_index);
  if (inside_date_lists(card90_date_index)) card90_next_date = card90_dates(card90_date_index);
  if (inside_date_lists(restart_date_index)) restart_next_date = restart_dates(restart_date_index);
}

// Entries count + 1 to output_date_max of one list (column jw of a per-waterbody
// list) are set past the end of the run. A negative count acts as 0; a count of
// output_date_max or more leaves no tail.
void fill_tail(const Array<REAL>& dates, INTEGER count, INTEGER jw = 0) {
  const REAL past_the_end = end_day + 1.0f;
  for (std::int64_t j = std::int64_t(count < 0 ? 0 : count) + 1; j <= output_date_max; ++j) {
    if (jw == 0)
      dates(j) = past_the_end;
    else
      dates(j, jw) = past_the_end;
  }
}

void fill_tails() {
  fill_tail(card85_dates, card85_date_count);
  fill_tail(card90_dates, card90_date_count);
  fill_tail(restart_dates, restart_date_count);
  fill_tail(time_step_day, time_step_count);
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    for (const WaterbodyDateList& list : waterbody_date_lists) fill_tail(list.dates, list.count(jw), jw);
}

void set_time_step_ratio() {
  if (!inside_date_lists(time_step_index)) {
    // On a cold start the index is 1 and only an empty schedule lacks that entry.
    if (!restart_in) return;
    report_failure_for_file(failure_out_of_range, restart_input_unit,
                            resolve_file_name(restart_input_file_name.view()),
                            "restart file: time-step index " + std::to_string(time_step_index) +
                                " outside the schedule of " + std::to_string(output_date_max) +
                                " entries");
  }
  time_step_ratio = time_step_max(time_step_index) / time_step_fraction(time_step_index);
}

}  // namespace

void set_up_time_and_dates() {
  if (!restart_in) set_cold_start_clock();
  fill_tails();
  // Wraps like the processor's own addition when the restored day number is the
  // largest INTEGER.
  next_day_number = INTEGER(std::uint32_t(current_day_number) + 1u);
  current_day_copy = current_day;
  set_time_step_ratio();
}
