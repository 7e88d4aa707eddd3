/*
 * Runs set_initial_values on the global model state and checks which values it writes and which it
 * leaves alone, on a cold start and on a restart. Arrays are filled with a marker before the call
 * and compared element by element after it, so a missing write and an unwanted one both show.
 * Scalars get values that differ from the expected result in the same way. Further tests cover the
 * right-adjusting of short names and a grid whose main extents are zero. The order in each test is
 * fixed: fresh state, markers, restart flag where it matters, the step, then the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "tests/init/fresh_model_state.h"

using namespace init_test;

namespace {

// Small extents, none of those set here zero, because expect_probe rejects an array without
// elements.
ModelDimensions small_grid() {
  ModelDimensions d;
  d.waterbodies = 2;
  d.branches = 2;
  d.segments = 6;
  d.layers = 4;
  d.tributaries = 1;
  d.connections_c = 1;
  d.generic = 1;
  d.algal = 1;
  d.epiphyton = 1;
  return d;
}

// One array whose every element is first set to a marker; after the step it must
// hold `value` where the step sets it and still the marker elsewhere.
template <class T>
struct Probe {
  const char* name;
  // A reference to the model's own array, so filling through a const Probe still changes the state
  // that the step works on.
  Array<T>& array;
  bool set_on_cold_start;
  bool set_on_restart;
  // Compared only in a mode whose flag is true; with both flags false it plays no part.
  T value;
};

template <class T>
void expect_probe(const Probe<T>& p, const T& marker, bool restart) {
  SCOPED_TRACE(p.name);
  // Without this an empty array would pass, since the loop below would compare nothing.
  ASSERT_GT(p.array.size(), 0);
  const bool set = restart ? p.set_on_restart : p.set_on_cold_start;
  const T expected = set ? p.value : marker;
  // A failed ASSERT leaves only this function, at the first differing element; the caller goes on
  // with the next probe.
  for (const T& v : p.array) ASSERT_TRUE(v == expected) << "element differs";
}

TEST(InitialValues, SetsWhatEachBlockOwnsOnColdStartAndRestart) {
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "cold start");
    make_fresh_model_state(small_grid());
    // Flags true, false mark arrays that a restart must leave alone, such as temperature: 0 after
    // a cold start, still 7.5 after a restart. Rows with both flags false, such as
    // hydro_output_plane15, must keep the marker in both modes.
    const std::vector<Probe<REAL>> reals = {
        {"surface_depth", surface_depth, true, true, 0.0f},
        {"layer_top_elevation", layer_top_elevation, true, true, 0.0f},
        {"tributary_concentration", tributary_concentration, true, true, 0.0f},
        {"distance_from_downstream", distance_from_downstream, true, true, 0.0f},
        {"temperature", temperature, true, false, 0.0f},
        {"constituent_concentration", constituent_concentration, true, false, 0.0f},
        {"hydro_output_plane2", hydro_output_plane2, true, false, 0.0f},
        {"hydro_output_plane1", hydro_output_plane1, true, false, 0.0f},
        {"hydro_output_plane7", hydro_output_plane7, true, true, 0.0f},
        {"hydro_output_plane11", hydro_output_plane11, true, true, 0.0f},
        {"hydro_output_plane15", hydro_output_plane15, false, false, 0.0f},
        {"derived_field_plane18", derived_field_plane18, true, true, 0.0f},
        {"segment_value_b", segment_value_b, true, false, 0.0f},
        {"branch_state_11", branch_state_11, true, true, 0.0f},
        {"branch_state_21", branch_state_21, true, true, 0.0f},
        {"branch_state_22", branch_state_22, true, false, 0.0f},
        {"branch_layer_state_1", branch_layer_state_1, true, false, 0.0f},
        {"branch_layer_state_4", branch_layer_state_4, true, true, 0.0f},
        {"branch_constituent_state", branch_constituent_state, true, true, 0.0f},
        {"waterbody_state_2", waterbody_state_2, true, true, 0.0f},
        {"flux_cell_state", flux_cell_state, true, false, 0.0f},
        {"connection_c_table_h", connection_c_table_h, true, true, 0.0f},
        {"segment_state_l", segment_state_l, true, true, 1.0f},
        {"segment_state_1", segment_state_1, false, false, 0.0f},
    };
    // The surface layer starts at 2, not 0. segment_top_layer must come through untouched even on
    // a cold start.
    const std::vector<Probe<INTEGER>> integers = {
        {"waterbody_surface_layer", waterbody_surface_layer, true, true, 2},
        {"segment_bottom_layer", segment_bottom_layer, true, true, 0},
        {"tributary_constituent_count", tributary_constituent_count, true, true, 0},
        {"waterbody_flux_output_count", waterbody_flux_output_count, true, true, 0},
        {"segment_top_layer", segment_top_layer, false, false, 0},
    };
    const std::vector<Probe<LOGICAL>> logicals = {
        {"segment_flag_state", segment_flag_state, true, true, LOGICAL(false)},
        {"constituent_output_on", constituent_output_on, true, true, LOGICAL(false)},
        {"structure_cell_flag", structure_cell_flag, true, true, LOGICAL(false)},
        {"segment_single_layer", segment_single_layer, true, true, LOGICAL(false)},
    };
    const std::vector<Probe<TEXT<10>>> texts10 = {
        {"algal_cell_text", algal_cell_text, true, false, TEXT<10>()},
        {"cell_text_a", cell_text_a, true, true, TEXT<10>()},
    };
    const std::vector<Probe<TEXT<9>>> texts9 = {
        {"cell_text_b", cell_text_b, true, true, TEXT<9>("    m    ")},
    };
    // Each marker must differ from every value expected in its tables, or an array the step never
    // wrote would pass: 7.5 against 0 and 1, 9 against 0 and 2, true against false, a word against
    // blanks and the text with the single m.
    const REAL real_marker = 7.5f;
    const INTEGER integer_marker = 9;
    const LOGICAL logical_marker = true;
    const TEXT<10> text10_marker("marker");
    const TEXT<9> text9_marker("marker");
    for (const auto& p : reals) p.array.fill(real_marker);
    for (const auto& p : integers) p.array.fill(integer_marker);
    for (const auto& p : logicals) p.array.fill(logical_marker);
    for (const auto& p : texts10) p.array.fill(text10_marker);
    for (const auto& p : texts9) p.array.fill(text9_marker);
    title_lines(1) = "first title line";
    title_lines(11) = "old stamp";
    active_constituent_count = 5;
    elapsed_seconds_copy = 3.0f;
    min_layer_thickness = 0.5f;
    // Starting from 0 separates the modes: a cold start must write 1, a restart must leave the 0.
    cold_start_one_1 = 0;
    start_true_flag_1 = false;

    restart_in = restart;
    set_initial_values();

    for (const auto& p : reals) expect_probe(p, real_marker, restart);
    for (const auto& p : integers) expect_probe(p, integer_marker, restart);
    for (const auto& p : logicals) expect_probe(p, logical_marker, restart);
    for (const auto& p : texts10) expect_probe(p, text10_marker, restart);
    for (const auto& p : texts9) expect_probe(p, text9_marker, restart);
    EXPECT_TRUE(title_lines(1) == TEXT<72>("first title line"));
    EXPECT_TRUE(title_lines(11) == TEXT<72>());
    EXPECT_EQ(active_constituent_count, 0);
    EXPECT_EQ(elapsed_seconds_copy, 0.0f);
    EXPECT_EQ(min_layer_thickness, 1.0E10f);
    EXPECT_EQ(min_segment_length, 1.0E10f);
    EXPECT_EQ(cold_start_one_1, restart ? 0 : 1);
    EXPECT_TRUE(start_true_flag_1);
    // Pins the stored pattern of true as well: -1, not 1.
    EXPECT_EQ(start_true_flag_1.bits, -1);
  }
}

// Trailing blanks move to the front and inner blanks stay. In the last case two trailing blanks
// join the one leading blank, giving three before the T. Full-width and all-blank names come out
// unchanged.
TEST(InitialValues, RightAdjustsTheShortNames) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"ON      ", "      ON"},
      {"ABCDEFGH", "ABCDEFGH"},
      {"        ", "        "},
      {" T D S  ", "   T D S"},
  };
  make_fresh_model_state(small_grid());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // Refilled for each case, because the step adjusts the names in place and the last result
    // would otherwise be the next input.
    constituent_short_name.fill(TEXT<8>(c.before));
    derived_short_name.fill(TEXT<8>(c.before));
    set_initial_values();
    EXPECT_EQ(constituent_short_name(1).str(), c.after);
    // Checking the last element as well as the first shows that the adjusting reaches the end of
    // the array.
    EXPECT_EQ(constituent_short_name(constituent_count).str(), c.after);
    EXPECT_EQ(derived_short_name(derived_quantity_count).str(), c.after);
  }
}

// With no waterbodies, branches, segments or layers the step must still finish in both modes and
// set the scalars, the title line and the short names, whose count does not depend on those
// extents.
TEST(InitialValues, EmptyExtentsAssignNothing) {
  ModelDimensions d;
  d.waterbodies = 0;
  d.branches = 0;
  d.segments = 0;
  d.layers = 0;
  d.output_dates = 0;
  for (const bool restart : {false, true}) {
    SCOPED_TRACE(restart ? "restart" : "cold start");
    make_fresh_model_state(d);
    title_lines(11) = "old stamp";
    active_constituent_count = 5;
    min_layer_thickness = 0.5f;
    cold_start_one_1 = 0;
    constituent_short_name.fill(TEXT<8>("ON      "));
    restart_in = restart;
    set_initial_values();
    // The values that do not hang on the empty extents are still set.
    EXPECT_TRUE(title_lines(11) == TEXT<72>());
    EXPECT_EQ(active_constituent_count, 0);
    EXPECT_EQ(min_layer_thickness, 1.0E10f);
    EXPECT_EQ(cold_start_one_1, restart ? 0 : 1);
    EXPECT_EQ(constituent_short_name(constituent_count).str(), "      ON");
  }
}

}  // namespace
