#pragma once
// A freshly created model state for the given dimensions, for tests that set the
// state directly and then run one set-up step. Arrays left over from an earlier
// test in the same process are freed first.
#include "init/init_scalars.h"
#include "input/flag_scalars.h"
#include "state/allocation.h"
#include "state/constituent_layout.h"
#include "state/model_state.h"
#include "state/slice_views.h"

namespace init_test {

struct ModelDimensions {
  INTEGER waterbodies = 1;
  INTEGER branches = 1;
  INTEGER segments = 5;
  INTEGER layers = 4;
  INTEGER tributaries = 0;
  INTEGER structure_max = 0;
  INTEGER barriers = 0;
  INTEGER withdrawals = 0;
  INTEGER connections_a = 0;
  INTEGER connections_b = 0;
  INTEGER connections_c = 0;
  INTEGER connections_d = 0;
  INTEGER generic = 0;
  INTEGER solids = 0;
  INTEGER algal = 0;
  INTEGER epiphyton = 0;
  INTEGER cbod = 0;
  INTEGER output_dates = 3;
};

#define FREE_MODEL_ARRAY_IF_EXISTS(name, type, ...) \
  if (name.exists()) name.free();

inline void free_model_state() {
  OUTPUT_TITLE_ARRAY(FREE_MODEL_ARRAY_IF_EXISTS)
  CONSTITUENT_VIEWED_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  OUTPUT_VIEWED_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  GRID_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  BRANCH_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  FLOW_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  CONSTITUENT_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  OUTPUT_ARRAYS(FREE_MODEL_ARRAY_IF_EXISTS)
  FLOW_ARRAYS_CREATED_LATER(FREE_MODEL_ARRAY_IF_EXISTS)
  OUTPUT_ARRAYS_CREATED_LATER(FREE_MODEL_ARRAY_IF_EXISTS)
}

inline void make_fresh_model_state(const ModelDimensions& d) {
  free_model_state();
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

  lay_out_constituents();

  create_title_lines();
  create_first_block();
  set_slice_views();
  create_second_block();

  restart_in = false;
  constituents_on = false;
}

}  // namespace init_test
