#pragma once
// The program entry: the model set-up, then the contour records of waterbody 1
// turned into plot, comparison and macro files. Ends the run itself.
[[noreturn]] void postprocessor_main();

#include "state/element_types.h"

// The record loop after the set-up: the contour header, every time record into
// a zone, the final call and the macro files. Returns the number of zones; the
// files stay connected.
INTEGER process_contour_records();
