#pragma once
// Shared set-up of the post-processing tests: a fresh folder per test, the model
// state built at a chosen shape as the set-up leaves it, and the record loop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/postprocessor_main.h"
#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "observed/observed_data.h"
#include "postproc/plot_tables.h"
#include "postproc/record_loop.h"
#include "state/model_state.h"
#include "app/set_up_steps.h"
#include "tests/support/contour_writer.h"
#include "tests/support/fresh_model_state.h"
#include "tests/support/observed_writer.h"
#include "textio/unit_table.h"

namespace postproc_test {

inline constexpr int contour_unit = 46;
inline const char* const contour_name = "contour.opt";

struct ModelShape {
  int segments = 5;
  int layers = 5;
  int branches = 1;
  int tributaries = 0;
  int generic = 0;  // constituent_count is 14 + generic
};

// Every run table back at its start: no zones, no series, no observations.
inline void reset_run_tables() {
  zone_julian_day.clear();
  zone_year.clear();
  zone_month.clear();
  zone_day.clear();
  series_day.clear();
  series_oxygen.clear();
  series_temperature.clear();
  series_ldom.clear();
  series_count = 0;
  zone_segment_count = 0;
  observed_day.clear();
  observed_temperature.clear();
  observed_oxygen.clear();
  observed_count = 0;
  oxygen_ame = oxygen_rms = temperature_ame = temperature_rms = 0.0f;
  month_name = "";
}

// The model state at `shape` as the set-up leaves it for the post-processing:
// waterbody 1 holds branches 1 .. shape.branches, its contour output is on and
// named "contour.opt" on unit 46, no constituent is active, and the layer tops
// lie at 110 - 2 (k - 1) in every segment.
inline void build_model(const ModelShape& shape) {
  ModelDimensions d;
  d.segments = shape.segments;
  d.layers = shape.layers;
  d.branches = shape.branches;
  d.tributaries = shape.tributaries;
  d.generic = shape.generic;
  d.output_dates = 1;
  build_fresh_model_state(d);
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = shape.branches;
  contour_output_on(1) = true;
  contour_file_name(1) = contour_name;
  contour_file_unit(1) = contour_unit;
  active_constituent_count = 0;
  for (int k = 1; k <= layer_count; ++k)
    for (int i = 1; i <= segment_count; ++i) layer_top_elevation(k, i) = 110.0f - 2.0f * float(k - 1);
}

// Active constituents in list order, and the ones of them whose output is on.
inline void set_constituents(const std::vector<int>& active, const std::vector<int>& output_on) {
  active_constituent_count = INTEGER(active.size());
  for (std::size_t j = 0; j < active.size(); ++j) active_constituent_list(INTEGER(j + 1)) = active[j];
  for (int jc = 1; jc <= constituent_count; ++jc) constituent_output_on(jc, 1) = false;
  for (int jc : output_on) constituent_output_on(jc, 1) = true;
}

// Per tributary, the constituents of its list.
inline void set_tributary_constituents(const std::vector<std::vector<int>>& lists) {
  for (std::size_t jt = 0; jt < lists.size(); ++jt) {
    tributary_constituent_count(INTEGER(jt + 1)) = INTEGER(lists[jt].size());
    for (std::size_t j = 0; j < lists[jt].size(); ++j)
      tributary_constituent_list(INTEGER(j + 1), INTEGER(jt + 1)) = lists[jt][j];
  }
}

// A contour case that agrees with the model state: its shape, the branch
// ranges, bottom layers and lengths as `ranges` gives them, and the constituent
// lists of the state.
inline test_support::ContourCase case_for_model(const std::vector<test_support::ContourBranch>& ranges,
                                                const std::vector<int>& bottom_layers) {
  test_support::ContourCase c;
  c.segment_count = segment_count;
  c.layer_count = layer_count;
  c.branches = ranges;
  c.bottom_layer = bottom_layers;
  for (int i = 1; i <= segment_count; ++i) c.segment_length.push_back(100.0f * float(i));
  c.layer_thickness.assign(std::size_t(layer_count), 2.0f);
  for (int j = 1; j <= active_constituent_count; ++j) {
    const int jc = active_constituent_list(j);
    c.active_constituents.push_back(jc);
    if (constituent_output_on(jc, 1)) c.output_constituents.push_back(jc);
  }
  c.tributary_count = tributary_count;
  for (int jt = 1; jt <= tributary_count; ++jt) {
    std::vector<int> list;
    for (int j = 1; j <= tributary_constituent_count(jt); ++j) {
      const int jc = tributary_constituent_list(j, jt);
      if (constituent_output_on(jc, 1)) list.push_back(jc);
    }
    c.tributary_output_constituents.push_back(list);
  }
  return c;
}

// The record loop of the program entry, without the set-up and the run end;
// returns the number of zones.
inline INTEGER run_post_processing() {
  const INTEGER zones = process_contour_records();
  disconnect_all_units();
  return zones;
}

// The lines of a file, each with its CR LF cut off.
inline std::vector<std::string> file_lines(const std::string& path) {
  return test_support::split_lines(test_support::read_text_file(path));
}

// Each test runs in a folder of its own, with the run tables at their start.
class PostprocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "postproc-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name();
    for (char& ch : name)
      if (ch == '/') ch = '_';
    folder_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    reset_run_tables();
  }
  void TearDown() override {
    disconnect_all_units();
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

}  // namespace postproc_test
