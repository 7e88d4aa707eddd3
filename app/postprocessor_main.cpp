/*
 * Carries a run from the set-up, whole or resumed at a given step, through the contour records to
 * stop_run, writing one zone per record until the reader raises its end flag.
 */
#include "app/postprocessor_main.h"

#include "app/set_up_steps.h"
#include "postproc/record_loop.h"
#include "textio/unit_table.h"

INTEGER process_contour_records() {
  LOGICAL first_call = true;
  LOGICAL end_of_contour = false;
  read_contour_record(first_call, end_of_contour, 0);

  INTEGER record_number = 1;
  for (;;) {
    read_contour_record(first_call, end_of_contour, record_number);
    if (end_of_contour) break;
    write_plot_files(record_number, false);
    ++record_number;
  }
  write_plot_files(record_number, true);
  // The counter stands one past the last record read: an end met at record 4 gives 3 zones.
  const INTEGER zone_count = record_number - 1;
  write_plot_macros(zone_count);
  return zone_count;
}

namespace {

[[noreturn]] void run_after_set_up() {
  if (!contour_output_of_waterbody_1_on()) stop_run();
  process_contour_records();
  stop_run();
}

}  // namespace

void postprocessor_main() {
  set_up_model();
  run_after_set_up();
}

void resume_postprocessor_main(std::size_t first_step) {
  run_set_up_steps(first_step, set_up_steps().size());
  run_after_set_up();
}
