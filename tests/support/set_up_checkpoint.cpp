/*
 * Turns a set-up step into its position and runs the steps before it once, so that a checkpoint
 * can be kept there.
 */
#include "tests/support/set_up_checkpoint.h"

#include <cstdio>
#include <cstdlib>
#include <span>

#include "tests/support/program_start_state.h"

std::size_t set_up_step_position(SetUpStep step) {
  const std::span<const SetUpStep> steps = set_up_steps();
  if (step == nullptr) return steps.size();
  for (std::size_t s = 0; s < steps.size(); ++s)
    if (steps[s] == step) return s;
  std::fprintf(stderr, "set-up checkpoint: the step asked for is no step of the set-up\n");
  std::abort();
}

int keep_checkpoint_before(std::size_t first_step) {
  // The status alone cannot tell, as a step that ends the run normally also gives 0.
  bool reached = false;
  const int status = run_in_this_process([&] {
    run_set_up_steps(0, first_step);
    reached = true;
  });
  if (!reached) return status;
  keep_checkpoint();
  return -1;
}
