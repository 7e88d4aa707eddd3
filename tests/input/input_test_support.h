#pragma once
// Test helpers of the input steps: a model state of a given shape, created for one
// test and released after it, and a scratch folder that is the current folder for
// the test's lifetime.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/allocation.h"
#include "state/model_state.h"
#include "tests/support/fresh_model_state.h"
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

// A model state built afresh at the dimensions of `shape`; the destructor drops it
// and clears the single-valued fields and flags that the input tests set.
class ModelStateScope {
 public:
  explicit ModelStateScope(const ModelShape& shape) {
    ModelDimensions d;
    d.waterbodies = shape.waterbodies;
    d.branches = shape.branches;
    d.segments = shape.segments;
    d.layers = shape.layers;
    d.tributaries = shape.tributaries;
    d.structure_max = shape.structures;
    d.barriers = shape.barriers;
    d.withdrawals = shape.withdrawals;
    d.connections_a = shape.connections_a;
    d.connections_b = shape.connections_b;
    d.connections_c = shape.connections_c;
    d.connections_d = shape.connections_d;
    d.generic = shape.generic;
    d.solids = shape.solids;
    d.algal = shape.algae;
    d.epiphyton = shape.epiphyton;
    d.cbod = shape.cbod;
    build_fresh_model_state(d);
  }
  ~ModelStateScope() {
    discard_model_state();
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
