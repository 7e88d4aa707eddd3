#pragma once
// Creation of the model arrays, in the order of the set-up.
#include <vector>

#include "state/array.h"

// The title lines, created right after the control file is connected.
void create_title_lines();
// The arrays that carry slice views.
void create_first_block();
// Every other array created by the allocation stage.
void create_second_block();

// Every declared model array (views excluded), in creation order; arrays that
// later steps create are listed last.
const std::vector<ArrayBase*>& model_array_registry();

// Drops every model array and slice view, so that a test can build the model
// state again at other dimensions. The set-up itself never calls it.
void discard_model_state();
