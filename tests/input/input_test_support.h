#pragma once
// Test helpers of the input steps: a model state of a given shape, created for one
// test and released after it, and a scratch folder that is the current folder for
// the test's lifetime.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "input/flag_scalars.h"
#include "state/allocation.h"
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

// Sets the dimensions and the constituent layout of `shape` and creates every
// array of the allocation stage; the destructor frees them all again.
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
    set_layout();
    const INTEGER connections = connection_a_count + connection_b_count + connection_c_count + connection_d_count;
    inflow_total_count = tributary_count + connections;
    outflow_total_count = withdrawal_count + connections;
    create_first_block();
    create_second_block();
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
    restart_in = false;
    constituents_on = false;
  }
  ModelStateScope(const ModelStateScope&) = delete;
  ModelStateScope& operator=(const ModelStateScope&) = delete;

 private:
  // Leading constituent, generic group, solids, ten singles, CBOD, algae, three singles.
  static void set_layout() {
    INTEGER next = 1;
    leading_constituent_index = next++;
    generic_first_index = next;
    next += generic_constituent_count;
    generic_last_index = next - 1;
    solids_first_index = next;
    next += suspended_solids_count;
    solids_last_index = next - 1;
    INTEGER* singles[] = {&po4_index, &nh4_index, &no3_index, &dsi_index, &pbsi_index,
                          &fe_index,  &ldom_index, &rdom_index, &lpom_index, &rpom_index};
    for (INTEGER* s : singles) *s = next++;
    cbod_first_index = next;
    next += cbod_group_count;
    cbod_last_index = next - 1;
    algae_first_index = next;
    next += algal_group_count;
    algae_last_index = next - 1;
    do_index = next++;
    tic_index = next++;
    trailing_constituent_index = next++;
    constituent_count = next - 1;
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
