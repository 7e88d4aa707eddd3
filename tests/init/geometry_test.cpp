// Branch geometry and final geometry: first active segments, boundary bottom
// layers and widths (copied within a waterbody, blended across waterbodies),
// the surface layer's area, the totals of the final geometry, and the grid's
// edges (bottom layer 0, bottom layer and surface layer at layer_count) under
// the index checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "init/geometry_scalars.h"
#include "input/card_scalars.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"
#include "tests/init/geometry_grid.h"

namespace {

void set_column(INTEGER i, const std::vector<REAL>& tops) {
  for (INTEGER k = 1; k <= layer_count; ++k) layer_top_elevation(k, i) = tops[k - 1];
}

TEST(BranchGeometry, FirstActiveSegmentIsOnePastTheLastTooShallowSegment) {
  struct Case {
    INTEGER min_layers;
    INTEGER bottoms[4];  // segments 2 to 5
    INTEGER first_active;
  };
  const Case cases[] = {
      {1, {4, 4, 4, 4}, 2},
      {1, {4, 0, 4, 4}, 4},  // a bottom above the surface layer
      {1, {2, 4, 4, 4}, 2},  // a single layer is enough for one
      {3, {4, 3, 4, 4}, 4},
      {3, {3, 4, 4, 4}, 3},
      {3, {4, 4, 4, 3}, 6},  // the last segment too shallow: one past the branch
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "minimum " << c.min_layers << ", bottoms " << c.bottoms[0] << " "
                                    << c.bottoms[1] << " " << c.bottoms[2] << " " << c.bottoms[3]);
    make_geometry_grid(1, 1, 6, 5);
    set_branch(1, 2, 5);
    set_waterbody(1, 1, 1);
    branch_min_active_layers(1) = c.min_layers;
    for (INTEGER i = 2; i <= 5; ++i) segment_bottom_layer(i) = c.bottoms[i - 2];

    compute_branch_geometry();

    EXPECT_EQ(branch_first_active_segment(1), c.first_active);
    for (INTEGER i = 2; i <= 5; ++i)
      EXPECT_EQ(bool(segment_single_layer(i)), c.bottoms[i - 2] == 2) << "segment " << i;
  }
}

TEST(BranchGeometry, BoundaryCellsWithinOneWaterbody) {
  make_geometry_grid(1, 2, 10, 5, /*tributaries=*/3, /*withdrawals=*/2);
  set_branch(1, 2, 4, -1, 0);  // upstream link -1
  set_branch(2, 7, 9, 3, -1);  // upstream head in branch 1, downstream link -1
  set_waterbody(1, 1, 2);
  branch_min_active_layers(1) = branch_min_active_layers(2) = 1;
  const INTEGER bottoms[] = {0, 0, 4, 3, 5, 5, 0, 5, 4, 3, 0};
  for (INTEGER i = 1; i <= 10; ++i) {
    segment_bottom_layer(i) = bottoms[i];
    for (INTEGER k = 1; k <= 5; ++k) cell_width(k, i) = REAL(10 * i + k);
  }
  for (INTEGER i : {2, 3, 4, 7, 8, 9}) segment_length(i) = REAL(i);
  const REAL thick[] = {0, 1.0f, 2.0f, 1.0f, 2.0f, 1.0f};
  for (INTEGER k = 1; k <= 5; ++k) layer_thickness(k, 1) = thick[k];
  inflows_present = true;
  outflows_present = false;
  const INTEGER tributary_segments[] = {3, 8, 12};
  for (INTEGER t = 1; t <= 3; ++t) {
    tributary_segment(t) = tributary_segments[t - 1];
    tributary_branch(t) = 77;
  }
  for (INTEGER j = 1; j <= 2; ++j) {
    withdrawal_segment(j) = tributary_segments[j - 1];
    withdrawal_branch(j) = 55;
  }

  compute_branch_geometry();

  EXPECT_EQ(branch_upstream_head_branch(2), 1);
  // Link -1 copies the first active segment's bottom; a head in the same
  // waterbody gives the shallower of the two; link -1 downstream copies the last.
  EXPECT_EQ(segment_bottom_layer(1), 4);
  EXPECT_EQ(segment_bottom_layer(6), 3);
  EXPECT_EQ(segment_bottom_layer(10), 3);
  // Widths: copies of the neighbour (of the head segment for cell 6) down to the
  // neighbour's bottom layer, layer 1 equal to layer 2, and the bottom layer's
  // width below it.
  const REAL widths[][5] = {
      {22, 22, 23, 24, 24},  // cell 1
      {42, 42, 43, 44, 45},  // cell 5
      {32, 32, 33, 33, 33},  // cell 6
      {92, 92, 93, 93, 93},  // cell 10
  };
  const INTEGER cells[] = {1, 5, 6, 10};
  for (int n = 0; n < 4; ++n)
    for (INTEGER k = 1; k <= 5; ++k)
      EXPECT_EQ(cell_width(k, cells[n]), widths[n][k - 1]) << "layer " << k << " cell " << cells[n];
  // Areas of cell 6: width times thickness, the last layer as the one above.
  const REAL areas[] = {0, 32, 64, 33, 66, 66};
  for (INTEGER k = 1; k <= 5; ++k) EXPECT_EQ(layer_area(k, 6), areas[k]) << "layer " << k;
  // Boundary lengths copy the neighbour; spacings and shallower bottoms follow.
  EXPECT_EQ(segment_length(1), 2.0f);
  EXPECT_EQ(segment_length(5), 4.0f);
  EXPECT_EQ(segment_length(6), 7.0f);
  EXPECT_EQ(segment_length(10), 9.0f);
  EXPECT_EQ(segment_center_spacing(2), 2.5f);
  EXPECT_EQ(segment_center_spacing(5), 4.0f);
  EXPECT_EQ(segment_min_bottom_layer(3), 3);
  EXPECT_EQ(segment_min_bottom_layer(5), 5);
  EXPECT_EQ(min_segment_length, 2.0f);
  EXPECT_EQ(max_segment_length, 9.0f);
  // Tributaries take the branch that holds their segment; withdrawals are not
  // looked at without outflows.
  EXPECT_EQ(tributary_branch(1), 1);
  EXPECT_EQ(tributary_branch(2), 2);
  EXPECT_EQ(tributary_branch(3), 77);
  EXPECT_EQ(withdrawal_branch(1), 55);
  EXPECT_EQ(withdrawal_branch(2), 55);
  inflows_present = false;
}

TEST(BranchGeometry, BoundaryBottomLayerAtAHeadInAnotherWaterbodyComparesElevations) {
  // Branch 1 (waterbody 1) on segments 2 to 4, branch 2 (waterbody 2) on 7 to 9;
  // every column has tops 10, 9, 8, 7, 6 but the head segment's, raised by `shift`.
  struct Case {
    const char* name;
    bool upstream;  // branch 2's upstream head in segment 3, else branch 1's downstream head in 8
    INTEGER surface;
    INTEGER own_bottom;
    INTEGER head_bottom;
    REAL shift;
    INTEGER expected;
  };
  const Case cases[] = {
      {"own bottom above the head's", true, 2, 4, 5, 0.0f, 4},
      {"equal bottoms", true, 2, 4, 4, 0.0f, 4},
      {"head bottom higher: first layer above it", true, 2, 4, 3, 0.0f, 3},
      {"search starts at the surface layer", true, 3, 4, 2, 0.0f, 3},
      {"no layer from the surface layer: unchanged", true, 3, 2, 2, 0.5f, 1},
      {"head column without bottom: unchanged", true, 2, 4, 0, 0.0f, 1},
      {"downstream: head bottom higher", false, 2, 4, 3, 0.0f, 3},
      {"downstream: own bottom above the head's", false, 2, 4, 5, 0.0f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_geometry_grid(2, 2, 10, 5);
    set_branch(1, 2, 4, 0, c.upstream ? 0 : 8);
    set_branch(2, 7, 9, c.upstream ? 3 : 0, 0);
    set_waterbody(1, 1, 1);
    set_waterbody(2, 2, 2);
    waterbody_surface_layer(1) = waterbody_surface_layer(2) = c.surface;
    for (INTEGER i = 1; i <= 10; ++i) {
      set_column(i, {10, 9, 8, 7, 6});
      segment_bottom_layer(i) = 5;
    }
    const INTEGER own = c.upstream ? 7 : 4, head = c.upstream ? 3 : 8, target = c.upstream ? 6 : 5;
    segment_bottom_layer(own) = c.own_bottom;
    segment_bottom_layer(head) = c.head_bottom;
    segment_bottom_layer(target) = 1;
    for (INTEGER k = 1; k <= 5; ++k) layer_top_elevation(k, head) = layer_top_elevation(k, head) + c.shift;

    compute_branch_geometry();

    EXPECT_EQ(segment_bottom_layer(target), c.expected);
  }
}

TEST(BranchGeometry, BoundaryWidthAtAHeadInAnotherWaterbodyIsBlendedByOverlap) {
  // The branch's face lies r = 0.125 * 8 / 2 = 0.5 from its centre elevations,
  // the head segment's q = 0.25 * 2 / 2 = 0.25. Head tops 20, 18, 16, 14, 12, 10
  // and widths 100 per layer number; layer thickness 2.
  struct Case {
    const char* name;
    bool upstream;
    std::vector<REAL> own_tops;
    INTEGER layer;
    INTEGER zero_head_layer;  // a head layer of width 0, or 0
    REAL expected;
  };
  const Case cases[] = {
      // Upstream faces: own tops + 0.5, head tops - 0.25 (19.75, 17.75, 15.75, 13.75, ...).
      {"top at or above head layer 2", true, {30, 17.5f, 5, 4, 3, 2}, 2, 0, 200},
      {"wholly within head layer 3", true, {30, 17.5f, 15, 13.5f, 3, 2}, 3, 0, 300},
      {"spans head layers 3 and 4", true, {30, 17.5f, 15, 12.5f, 3, 2}, 3, 0,
       (1.75f * 300 + 0.75f * 400) / 2},
      {"spans head layers 3 to 5", true, {30, 17.5f, 15, 10.5f, 3, 2}, 3, 0,
       (1.75f * 300 + 2.0f * 400 + 0.75f * 500) / 2},
      {"top on a boundary belongs to the head layer above", true, {30, 17.5f, 13.25f, 11.5f, 3, 2}, 3, 0,
       (0.0f * 300 + 1.75f * 400) / 2},
      {"below every head layer: the layer above", true, {30, 17.5f, 9, 8, 3, 2}, 3, 0, 200},
      {"zero head width: the layer above", true, {30, 17.5f, 13, 11.5f, 3, 2}, 3, 4, 200},
      // Downstream faces: own tops - 0.5, head tops + 0.25 (20.25, 18.25, 16.25, 14.25, ...).
      {"downstream: top at or above head layer 2", false, {30, 18.75f, 5, 4, 3, 2}, 2, 0, 200},
      {"downstream: spans head layers 3 and 4", false, {30, 18.75f, 16.25f, 14.25f, 3, 2}, 3, 0,
       (1.5f * 300 + 0.5f * 400) / 2},
      {"downstream: top on a boundary belongs to the head layer below", false,
       {30, 18.75f, 14.75f, 13, 3, 2}, 3, 0, 400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_geometry_grid(2, 2, 10, 6);
    set_branch(1, 2, 4, 0, c.upstream ? 0 : 8);
    set_branch(2, 7, 9, c.upstream ? 3 : 0, 0);
    set_waterbody(1, 1, 1);
    set_waterbody(2, 2, 2);
    const INTEGER b = c.upstream ? 2 : 1, p = c.upstream ? 1 : 2;
    const INTEGER own = c.upstream ? 7 : 4, head = c.upstream ? 3 : 8, target = c.upstream ? 6 : 5;
    set_branch_slope(b, 0.125f, 1.0f);
    set_branch_slope(p, 0.25f, 1.0f);
    for (INTEGER i = 1; i <= 10; ++i) {
      set_column(i, {20, 18, 16, 14, 12, 10});
      segment_bottom_layer(i) = 6;  // down to the last layer, which has no layer below
      segment_length(i) = 1.0f;
      for (INTEGER k = 1; k <= 6; ++k) cell_width(k, i) = 10.0f;
    }
    for (INTEGER w = 1; w <= 2; ++w)
      for (INTEGER k = 1; k <= 6; ++k) layer_thickness(k, w) = 2.0f;
    set_column(own, c.own_tops);
    segment_length(own) = 8.0f;
    segment_length(head) = 2.0f;
    for (INTEGER k = 1; k <= 6; ++k) {
      cell_width(k, head) = REAL(100 * k);
      cell_width(k, own) = REAL(1000 + k);
    }
    if (c.zero_head_layer != 0) cell_width(c.zero_head_layer, head) = 0.0f;

    compute_branch_geometry();

    EXPECT_EQ(cell_width(c.layer, target), c.expected);
  }
}

TEST(BranchGeometry, SurfaceLayerThicknessAreaFacesVolumesAndDepths) {
  // Surface layer 3, slope cosine 0.5, tops 10, 8, 6, 4, 2, thickness 2, bottom
  // layer 4, widths 2, 2, 3, 4, 4 once layer 1 and layer 5 are filled.
  make_geometry_grid(1, 1, 5, 5);
  set_branch(1, 2, 4);
  set_branch_slope(1, 0.0f, 0.5f);
  set_waterbody(1, 1, 1);
  waterbody_surface_layer(1) = 3;
  const REAL widths[] = {7, 2, 3, 4, 9};
  for (INTEGER i = 1; i <= 5; ++i) {
    set_column(i, {10, 8, 6, 4, 2});
    segment_bottom_layer(i) = 4;
    segment_length(i) = 10.0f;
    for (INTEGER k = 1; k <= 5; ++k) {
      cell_width(k, i) = widths[k - 1];
      layer_thickness(k, 1) = 2.0f;
    }
  }
  // Own surface layers: the waterbody's, above it, one above, and restored 0 and -3.
  const INTEGER own_layers[] = {0, 3, 1, 2, 0, -3};
  const REAL depths[] = {0, 0.5f, -1.0f, 0.25f, -0.5f, -0.5f};
  for (INTEGER i = 1; i <= 5; ++i) {
    segment_top_layer(i) = own_layers[i];
    surface_depth(i) = depths[i];
  }

  compute_branch_geometry();

  const REAL thickness[] = {0, 1.5f, 3.0f, 1.75f, 2.5f, 2.5f};
  // Own layer 3: thickness times width 3. Others: the part of the own layer,
  // ((6 - top of the layer below the own one) - depth * 0.5) * own width / 0.5,
  // plus the areas 4, 4, 6 of the layers down to 3; below 1 reads layer 1.
  const REAL area[] = {0, 4.5f, 4.0f, 5.5f, -1.0f, -1.0f};
  for (INTEGER i = 1; i <= 5; ++i) {
    EXPECT_EQ(surface_layer_thickness(i), thickness[i]) << "cell " << i;
    EXPECT_EQ(surface_layer_area(i), area[i]) << "cell " << i;
    EXPECT_EQ(surface_layer_mean_width(i), area[i] / thickness[i]) << "cell " << i;
  }
  const REAL face[] = {0, 4.25f, 4.75f, 2.25f, -1.0f, -1.0f};
  for (INTEGER i = 1; i <= 5; ++i) EXPECT_EQ(surface_face_area(i), face[i]) << "cell " << i;
  EXPECT_EQ(surface_center_spacing(2), 2.5f);
  EXPECT_EQ(layer_area(5, 2), 8.0f);

  // Volumes and depths from the first segment on (no upstream head boundary).
  const REAL volumes[] = {0, 40, 40, 60, 80, 0};
  for (INTEGER k = 1; k <= 5; ++k) EXPECT_EQ(cell_volume(k, 2), volumes[k]) << "layer " << k;
  EXPECT_EQ(surface_layer_volume(2), 40.0f);
  EXPECT_EQ(cell_exposed_bottom_length(2, 2), -5.0f);
  const REAL bottoms[] = {0, 0, 0, 3, 5, 7};
  const REAL middles[] = {0, 0, 0, 1.5f, 4, 6};
  for (INTEGER k = 1; k <= 5; ++k) {
    EXPECT_EQ(depth_to_layer_bottom(k, 2), bottoms[k]) << "layer " << k;
    EXPECT_EQ(depth_to_layer_middle(k, 2), middles[k]) << "layer " << k;
  }
  EXPECT_EQ(depth_to_layer_bottom(3, 1), 0.0f);
  EXPECT_EQ(surface_layer_volume(1), 0.0f);
}

TEST(Geometry, GridEdgesRunThroughEveryStepWithinTheGrid) {
  // Four layers of thickness 1 on a level bottom at 0, a surface below every top
  // (surface layer 4), segment 2 with widths to the last layer (bottom layer 4),
  // segment 3 with none at layer 2 (bottom layer 0), segment 4 to layer 3.
  make_geometry_grid(1, 1, 5, 4);
  set_branch(1, 2, 4);
  set_waterbody(1, 1, 1, 0.0f, 1, /*level=*/true);
  branch_min_active_layers(1) = 0;
  for (INTEGER k = 1; k <= 4; ++k) layer_thickness(k, 1) = 1.0f;
  for (INTEGER i = 1; i <= 5; ++i) {
    segment_initial_surface_elevation(i) = -0.5f;
    segment_length(i) = 10.0f;
    for (INTEGER k = 1; k <= 4; ++k) cell_width(k, i) = 5.0f;
  }
  cell_width(2, 3) = 0.0f;
  cell_width(4, 4) = 0.0f;
  restart_in = false;

  compute_layer_elevations();
  compute_initial_surface();
  compute_branch_geometry();
  compute_final_geometry();

  EXPECT_EQ(waterbody_surface_layer(1), 4);
  const INTEGER bottoms[] = {0, 4, 4, 0, 3, 3};
  for (INTEGER i = 1; i <= 5; ++i) EXPECT_EQ(segment_bottom_layer(i), bottoms[i]) << "cell " << i;
  EXPECT_EQ(branch_first_active_segment(1), 4);
  EXPECT_EQ(active_cell_count, 0);  // segment 4's bottom lies above the surface layer

  // Surface layer at the last layer: thickness 1 - 0.5; nothing below it.
  EXPECT_EQ(surface_layer_thickness(2), 0.5f);
  EXPECT_EQ(surface_layer_area(2), -0.5f * 5.0f + 5.0f);
  EXPECT_EQ(depth_to_layer_bottom(4, 2), 0.5f);
  EXPECT_EQ(depth_to_layer_middle(4, 2), 0.25f);
  EXPECT_EQ(surface_center_spacing(2), 0.0f);
  EXPECT_EQ(surface_exposed_bottom_length(2), 0.0f);

  // Bottom layer 0: layer 1 takes layer 2's width, nothing is filled from below.
  EXPECT_EQ(cell_width(1, 3), 0.0f);
  EXPECT_EQ(cell_width(3, 3), 5.0f);
  EXPECT_EQ(cell_width(4, 3), 5.0f);
  for (INTEGER k = 1; k <= 4; ++k) EXPECT_EQ(height_above_bottom(k, 3), 0.0f) << "layer " << k;
  // Bottom layer 3: layer 4 takes its width; its top stands one thickness up.
  EXPECT_EQ(cell_width(4, 4), 5.0f);
  EXPECT_EQ(height_above_bottom(3, 4), 1.0f);
  EXPECT_EQ(height_above_bottom(2, 4), 2.0f);
  // Bottom layer 4: no layer below it to stand on, so it keeps 0 and the
  // layers above stack from there.
  EXPECT_EQ(height_above_bottom(4, 2), 0.0f);
  EXPECT_EQ(height_above_bottom(3, 2), 1.0f);
  EXPECT_EQ(height_above_bottom(2, 2), 2.0f);
  EXPECT_EQ(height_above_bottom(1, 2), 0.0f);
}

TEST(Geometry, SingleLayerGridRunsThroughEveryStepWithinTheGrid) {
  // One layer: it is the bottom layer, no column has a layer 2, and the surface
  // layer is still clamped at 2, below the grid.
  make_geometry_grid(1, 1, 5, 1);
  set_branch(1, 2, 4, 0, 0);
  set_branch_slope(1, 0.0f, 0.5f);
  set_waterbody(1, 1, 1, 3.0f);
  layer_thickness(1, 1) = 1.0f;
  for (INTEGER i = 1; i <= 5; ++i) {
    segment_initial_surface_elevation(i) = 2.0f;
    segment_length(i) = 10.0f;
    cell_width(1, i) = 5.0f;
  }
  restart_in = false;

  compute_layer_elevations();
  compute_initial_surface();
  compute_branch_geometry();
  compute_final_geometry();

  for (INTEGER i = 1; i <= 5; ++i) {
    EXPECT_EQ(layer_top_elevation(1, i), 3.0f) << "cell " << i;
    EXPECT_EQ(segment_top_layer(i), 1) << "cell " << i;
    EXPECT_EQ(surface_depth(i), 2.0f) << "cell " << i;
    EXPECT_EQ(segment_bottom_layer(i), 0) << "cell " << i;
  }
  EXPECT_EQ(waterbody_surface_layer(1), 2);
  EXPECT_EQ(active_cell_count, 0);
}

TEST(BranchGeometryDeathTest, HeadSegmentInNoBranchEndsTheRun) {
  make_geometry_grid(1, 2, 12, 3);
  set_branch(1, 2, 4);
  set_branch(2, 7, 9, 0, 5);  // segment 5 is a boundary cell, in no branch
  set_waterbody(1, 1, 2);
  EXPECT_EXIT(compute_branch_geometry(), testing::ExitedWithCode(70),
              "value out of range, unit 10, file .*vn_con\\.npt(.|\n)*downstream head segment 5 of branch 2");
}

// A branch that no waterbody holds escapes the grid check; a head segment in it
// may lie outside the grid, at either end of a branch.
TEST(BranchGeometryDeathTest, HeadSegmentOutsideTheGridEndsTheRun) {
  struct Case {
    INTEGER uh, dh;                // of branch 2
    INTEGER stray_up, stray_down;  // branch 3, in no waterbody
    const char* detail;
  };
  const Case cases[] = {
      {0, 15, 11, 17, "downstream head segment 15 of branch 2 lies outside segments 1 to 12"},
      {14, 0, 13, 20, "upstream head segment 14 of branch 2 lies outside segments 1 to 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    make_geometry_grid(1, 3, 12, 3);
    set_branch(1, 2, 4);
    set_branch(2, 7, 9, c.uh, c.dh);
    set_branch(3, c.stray_up, c.stray_down);
    set_waterbody(1, 1, 2);
    EXPECT_EXIT(compute_branch_geometry(), testing::ExitedWithCode(70),
                std::string("value out of range, unit 10, file .*vn_con\\.npt(.|\n)*") + c.detail);
  }
}

TEST(FinalGeometry, TotalsDistancesHeightsAndRaisedHeads) {
  make_geometry_grid(2, 4, 19, 5);
  set_branch(1, 2, 4, 0, 7);    // into branch 2 upstream of its first active segment
  set_branch(2, 7, 9, 0, 11);   // into no branch
  set_branch(3, 12, 13, 0, 8);  // into branch 2 at its first active segment
  set_branch(4, 16, 17, 0, -1);
  set_waterbody(1, 1, 3);
  set_waterbody(2, 4, 4);
  const INTEGER first_active[] = {0, 3, 8, 12, 17};
  for (INTEGER b = 1; b <= 4; ++b) branch_first_active_segment(b) = first_active[b];
  const INTEGER bottoms[][2] = {{2, 4}, {3, 5}, {4, 0}, {7, 3}, {8, 2}, {9, 4}, {12, 5}, {13, 3}, {16, 2}, {17, 3}};
  for (const auto& sb : bottoms) segment_bottom_layer(sb[0]) = sb[1];
  for (INTEGER i = 1; i <= 19; ++i) {
    segment_length(i) = REAL(i);
    for (INTEGER k = 1; k <= 5; ++k) cell_width(k, i) = REAL(k) + 0.5f;
    surface_layer_thickness(i) = 1.5f * REAL(i);
    surface_layer_area(i) = 2.5f * REAL(i);
    surface_face_area(i) = 3.5f * REAL(i);
  }
  for (INTEGER k = 1; k <= 5; ++k) layer_thickness(k, 1) = REAL(k);
  output_group_1_segment_count(1) = 3;
  output_group_1_segments(1, 1) = 3;
  output_group_1_segments(2, 1) = 9;
  output_group_1_segments(3, 1) = 13;

  compute_final_geometry();

  for (INTEGER i = 1; i <= 19; ++i) {
    EXPECT_EQ(surface_layer_thickness_previous(i), surface_layer_thickness(i));
    EXPECT_EQ(surface_layer_area_previous(i), surface_layer_area(i));
    EXPECT_EQ(surface_face_area_previous(i), surface_face_area(i));
  }
  EXPECT_EQ(branch_downstream_head_active_segment(1), 8);
  EXPECT_EQ(branch_downstream_head_active_segment(2), 11);
  EXPECT_EQ(branch_downstream_head_active_segment(3), 8);
  EXPECT_EQ(branch_downstream_head_active_segment(4), -1);

  // Plan areas of branch 1, layers 4 to 2, over the segments reaching them.
  EXPECT_EQ(branch_layer_plan_area(4, 1), 4.5f * 2 + 4.5f * 3);
  EXPECT_EQ(branch_layer_plan_area(3, 1), 3.5f * 2 + 3.5f * 3);
  EXPECT_EQ(branch_layer_plan_area(2, 1), 2.5f * 2 + 2.5f * 3);
  EXPECT_EQ(branch_layer_plan_area(1, 1), 0.0f);
  EXPECT_EQ(branch_layer_plan_area(5, 1), 0.0f);

  // Layers 2 to the bottom from the first active segment: 4 + 0, 1 + 3, 4 + 2, 2.
  EXPECT_EQ(active_cell_count, 16);
  EXPECT_EQ(active_cell_count_copy_1, 16);
  EXPECT_EQ(active_cell_count_copy_2, 16);

  const REAL from_upstream[] = {2, 5, 9};
  const REAL from_downstream[] = {9, 7, 4};
  for (INTEGER i = 2; i <= 4; ++i) {
    EXPECT_EQ(distance_from_upstream(i, 1), from_upstream[i - 2]) << "segment " << i;
    EXPECT_EQ(distance_from_downstream(i, 1), from_downstream[i - 2]) << "segment " << i;
  }
  EXPECT_EQ(distance_from_upstream(1, 1), 0.0f);
  EXPECT_EQ(distance_from_downstream(5, 1), 0.0f);

  // Heights of layer tops above the bottom, thicknesses 1 to 5.
  const REAL heights[] = {0, 0, 9, 7, 4, 0};
  for (INTEGER k = 1; k <= 5; ++k) EXPECT_EQ(height_above_bottom(k, 2), heights[k]) << "layer " << k;
  for (INTEGER k = 1; k <= 5; ++k) EXPECT_EQ(height_above_bottom(k, 4), 0.0f) << "layer " << k;

  EXPECT_EQ(waterbody_plot_segment_max_bottom_layer(1), 5);
  EXPECT_EQ(waterbody_plot_segment_max_bottom_layer(2), 0);  // no segments listed
}

TEST(FinalGeometryDeathTest, OutputGroupSegmentOutsideTheGridEndsTheRun) {
  make_geometry_grid(1, 1, 6, 3);
  set_branch(1, 2, 4);
  set_waterbody(1, 1, 1);
  branch_first_active_segment(1) = 2;
  output_group_1_segment_count(1) = 2;
  output_group_1_segments(1, 1) = 3;
  output_group_1_segments(2, 1) = 7;
  EXPECT_EXIT(compute_final_geometry(), testing::ExitedWithCode(70),
              "value out of range, unit 10, file .*vn_con\\.npt(.|\n)*card C64: segment 7");
}

// A branch that no waterbody holds escapes the grid check, yet two steps read
// cells by its segment numbers: the plan areas of every branch and the bottom
// layer of the card C58 branch.
TEST(GeometryDeathTest, BranchOutsideEveryWaterbodyWithSegmentsOffTheGridEndsTheRun) {
  struct Case {
    const char* name;
    INTEGER up, dn;
    bool c58_names_it;
    void (*step)();
    const char* detail;
  };
  const Case cases[] = {
      {"plan areas, segments past the grid", 5, 9, false, compute_final_geometry,
       "card C12: segments 5 to 9 of branch 2"},
      {"plan areas, segment 0", 0, 3, false, compute_final_geometry, "card C12: segments 0 to 3 of branch 2"},
      {"card C58 branch starting past the grid", 8, 9, true, compute_initial_surface,
       "card C12: upstream segment 8 of branch 2"},
      {"card C58 branch starting at segment 0", 0, 3, true, compute_initial_surface,
       "card C12: upstream segment 0 of branch 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    make_geometry_grid(1, 2, 6, 3);
    set_branch(1, 2, 4);
    set_branch(2, c.up, c.dn);  // in no waterbody
    set_waterbody(1, 1, 1, 0.0f, 1, /*level=*/true);
    branch_first_active_segment(1) = 2;
    restart_in = false;
    c58_branch = c.c58_names_it ? 2 : 0;
    c58_layer = 3;
    EXPECT_EXIT(c.step(), testing::ExitedWithCode(70),
                std::string("value out of range, unit 10, file .*vn_con\\.npt(.|\n)*") + c.detail);
  }
  c58_branch = 0;
}

TEST(FinalGeometry, BranchOutsideEveryWaterbodyInsideTheGridIsSummed) {
  make_geometry_grid(1, 2, 8, 4);
  set_branch(1, 2, 3);
  set_branch(2, 5, 6);  // in no waterbody
  set_waterbody(1, 1, 1);
  branch_first_active_segment(1) = 2;
  for (INTEGER i = 1; i <= 8; ++i) {
    segment_length(i) = 2.0f;
    segment_bottom_layer(i) = 3;
    for (INTEGER k = 1; k <= 4; ++k) cell_width(k, i) = 0.5f * REAL(k);
  }

  compute_final_geometry();

  // Layers 3 and 2 of segments 5 and 6: width times length, summed.
  EXPECT_EQ(branch_layer_plan_area(3, 2), 1.5f * 2.0f + 1.5f * 2.0f);
  EXPECT_EQ(branch_layer_plan_area(2, 2), 1.0f * 2.0f + 1.0f * 2.0f);
}

}  // namespace
