// The allocation stage of the set-up: the viewed arrays first, then their
// slice views, then every other array created before card C06 is read.
#include "app/set_up_steps.h"
#include "state/allocation.h"
#include "state/slice_views.h"

void allocate_model_state() {
  create_first_block();
  set_slice_views();
  create_second_block();
}
