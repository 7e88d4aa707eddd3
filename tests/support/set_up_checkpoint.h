#pragma once
// Runs from a set-up checkpoint (program_start_state.h): the set-up steps
// before a given step run once, and later runs go on from that step with
// resume_postprocessor_main. The fuzz harness and the test that checks it
// place the checkpoint with these two functions.
#include <cstddef>

#include "app/set_up_steps.h"

// The position of `step` in set_up_steps(); nullptr stands for the end of the
// set-up. Ends the process when `step` is no step of the set-up.
std::size_t set_up_step_position(SetUpStep step);

// Runs the set-up steps before position `first_step` as one run in the current
// folder and, when they reach it, keeps the checkpoint there and returns -1;
// otherwise returns the exit status of the run they ended.
int keep_checkpoint_before(std::size_t first_step);
