// The model's error and warning logs. They are connected, created empty when
// missing, and never written: an existing log keeps its contents.
#include "app/set_up_steps.h"
#include "input/flag_scalars.h"
#include "textio/unit_table.h"

void open_log_files() {
  connect_unit(error_log_unit, "vn.err", "UNKNOWN");
  connect_unit(warning_log_unit, "vn.wrn", "UNKNOWN");
}
