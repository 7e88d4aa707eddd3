// Stamps line 11 of the title with the local date and time at which the run
// began, e.g. "Model run at 09:05:07 on 02/03/31" (month, day, two-digit year).
#include <string_view>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "textio/text_helpers.h"

void build_run_title() {
  // Date and time come from one reading of the clock.
  local_date_time(run_date, run_time);
  if (waterbody_count < 1) return;

  const std::string_view date = run_date.view();
  const std::string_view time = run_time.view();
  const std::string_view hours = time.substr(0, 2);
  const std::string_view run_time_minutes = time.substr(2, 2);
  const std::string_view run_time_seconds = time.substr(4, 2);
  const std::string_view run_date_month = date.substr(4, 2);
  const std::string_view run_date_day = date.substr(6, 2);
  const std::string_view run_date_year = date.substr(2, 2);

  char stamp[TEXT<72>::length];
  std::size_t n = 0;
  auto put = [&](std::string_view piece) {
    for (char c : piece) stamp[n++] = c;
  };
  put(restart_in ? "Model restarted at " : "Model run at ");
  put(hours);
  put(":");
  put(run_time_minutes);
  put(":");
  put(run_time_seconds);
  put(" on ");
  put(run_date_month);
  put("/");
  put(run_date_day);
  put("/");
  put(run_date_year);
  // The rest of the line is blank.
  title_lines(11) = TEXT<72>(std::string_view(stamp, n));
}
