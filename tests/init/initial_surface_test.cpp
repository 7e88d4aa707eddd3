// Initial water surface on a level grid with binary-exact elevations: the
// surface search, the depth referred to the surface layer, the surface raise
// and its clamp, the minus-one flag, the restart path and the bottom layers.
#include <gtest/gtest.h>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "tests/init/geometry_grid.h"

namespace {

// One waterbody, one branch on segments 2 to 4 (cells 1 to 5), six layers of
// thickness 1, 1, 2, 1, 1, 1: layer tops 6, 5, 4, 2, 1 and bottom-layer top 0.
constexpr REAL tops[] = {0, 6.0f, 5.0f, 4.0f, 2.0f, 1.0f, 0.0f};
constexpr REAL thicknesses[] = {0, 1.0f, 1.0f, 2.0f, 1.0f, 1.0f, 1.0f};

void make_surface_grid() {
  make_geometry_grid(1, 1, 5, 6);
  set_branch(1, 2, 4);
  set_waterbody(1, 1, 1, 0.0f, 1, true);
  for (INTEGER k = 1; k <= 6; ++k) layer_thickness(k, 1) = thicknesses[k];
  for (INTEGER i = 1; i <= 5; ++i)
    for (INTEGER k = 1; k <= 6; ++k) {
      layer_top_elevation(k, i) = tops[k];
      cell_width(k, i) = 10.0f;
    }
  restart_in = false;
  c58_branch = 0;
}

struct SurfaceCase {
  const char* name;
  REAL surface;     // initial surface elevation of every cell
  REAL cosine;      // slope cosine of the branch
  bool minus_one;   // the waterbody's minus-one flag
  INTEGER searched; // surface layer found by the search (the one before any raise)
  INTEGER top_layer;
  REAL searched_depth;
  INTEGER surface_layer;
  REAL depth;
};

TEST(InitialSurface, SurfaceSearchAndRaiseOverAWholeWaterbody) {
  const SurfaceCase cases[] = {
      {"surface on a layer top", 4.0f, 1.0f, false, 3, 2, 0.0f, 3, 0.0f},
      {"surface inside layer 2", 4.5f, 1.0f, false, 3, 2, -0.5f, 3, -0.5f},
      {"surface high in layer 2 raises to it", 4.875f, 1.0f, false, 3, 2, -0.875f, 2, 0.125f},
      {"thick layer above: no raise", 2.875f, 1.0f, false, 4, 3, -0.875f, 4, -0.875f},
      {"raise under a thick layer", 3.75f, 1.0f, false, 4, 3, -1.75f, 3, 0.25f},
      {"raise clamped at layer 2 still adds", 5.875f, 1.0f, false, 2, 1, -0.875f, 2, 0.125f},
      {"surface above layer 1", 6.5f, 1.0f, false, 2, 1, -0.5f, 2, -0.5f},
      {"surface below every top", -0.5f, 1.0f, false, 6, 5, 0.5f, 6, 0.5f},
      {"minus-one flag: no raise", 4.875f, 1.0f, true, 3, 2, -0.875f, 3, -0.875f},
      {"depth along the slope", 4.25f, 0.5f, false, 3, 2, -0.5f, 3, -0.5f},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    make_surface_grid();
    set_branch_slope(1, 0.0f, c.cosine);
    waterbody_any_minus_one(1) = c.minus_one;
    for (INTEGER i = 1; i <= 5; ++i) segment_initial_surface_elevation(i) = c.surface;

    compute_initial_surface();

    EXPECT_EQ(current_surface_layer, c.searched);
    EXPECT_EQ(waterbody_surface_layer(1), c.surface_layer);
    EXPECT_EQ(waterbody_max_surface_depth(1), c.searched_depth);
    EXPECT_EQ(waterbody_max_surface_depth_segment(1), 1);  // the first cell holding the largest
    for (INTEGER i = 1; i <= 5; ++i) {
      EXPECT_EQ(segment_top_layer(i), c.top_layer) << "cell " << i;
      EXPECT_EQ(surface_depth(i), c.depth) << "cell " << i;
    }
    const REAL surface = tops[c.surface_layer] - c.depth * c.cosine;
    EXPECT_EQ(waterbody_downstream_surface_elevation(1), surface);
  }
}

TEST(InitialSurface, DepthsAreReferredToTheWaterbodySurfaceLayer) {
  make_surface_grid();
  const REAL surfaces[] = {0, 6.5f, 6.5f, 1.25f, 4.5f, 4.5f};
  for (INTEGER i = 1; i <= 5; ++i) segment_initial_surface_elevation(i) = surfaces[i];

  compute_initial_surface();

  // Segment 3 holds the deepest layer (5) and the largest depth (-0.25).
  EXPECT_EQ(waterbody_surface_layer(1), 5);
  EXPECT_EQ(waterbody_max_surface_depth(1), -0.25f);
  EXPECT_EQ(waterbody_max_surface_depth_segment(1), 3);
  // Above layer 1 (kept layer 1): layers 2 to 4 taken off; in layer 2: layers 3
  // and 4; in layer 4: nothing.
  const INTEGER top_layers[] = {0, 1, 1, 4, 2, 2};
  const REAL depths[] = {0, -4.5f, -4.5f, -0.25f, -3.5f, -3.5f};
  for (INTEGER i = 1; i <= 5; ++i) {
    EXPECT_EQ(segment_top_layer(i), top_layers[i]) << "cell " << i;
    EXPECT_EQ(surface_depth(i), depths[i]) << "cell " << i;
  }
  // Seen from the surface layer the surface stays where it was.
  EXPECT_EQ(waterbody_downstream_surface_elevation(1), 4.5f);
}

TEST(InitialSurface, RestartKeepsRestoredLayersAndTakesOffLayerOneBelowThem) {
  make_surface_grid();
  restart_in = true;
  const INTEGER restored[] = {0, 3, 0, -2, 6, 1};
  for (INTEGER i = 1; i <= 5; ++i) {
    segment_top_layer(i) = restored[i];
    segment_initial_surface_elevation(i) = 100.0f;  // not used on a restart
  }

  compute_initial_surface();

  // No search and no raise, though every depth would call for one.
  EXPECT_EQ(waterbody_surface_layer(1), 2);
  EXPECT_EQ(waterbody_max_surface_depth(1), -1000.0f);
  const REAL depths[] = {0, 0.0f, -1.0f, -1.0f, 0.0f, 0.0f};
  for (INTEGER i = 1; i <= 5; ++i) {
    EXPECT_EQ(segment_top_layer(i), restored[i]) << "cell " << i;
    EXPECT_EQ(surface_depth(i), depths[i]) << "cell " << i;
  }
  restart_in = false;
}

TEST(InitialSurface, BottomLayerIsTheDeepestPositiveWidthFromLayerTwo) {
  make_surface_grid();
  for (INTEGER i = 1; i <= 5; ++i) segment_initial_surface_elevation(i) = 4.5f;
  for (INTEGER i = 1; i <= 5; ++i)
    for (INTEGER k = 1; k <= 6; ++k) cell_width(k, i) = 0.0f;
  for (INTEGER k = 2; k <= 6; ++k) cell_width(k, 1) = 3.0f;  // down to the last layer
  for (INTEGER k = 2; k <= 3; ++k) cell_width(k, 2) = 3.0f;
  for (INTEGER k = 3; k <= 6; ++k) cell_width(k, 3) = 3.0f;  // none at layer 2
  for (INTEGER k = 2; k <= 5; ++k) cell_width(k, 4) = 3.0f;
  cell_width(6, 4) = -1.0f;
  cell_width(1, 5) = 3.0f;  // layer 1 is not looked at

  compute_initial_surface();

  // Boundary cells copy the first and last segment, whatever their own widths.
  const INTEGER bottoms[] = {0, 3, 3, 0, 5, 5};
  for (INTEGER i = 1; i <= 5; ++i) EXPECT_EQ(segment_bottom_layer(i), bottoms[i]) << "cell " << i;
  // Cell 1's own result still counts for the waterbody's deepest bottom.
  EXPECT_EQ(waterbody_max_bottom_layer(1), 6);
}

TEST(InitialSurface, LayerThicknessExtremesLeaveOutTheBottomLayer) {
  make_geometry_grid(2, 2, 8, 3);
  set_branch(1, 2, 3);
  set_branch(2, 5, 6);
  set_waterbody(1, 1, 1);
  set_waterbody(2, 2, 2);
  const REAL thick[2][3] = {{2.0f, 0.5f, 0.125f}, {1.5f, 3.0f, 9.0f}};
  for (INTEGER w = 1; w <= 2; ++w)
    for (INTEGER k = 1; k <= 3; ++k) layer_thickness(k, w) = thick[w - 1][k - 1];

  compute_initial_surface();

  EXPECT_EQ(min_layer_thickness, 0.5f);
  EXPECT_EQ(max_layer_thickness, 3.0f);
  EXPECT_EQ(max_layer_thickness_squared, 9.0f);
}

TEST(InitialSurface, CardC58LayerIsLoweredToTheBottomOfItsBranch) {
  struct Case {
    INTEGER branch;
    INTEGER layer;
    INTEGER expected;
  };
  for (const Case c : {Case{1, 9, 4}, Case{1, 3, 3}, Case{0, 9, 9}, Case{-2, 9, 9}}) {
    SCOPED_TRACE(testing::Message() << "C58 branch " << c.branch << " layer " << c.layer);
    make_surface_grid();
    for (INTEGER i = 1; i <= 5; ++i) segment_initial_surface_elevation(i) = 4.5f;
    cell_width(5, 2) = 0.0f;  // segment 2, the branch's first, ends at layer 4
    c58_branch = c.branch;
    c58_layer = c.layer;
    compute_initial_surface();
    EXPECT_EQ(c58_layer, c.expected);
  }
  c58_branch = 0;
}

TEST(InitialSurfaceDeathTest, CardC58BranchOutsideTheBranchesEndsTheRun) {
  make_surface_grid();
  c58_branch = 2;
  c58_layer = 5;
  EXPECT_EXIT(compute_initial_surface(), testing::ExitedWithCode(70),
              "value out of range, unit 10, file .*vn_con\\.npt(.|\n)*card C58: branch 2");
  c58_branch = 0;
}

}  // namespace
