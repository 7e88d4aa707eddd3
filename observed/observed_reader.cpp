// Reader of the observed-data file "pnv95.dat": free-form records of seven
// values, read until the end of the file.
#include "observed/observed_data.h"
#include "textio/free_form.h"
#include "textio/unit_table.h"

namespace {
constexpr int observed_data_unit = 25;
}

void read_observed_data() {
  // The unit stays connected until the macro writer takes it.
  connect_unit(observed_data_unit, "pnv95.dat", "old");
  INTEGER complete = 0;
  for (INTEGER j = 1;; ++j) {
    REAL not_kept[4];
    const bool complete_record = read_free_form(
        observed_data_unit,
        {item(observed_day(j)), item(observed_temperature(j)), item(not_kept[0]), item(not_kept[1]),
         item(not_kept[2]), item(not_kept[3]), item(observed_oxygen(j))},
        true);
    // A record cut by the end of the file keeps the values it read but does not count.
    if (!complete_record) break;
    complete = j;
  }
  observed_count = complete;
}
