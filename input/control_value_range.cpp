#include "input/control_value_range.h"

#include "state/dimensions.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

void report_control_value_out_of_range(std::string_view detail) {
  report_failure_for_file(failure_out_of_range, control_file_unit, resolve_file_name("vn_con.npt"), detail);
}
