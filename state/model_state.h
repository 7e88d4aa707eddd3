#pragma once
// The model state: every dimension, array and slice view of the set-up.
#include "state/branch_arrays.h"
#include "state/constituent_arrays.h"
#include "state/dimensions.h"
#include "state/flow_arrays.h"
#include "state/grid_arrays.h"
#include "state/output_arrays.h"
#include "state/slice_views.h"
#include "state/unit_numbers.h"
