// Layer elevations: level waterbodies, the sloped walk over its four ways of
// joining branches, the boundary rule, and the walk that cannot go on.
#include <gtest/gtest.h>

#include <vector>

#include "app/set_up_steps.h"
#include "state/model_state.h"
#include "tests/init/geometry_grid.h"

namespace {

// Expected tops of a column, bottom layer first given, stacked with the plain
// float operations of the model: one rounding per operation.
std::vector<REAL> column(REAL bed, const std::vector<REAL>& thickness, REAL cosine) {
  const int layers = int(thickness.size());
  std::vector<REAL> top(layers + 1);
  top[layers] = bed;
  for (int k = layers - 1; k >= 1; --k) {
    const REAL rise = thickness[k - 1] * cosine;
    top[k] = top[k + 1] + rise;
  }
  return top;
}

void expect_column(INTEGER i, const std::vector<REAL>& top) {
  for (INTEGER k = 1; k <= layer_count; ++k)
    EXPECT_EQ(layer_top_elevation(k, i), top[k]) << "layer " << k << " segment " << i;
}

void set_thickness(INTEGER w, const std::vector<REAL>& thickness) {
  for (INTEGER k = 1; k <= layer_count; ++k) layer_thickness(k, w) = thickness[k - 1];
}

TEST(LayerElevations, LevelWaterbodyStacksPlainThicknessesOverEveryCellWhateverTheSlopes) {
  make_geometry_grid(1, 2, 11, 4);
  set_branch(1, 2, 4, 0, 7);
  set_branch(2, 7, 9);
  set_branch_slope(1, 0.125f, 0.5f);  // one sloped branch, one flat: the waterbody is level
  set_branch_slope(2, 0.0f, 1.0f);
  set_waterbody(1, 1, 2, 100.0f, 1, /*level=*/true);
  set_thickness(1, {1.5f, 2.0f, 0.25f, 3.0f});

  compute_layer_elevations();

  // Boundary cells 1, 5, 6, 10 and the gap between the branches included.
  for (INTEGER i = 1; i <= 10; ++i) expect_column(i, {0, 103.75f, 102.25f, 100.25f, 100.0f});
  expect_column(11, {0, 0, 0, 0, 0});
}

TEST(LayerElevations, SingleSlopedBranchBuildsFromDownstreamAndAppliesTheBoundaryRule) {
  struct Case {
    bool upstream_head;
    bool downstream_head;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(testing::Message() << "upstream head " << c.upstream_head << ", downstream head "
                                    << c.downstream_head);
    make_geometry_grid(1, 1, 6, 3);
    set_branch(1, 2, 5);
    branch_upstream_head_boundary(1) = c.upstream_head;
    branch_downstream_head_boundary(1) = c.downstream_head;
    set_branch_slope(1, 0.125f, 0.5f);
    set_waterbody(1, 1, 1, 10.0f);
    set_thickness(1, {2.0f, 1.0f, 7.0f});
    const REAL lengths[] = {8.0f, 16.0f, 32.0f, 64.0f};
    for (INTEGER i = 2; i <= 5; ++i) segment_length(i) = lengths[i - 2];

    compute_layer_elevations();

    // Each segment upstream adds half the two lengths times the sine: 6, 3, 1.5.
    // A layer adds its thickness times the cosine.
    expect_column(5, {0, 11.5f, 10.5f, 10.0f});
    expect_column(4, {0, 17.5f, 16.5f, 16.0f});
    expect_column(3, {0, 20.5f, 19.5f, 19.0f});
    expect_column(2, {0, 22.0f, 21.0f, 20.5f});
    // An upstream head boundary lies one segment length of slope (1) above the
    // first segment; a downstream one (8) below the last.
    if (c.upstream_head)
      expect_column(1, {0, 23.0f, 22.0f, 21.5f});
    else
      expect_column(1, {0, 22.0f, 21.0f, 20.5f});
    if (c.downstream_head)
      expect_column(6, {0, 3.5f, 2.5f, 2.0f});
    else
      expect_column(6, {0, 11.5f, 10.5f, 10.0f});
  }
}

TEST(LayerElevations, TributaryJoiningAndBranchLeavingThePlacedMainBranch) {
  make_geometry_grid(1, 3, 17, 3);
  set_branch(1, 2, 6);         // main branch, the start branch
  set_branch(2, 9, 11, 0, 4);  // flows into segment 4 of the main branch
  set_branch(3, 14, 16, 3, 0); // leaves from segment 3 of the main branch
  const REAL s1 = 0.0123f, c1 = 0.99992436f;
  const REAL s2 = 0.031f, c2 = 0.9995194f;
  const REAL s3 = -0.0071f, c3 = 0.99997479f;
  set_branch_slope(1, s1, c1);
  set_branch_slope(2, s2, c2);
  set_branch_slope(3, s3, c3);
  const REAL bottom = 212.37f;
  set_waterbody(1, 1, 3, bottom);
  const std::vector<REAL> thick = {1.3f, 2.7f, 0.9f};
  set_thickness(1, thick);
  std::vector<REAL> len(18, 0.0f);
  for (int i = 1; i <= 17; ++i) len[i] = 97.3f + 13.7f * REAL(i);
  for (INTEGER i = 1; i <= 17; ++i) segment_length(i) = len[i];

  compute_layer_elevations();

  const REAL h = 0.5f;
  std::vector<REAL> bed(18, 0.0f);
  // Main branch: from the bottom elevation at its last segment, rising upstream.
  bed[6] = bottom;
  for (int i = 5; i >= 2; --i) bed[i] = bed[i + 1] + (len[i] + len[i + 1]) * s1 * h;
  // Tributary: its last segment half a step of its own slope above segment 4.
  bed[11] = bed[4] + (len[11] + len[4]) * s2 * h;
  for (int i = 10; i >= 9; --i) bed[i] = bed[i + 1] + (len[i] + len[i + 1]) * s2 * h;
  // Leaving branch: its first segment half its length of slope below segment 3.
  bed[14] = bed[3] - s3 * len[14] * h;
  for (int i = 15; i <= 16; ++i) bed[i] = bed[i - 1] - (len[i] + len[i - 1]) * s3 * h;

  for (int i = 2; i <= 6; ++i) expect_column(i, column(bed[i], thick, c1));
  for (int i = 9; i <= 11; ++i) expect_column(i, column(bed[i], thick, c2));
  for (int i = 14; i <= 16; ++i) expect_column(i, column(bed[i], thick, c3));

  // Boundary cells: copies where the end has no head, shifted by a segment of
  // slope where it has one.
  expect_column(1, column(bed[2], thick, c1));
  expect_column(7, column(bed[6], thick, c1));
  expect_column(8, column(bed[9], thick, c2));
  std::vector<REAL> downstream_of_tributary = column(bed[11], thick, c2);
  for (REAL& e : downstream_of_tributary) e = e - s2 * len[11];
  downstream_of_tributary[0] = 0.0f;
  expect_column(12, downstream_of_tributary);
  std::vector<REAL> upstream_of_leaving = column(bed[14], thick, c3);
  for (REAL& e : upstream_of_leaving) e = e + s3 * len[14];
  upstream_of_leaving[0] = 0.0f;
  expect_column(13, upstream_of_leaving);
  expect_column(17, column(bed[16], thick, c3));
}

TEST(LayerElevations, BranchEndingWherePlacedBranchBeginsAndPlacedBranchBeginningInside) {
  make_geometry_grid(2, 4, 20, 2);
  // Waterbody 1: the start branch 1 begins at the last segment (8) of branch 2.
  set_branch(1, 2, 4, 8, 0);
  set_branch(2, 6, 8);
  set_branch_slope(1, 0.25f, 0.5f);
  set_branch_slope(2, 0.125f, 0.5f);
  set_waterbody(1, 1, 2, 50.0f);
  // Waterbody 2: the start branch 3 begins at segment 16, inside branch 4.
  set_branch(3, 11, 13, 16, 0);
  set_branch(4, 15, 18);
  set_branch_slope(3, 0.5f, 0.5f);
  set_branch_slope(4, 0.25f, 0.5f);
  set_waterbody(2, 3, 4, 20.0f);
  for (INTEGER w = 1; w <= 2; ++w) set_thickness(w, {4.0f, 1.0f});
  for (INTEGER i : {2, 3, 4}) segment_length(i) = 8.0f;
  for (INTEGER i : {6, 7, 8}) segment_length(i) = 16.0f;
  for (INTEGER i : {11, 12, 13}) segment_length(i) = 4.0f;
  for (INTEGER i : {15, 16, 17, 18}) segment_length(i) = 8.0f;

  compute_layer_elevations();

  // Layer 1 lies thickness 4 times cosine 0.5 above the bed everywhere a
  // column was stacked.
  struct Bed {
    INTEGER segment;
    REAL bed;
  };
  const Bed beds[] = {
      // Branch 1 from 50 at segment 4, rising 2 per segment.
      {2, 54.0f}, {3, 52.0f}, {4, 50.0f},
      // Upstream head boundary of branch 1: 0.25 * 8 above segment 2.
      {1, 56.0f},
      // Branch 2 seeded from segment 2: 54 + (0.125 * 16 + 0.25 * 8) / 2 = 56 at its
      // last segment, rising 2 per segment; its upstream boundary cell 5, shared
      // with branch 1's downstream one, is written again by branch 2.
      {8, 56.0f}, {7, 58.0f}, {6, 60.0f}, {5, 60.0f}, {9, 56.0f},
      // Branch 3 from 20 at segment 13, rising 2 per segment; head boundary above.
      {13, 20.0f}, {12, 22.0f}, {11, 24.0f}, {10, 26.0f}, {14, 20.0f},
      // Branch 4 built both ways from segment 16: 24 + 0.5 * 4 / 2 = 25, 2 per segment.
      {15, 27.0f}, {16, 25.0f}, {17, 23.0f}, {18, 21.0f},
  };
  for (const Bed& b : beds) expect_column(b.segment, {0, b.bed + 2.0f, b.bed});
  // A branch built from inside leaves its boundary cells alone: cell 19 keeps
  // its start value, cell 14 what branch 3 gave it.
  expect_column(19, {0, 0.0f, 0.0f});
  expect_column(20, {0, 0.0f, 0.0f});
}

TEST(LayerElevations, SearchTakesBranchesThenPlacedBranchesThenCasesInOrder) {
  make_geometry_grid(1, 3, 14, 2);
  set_branch(1, 2, 4);
  set_branch(2, 6, 8, 0, 3);   // flows into branch 1
  set_branch(3, 10, 12, 3, 7); // leaves branch 1 and flows into branch 2
  set_branch_slope(1, 0.125f, 1.0f);
  set_branch_slope(2, 0.125f, 1.0f);
  set_branch_slope(3, 0.25f, 1.0f);
  set_waterbody(1, 1, 3, 10.0f);
  set_thickness(1, {1.0f, 1.0f});
  for (INTEGER i = 1; i <= 14; ++i) segment_length(i) = 16.0f;
  segment_length(10) = segment_length(11) = segment_length(12) = 8.0f;

  compute_layer_elevations();

  // Branch 3 meets placed branch 1 (it begins inside it) before it meets branch 2
  // (it flows into it): it hangs from segment 3 (bed 12), half its first
  // length of slope lower, and falls 2 per segment.
  EXPECT_EQ(layer_top_elevation(2, 3), 12.0f);
  EXPECT_EQ(layer_top_elevation(2, 10), 11.0f);
  EXPECT_EQ(layer_top_elevation(2, 11), 9.0f);
  EXPECT_EQ(layer_top_elevation(2, 12), 7.0f);
}

TEST(LayerElevationsDeathTest, BranchThatNoHeadJoinsEndsTheRunNamingIt) {
  make_geometry_grid(1, 3, 12, 2);
  set_branch(1, 2, 4);
  set_branch(2, 6, 8, 0, 3);
  set_branch(3, 10, 11);  // joined to nothing
  set_branch_slope(1, 0.1f, 1.0f);
  set_waterbody(1, 1, 3, 10.0f);
  EXPECT_EXIT(compute_layer_elevations(), testing::ExitedWithCode(70),
              "value out of range, unit 10, file .*vn_con\\.npt(.|\n)*branch 3 of waterbody 1");
}

}  // namespace
