// Index lists of what the control file switches on: the active constituents
// (whose concentration columns the contour records carry, in this order), the
// constituents of each tributary's inflow, per-branch counts, and per waterbody
// the derived quantities and fluxes chosen for output. Built only when
// constituents are on; otherwise every count keeps its initial 0.
#include <string_view>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"

namespace {

// On only as the right-justified keyword, over all 8 characters.
bool is_on(const TEXT<8>& option) { return option == std::string_view("      ON"); }

}  // namespace

void build_constituent_lists() {
  if (!constituents_on) return;

  for (INTEGER jc = 1; jc <= constituent_count; ++jc) {
    if (is_on(constituent_active_option(jc))) {
      ++active_constituent_count;
      active_constituent_list(active_constituent_count) = jc;
    }
    for (INTEGER jb = 1; jb <= branch_count; ++jb) {
      if (is_on(branch_constituent_option_a(jc, jb))) ++branch_constituent_count_a(jb);
      if (is_on(branch_constituent_option_b(jc, jb))) ++branch_constituent_count_b(jb);
      if (is_on(branch_constituent_option_c(jc, jb))) ++branch_constituent_count_c(jb);
    }
    for (INTEGER jt = 1; jt <= tributary_count; ++jt) {
      if (is_on(tributary_constituent_option(jc, jt))) {
        INTEGER& count = tributary_constituent_count(jt);
        ++count;
        tributary_constituent_list(count, jt) = jc;
      }
    }
  }

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    for (INTEGER jd = 1; jd <= derived_quantity_count; ++jd) {
      if (is_on(derived_output_option(jd, jw))) {
        INTEGER& count = waterbody_derived_output_count(jw);
        ++count;
        derived_output_list(count, jw) = jd;
      }
    }
    for (INTEGER jf = 1; jf <= derived_flux_count; ++jf) {
      if (is_on(flux_output_option(jf, jw))) {
        INTEGER& count = waterbody_flux_output_count(jw);
        ++count;
        flux_output_list(count, jw) = jf;
      }
    }
  }
}
