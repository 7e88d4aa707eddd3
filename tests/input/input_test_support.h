#pragma once
// Test helpers of the input steps: a model state of a given shape, created for one
// test and released after it, and a scratch folder that is the current folder for
// the test's lifetime.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/set_up_steps.h"
#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/constituent_layout.h"
#include "state/model_state.h"
#include "textio/unit_table.h"

namespace input_test {

struct ModelShape {
  INTEGER waterbodies = 1;
  INTEGER branches = 1;
  INTEGER segments = 6;
  INTEGER layers = 4;
  INTEGER generic = 0;
  INTEGER solids = 0;
  INTEGER algae = 0;
  INTEGER epiphyton = 0;
  INTEGER cbod = 0;
  INTEGER tributaries = 0;
  INTEGER withdrawals = 0;
  INTEGER barriers = 0;
  INTEGER structures = 0;
  INTEGER connections_a = 0;
  INTEGER connections_b = 0;
  INTEGER connections_c = 0;
  INTEGER connections_d = 0;
};

// Sets the dimensions of `shape`, lays out the constituents and runs the
// allocation stage; the destructor frees every array again (the slice views are
// set anew by the next allocation stage).
class ModelStateScope {
 public:
  explicit ModelStateScope(const ModelShape& shape) {
    waterbody_count = shape.waterbodies;
    branch_count = shape.branches;
    segment_count = shape.segments;
    layer_count = shape.layers;
    tributary_count = shape.tributaries;
    withdrawal_count = shape.withdrawals;
    interior_barrier_count = shape.barriers;
    branch_structure_max = shape.structures;
    connection_a_count = shape.connections_a;
    connection_b_count = shape.connections_b;
    connection_c_count = shape.connections_c;
    connection_d_count = shape.connections_d;
    generic_constituent_count = shape.generic;
    suspended_solids_count = shape.solids;
    algal_group_count = shape.algae;
    epiphyton_group_count = shape.epiphyton;
    cbod_group_count = shape.cbod;
    lay_out_constituents();
    allocate_model_state();
  }
  ~ModelStateScope() {
#define RELEASE_MODEL_ARRAY(name, type, ...) \
  if (name.exists()) name.free();
    OUTPUT_TITLE_ARRAY(RELEASE_MODEL_ARRAY)
    CONSTITUENT_VIEWED_ARRAYS(RELEASE_MODEL_ARRAY)
    OUTPUT_VIEWED_ARRAYS(RELEASE_MODEL_ARRAY)
    GRID_ARRAYS(RELEASE_MODEL_ARRAY)
    BRANCH_ARRAYS(RELEASE_MODEL_ARRAY)
    FLOW_ARRAYS(RELEASE_MODEL_ARRAY)
    CONSTITUENT_ARRAYS(RELEASE_MODEL_ARRAY)
    OUTPUT_ARRAYS(RELEASE_MODEL_ARRAY)
    FLOW_ARRAYS_CREATED_LATER(RELEASE_MODEL_ARRAY)
    OUTPUT_ARRAYS_CREATED_LATER(RELEASE_MODEL_ARRAY)
#undef RELEASE_MODEL_ARRAY
    reset_scalars();
  }
  ModelStateScope(const ModelStateScope&) = delete;
  ModelStateScope& operator=(const ModelStateScope&) = delete;

 private:
  // The single-valued card fields and flags that the input tests set.
  static void reset_scalars() {
    for (TEXT<8>* field : {&restart_in_option, &constituents_option, &algal_group_option, &selector_option,
                           &card85_switch, &card90_switch, &restart_card_switch})
      *field = "";
    start_day = 0.0f;
    year = 0;
    current_day = 0.0f;
    card85_item_count = card90_item_count = 0;
    next_unit_number = 0;
    for (LOGICAL* flag : {&restart_in, &constituents_on, &interior_barriers_present, &connection_a_present,
                          &connection_b_present, &connection_c_present, &connection_d_present, &inflows_present,
                          &outflows_present, &selector_ii, &selector_iii, &selector_iv, &card85_on, &card90_on,
                          &restart_card_on, &do_active, &solids_active, &any_derived_output_on, &leap_year,
                          &any_c19_switch_on, &day_outside_40_300, &water_quality_active})
      *flag = false;
  }
};

// A fresh folder made the current folder; every unit is disconnected and the
// folder removed when the scope ends.
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "input-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    disconnect_all_units();
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace input_test
