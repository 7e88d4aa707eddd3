#pragma once
// Whether constituent `jc` is active: its option on card C98 is "      ON".
// A number outside the constituent axis is never active.
#include "input/keyword.h"
#include "state/model_state.h"

inline bool constituent_active(INTEGER jc) {
  return jc >= 1 && jc <= constituent_count && constituent_active_option(jc) == keyword_on;
}
