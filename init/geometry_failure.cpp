#include "input/control_value_range.h"

#include "state/dimensions.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

// The control file is closed by the time the geometry runs, so its path is
// resolved from its fixed name.
void report_control_value_out_of_range(std::string_view detail) {
  report_failure_for_file(failure_out_of_range, control_file_unit, resolve_file_name("vn_con.npt"),
                          detail);
}
