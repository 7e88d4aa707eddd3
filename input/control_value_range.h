#pragma once
// A control-file value that would address a cell outside its table ends the run
// with failure 70 on the control file's unit, even after that file is closed.
#include <string_view>

[[noreturn]] void report_control_value_out_of_range(std::string_view detail);
