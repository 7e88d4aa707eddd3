#pragma once
// Builds the model state afresh, in-process, at chosen dimensions: the dimension
// scalars as cards C02 to C05 would give them, the constituent layout, the
// title lines and the whole allocation stage with its slice views. Tests of
// later set-up steps can start from it without writing a control file.
#include "state/element_types.h"

struct ModelDimensions {
  // Card C02
  INTEGER waterbodies = 1;
  INTEGER branches = 1;
  INTEGER segments = 4;
  INTEGER layers = 3;
  // Card C03
  INTEGER tributaries = 0;
  INTEGER structure_max = 0;
  INTEGER barriers = 0;
  INTEGER withdrawals = 0;
  INTEGER connections_a = 0;
  INTEGER connections_b = 0;
  INTEGER connections_c = 0;
  INTEGER connections_d = 0;
  // Card C04
  INTEGER generic = 0;
  INTEGER solids = 0;
  INTEGER algal = 0;
  INTEGER epiphyton = 0;
  INTEGER cbod = 0;
  // Card C05
  INTEGER output_dates = 0;
};

// Stores the dimension scalars and lays out the constituent axis.
void set_model_dimensions(const ModelDimensions& d);

// Drops any model state built before, then sets the dimensions and runs the
// title-line creation and the allocation stage (arrays and views).
void build_fresh_model_state(const ModelDimensions& d);
