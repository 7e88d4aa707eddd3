// The restart and constituent switches, and the value-mode flags of four card
// values: 0.0 or more (plain), exactly -1.0, or below -1.0.
#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "input/keyword.h"
#include "state/model_state.h"

namespace {

// The three flags of one tested value; a closed gate leaves all three false.
struct ValueMode {
  bool plain;
  bool minus_one;
  bool below_minus_one;
};

ValueMode value_mode(REAL v, bool gate) {
  return {gate && v >= 0.0f, gate && v == -1.0f, gate && v < -1.0f};
}

}  // namespace

void set_value_mode_flags() {
  waterbody_any_minus_one.fill(false);
  waterbody_any_below_minus_one.fill(false);

  restart_in = restart_in_option == keyword_on;
  constituents_on = constituents_option == keyword_on;

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    const ValueMode c14 = value_mode(c14_value(jw), true);
    c14_value_plain(jw) = c14.plain;
    c14_value_minus_one(jw) = c14.minus_one;
    c14_value_below_minus_one(jw) = c14.below_minus_one;

    const ValueMode c139 = value_mode(c139_value(jw), c139_switch_1(jw) == keyword_on);
    c139_value_plain(jw) = c139.plain;
    c139_value_minus_one(jw) = c139.minus_one;
    c139_value_below_minus_one(jw) = c139.below_minus_one;

    for (INTEGER g = 1; g <= epiphyton_group_count; ++g) {
      const ValueMode e = value_mode(epiphyton_value(jw, g), epiphyton_switch_a(jw, g) == keyword_on);
      epiphyton_value_plain(jw, g) = e.plain;
      epiphyton_value_minus_one(jw, g) = e.minus_one;
      epiphyton_value_below_minus_one(jw, g) = e.below_minus_one;
    }

    for (INTEGER jc = 1; jc <= constituent_count; ++jc) {
      // The plain flag of a constituent value has no gate; the other two need the
      // constituent to be active.
      const REAL v = constituent_waterbody_value(jc, jw);
      const bool active = constituent_active_option(jc) == keyword_on;
      const ValueMode c = value_mode(v, active);
      constituent_value_plain(jc, jw) = v >= 0.0f;
      constituent_value_minus_one(jc, jw) = c.minus_one;
      constituent_value_below_minus_one(jc, jw) = c.below_minus_one;
      if (c.minus_one) waterbody_any_minus_one(jw) = true;
      if (c.below_minus_one) waterbody_any_below_minus_one(jw) = true;
    }

    if (c14.minus_one || c139.minus_one) waterbody_any_minus_one(jw) = true;
    if (c14.below_minus_one || c139.below_minus_one) waterbody_any_below_minus_one(jw) = true;

    for (INTEGER g = 1; g <= epiphyton_group_count; ++g) {
      if (epiphyton_value_minus_one(jw, g)) waterbody_any_minus_one(jw) = true;
      if (epiphyton_value_below_minus_one(jw, g)) waterbody_any_below_minus_one(jw) = true;
    }
  }
}
