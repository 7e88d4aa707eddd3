#pragma once
// Ends the run when a control-file value would send a geometry step outside
// the grid or its tables.
#include <string_view>

// Failure 70 on unit 10, naming the control file; `detail` says what and where.
[[noreturn]] void report_control_value_out_of_range(std::string_view detail);
