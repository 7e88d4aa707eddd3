/*
 * Puts the global model state into a known shape for a test by copying chosen dimensions into the
 * global counts and then allocating from them.
 */
#include "tests/support/fresh_model_state.h"

#include "app/set_up_steps.h"
#include "state/allocation.h"
#include "state/constituent_layout.h"
#include "state/dimensions.h"

void set_model_dimensions(const ModelDimensions& d) {
  waterbody_count = d.waterbodies;
  branch_count = d.branches;
  segment_count = d.segments;
  layer_count = d.layers;
  tributary_count = d.tributaries;
  branch_structure_max = d.structure_max;
  interior_barrier_count = d.barriers;
  withdrawal_count = d.withdrawals;
  connection_a_count = d.connections_a;
  connection_b_count = d.connections_b;
  connection_c_count = d.connections_c;
  connection_d_count = d.connections_d;
  generic_constituent_count = d.generic;
  suspended_solids_count = d.solids;
  algal_group_count = d.algal;
  epiphyton_group_count = d.epiphyton;
  cbod_group_count = d.cbod;
  output_date_max = d.output_dates;
  // Comes after the counts are stored, because it takes no arguments and the layout depends on
  // them.
  lay_out_constituents();
}

void build_fresh_model_state(const ModelDimensions& d) {
  // Old state goes first, while the counts still describe it; allocation comes last.
  discard_model_state();
  set_model_dimensions(d);
  create_title_lines();
  allocate_model_state();
}
