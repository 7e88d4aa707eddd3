#pragma once
#include <cstddef>

#include "state/element_types.h"

// The program entry: the model set-up, then the contour records of waterbody 1
// turned into plot, comparison and macro files. Ends the run itself.
[[noreturn]] void postprocessor_main();

// The same from set-up step `first_step` on (its position in set_up_steps()),
// in a process where the steps before it have run already.
[[noreturn]] void resume_postprocessor_main(std::size_t first_step);

// The record loop after the set-up: the contour header, every time record into
// a zone, the final call and the macro files. Returns the number of zones; the
// files stay connected.
INTEGER process_contour_records();
