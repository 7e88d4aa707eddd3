#include "input/control_value_range.h"

#include "input/card_scalars.h"
#include "state/dimensions.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

void report_control_value_out_of_range(std::string_view detail) {
  // The control file may be closed already; its path was kept when it was read.
  const std::string path = control_file_path.empty() ? resolve_file_name("vn_con.npt") : control_file_path;
  report_failure_for_file(failure_out_of_range, control_file_unit, path, detail);
}
