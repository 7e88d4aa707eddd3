#pragma once
// The program entry: the model set-up, then the contour records of waterbody 1
// turned into plot, comparison and macro files. Ends the run itself.
[[noreturn]] void postprocessor_main();
