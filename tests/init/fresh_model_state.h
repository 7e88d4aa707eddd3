#pragma once
// The shared fresh model state, with the two run switches back at their
// cold-start, constituents-off values.
#include "init/init_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "state/slice_views.h"
#include "tests/support/fresh_model_state.h"

namespace init_test {

inline void make_fresh_model_state(const ModelDimensions& d) {
  build_fresh_model_state(d);
  restart_in = false;
  constituents_on = false;
}

}  // namespace init_test
