#include "state/zero_fills.h"

#include "state/model_state.h"

// Cards fill the inflow tables only for the tributaries, and the date lists only
// up to their date counts; the entries after them must read zero until a later
// step (the branch geometry, the contour records, the output dates) writes them.
void fill_zeros() {
  tributary_segment.fill(0);
  tributary_branch.fill(0);
  tributary_value_a.fill(0.0f);
  tributary_value_b.fill(0.0f);
  tributary_concentration.fill(0.0f);
  output_group_1_dates.fill(0.0f);
  card85_dates.fill(0.0f);
  output_group_3_dates.fill(0.0f);
  output_group_4_dates.fill(0.0f);
  contour_dates.fill(0.0f);
  output_group_5_dates.fill(0.0f);
  output_group_2_dates.fill(0.0f);
  output_group_7_dates.fill(0.0f);
  card90_dates.fill(0.0f);
  restart_dates.fill(0.0f);
  tributary_c56_value.fill(0.0f);
  tributary_c55_value.fill(0.0f);
}
