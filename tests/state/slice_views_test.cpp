// The 161 named slice views: their names and order, the block of the viewed
// array each one reaches, and writes through them in both directions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/model_state.h"
#include "state/slice_views.h"
#include "tests/support/fresh_model_state.h"

namespace {

// Derived fluxes in the order of their planes.
const char* const flux_view_names[73] = {
    "tiss_settling_in", "tiss_settling_out", "po4_algal_respiration", "po4_algal_growth",
    "po4_algal_net", "po4_epiphyton_respiration", "po4_epiphyton_growth", "po4_epiphyton_net",
    "po4_pom_decay", "po4_dom_decay", "po4_om_decay", "po4_sediment_decay", "po4_sod_release",
    "po4_net_settling", "nh4_nitrification", "nh4_algal_respiration", "nh4_algal_growth",
    "nh4_algal_net", "nh4_epiphyton_respiration", "nh4_epiphyton_growth", "nh4_epiphyton_net",
    "nh4_pom_decay", "nh4_dom_decay", "nh4_om_decay", "nh4_sediment_decay", "nh4_sod_release",
    "no3_denitrification", "no3_algal_growth", "no3_epiphyton_growth", "no3_sediment_uptake",
    "dsi_algal_growth", "dsi_epiphyton_growth", "dsi_pbsi_decay", "dsi_sediment_decay",
    "dsi_sod_release", "dsi_net_settling", "pbsi_algal_mortality", "pbsi_net_settling",
    "pbsi_decay", "fe_net_settling", "fe_sediment_release", "ldom_decay", "ldom_decay_to_rdom",
    "rdom_decay", "ldom_algal_mortality", "ldom_epiphyton_mortality", "lpom_decay",
    "lpom_decay_to_rpom", "rpom_decay", "lpom_algal_production", "lpom_epiphyton_production",
    "lpom_net_settling", "rpom_net_settling", "cbod_decay", "do_algal_production",
    "do_algal_respiration", "do_epiphyton_production", "do_epiphyton_respiration", "do_pom_decay",
    "do_dom_decay", "do_om_decay", "do_nitrification", "do_cbod_uptake", "do_reaeration",
    "do_sediment_uptake", "do_sod_uptake", "tic_algal_uptake", "tic_epiphyton_uptake",
    "sediment_decay", "sediment_algal_settling", "sediment_lpom_settling", "sediment_net_settling",
    "sod_decay",
};

// The kind tells which part of the base a view reaches. A plane fixes the third of three indices,
// a section keeps a range of it, plane4 fixes the fourth of four, and a column fixes the second
// index of a table. It also decides the element type used in the checks: INTEGER for a column,
// REAL for the rest.
enum class Kind { plane, section, plane4, column };

// A view is described by the name it must carry, the array it must alias and the block of that
// array it must reach.
struct ExpectedView {
  std::string name;
  ArrayBase* base;
  Kind kind;
  std::int64_t first, last;  // plane or column in `first`; a section is first..last
};

// Positions on the constituent axis, written out for each dimension set.
struct Positions {
  // These are literal numbers and not the index globals of the model, so a mistake in the computed
  // layout cannot also slip into the expected values.
  std::int64_t generic_first, generic_last, solids_first, solids_last, po4;
  std::int64_t cbod_first, cbod_last, algae_first, algae_last, do_, tic, trailing;
};

// The list is built in registry order, because the test compares entry by entry. It has 18
// concentration views, 16 rate views, 23 derived fields, 73 fluxes, 5 + 5 algal cell planes, 15
// hydro outputs and 6 unit columns, 161 in all.
std::vector<ExpectedView> expected_views(const Positions& p) {
  std::vector<ExpectedView> v;
  const char* singles[] = {"po4", "nh4", "no3", "dsi", "pbsi", "fe", "ldom", "rdom", "lpom", "rpom"};
  for (int rate = 0; rate < 2; ++rate) {
    ArrayBase* base = rate ? static_cast<ArrayBase*>(&constituent_kinetic_rate) : &constituent_concentration;
    const std::string suffix = rate ? "_kinetic_rate" : "_concentration";
    // The leading and trailing constituents have a concentration view but no rate view, which is
    // why the second pass yields 16 entries and the first 18.
    if (!rate) v.push_back({"leading" + suffix, base, Kind::plane, 1, 1});
    v.push_back({"generic" + suffix, base, Kind::section, p.generic_first, p.generic_last});
    v.push_back({"solids" + suffix, base, Kind::section, p.solids_first, p.solids_last});
    // The ten singles sit next to each other from PO4 on, so the array order gives the plane: with
    // PO4 at 5, ldom is entry 6 and lies in plane 11.
    for (int s = 0; s < 10; ++s) v.push_back({singles[s] + suffix, base, Kind::plane, p.po4 + s, p.po4 + s});
    v.push_back({"cbod" + suffix, base, Kind::section, p.cbod_first, p.cbod_last});
    v.push_back({"algae" + suffix, base, Kind::section, p.algae_first, p.algae_last});
    v.push_back({"do" + suffix, base, Kind::plane, p.do_, p.do_});
    v.push_back({"tic" + suffix, base, Kind::plane, p.tic, p.tic});
    if (!rate) v.push_back({"trailing" + suffix, base, Kind::plane, p.trailing, p.trailing});
  }
  for (int q = 1; q <= 23; ++q)
    v.push_back({"derived_field_plane" + std::to_string(q), &derived_field, Kind::plane, q, q});
  for (int f = 1; f <= 73; ++f) v.push_back({flux_view_names[f - 1], &derived_flux_field, Kind::plane, f, f});
  for (int m = 1; m <= 5; ++m)
    v.push_back({"algal_cell_field_plane" + std::to_string(m), &algal_cell_field, Kind::plane4, m, m});
  for (int m = 1; m <= 5; ++m)
    v.push_back({"algal_cell_state_plane" + std::to_string(m), &algal_cell_state, Kind::plane4, m, m});
  // Plane 4 goes by the name temperature; the others are named by their number.
  for (int h = 1; h <= 15; ++h)
    v.push_back({h == 4 ? std::string("temperature") : "hydro_output_plane" + std::to_string(h),
                 &hydro_output_field, Kind::plane, h, h});
  const char* units[] = {"output_unit_1",     "output_unit_2", "output_unit_3",
                         "contour_file_unit", "output_unit_5", "output_unit_6"};
  for (int m = 1; m <= 6; ++m) v.push_back({units[m - 1], &output_unit_table, Kind::column, m, m});
  return v;
}

// Every element of the viewed arrays holds its own storage position plus 1.
void number_viewed_arrays() {
  // The arrays must already exist, as the loop runs over their current sizes. Distinct values
  // within an array let a later read show which element was reached.
  for (Array<REAL>* a : {&constituent_concentration, &constituent_kinetic_rate, &derived_field,
                         &derived_flux_field, &hydro_output_field, &algal_cell_field, &algal_cell_state})
    for (std::int64_t p = 0; p < a->size(); ++p) a->data()[p] = REAL(p + 1);
  for (std::int64_t p = 0; p < output_unit_table.size(); ++p) output_unit_table.data()[p] = INTEGER(p + 1);
}

// Checks that every element of the view reads the base element it should.
void check_view_elements(ArrayBase* view, const ExpectedView& e) {
  const std::string& n = e.name;
  if (e.kind == Kind::column) {
    // The registry hands out base pointers, and a static_cast is not checked at run time, so the
    // kind must match the real element type of the view.
    auto& v = *static_cast<Array<INTEGER>*>(view);
    // A failed ASSERT returns from this function only. It keeps the loops below from indexing a
    // view of the wrong shape, and the caller goes on to the next view.
    ASSERT_EQ(v.rank(), 1) << n;
    ASSERT_EQ(v.extent(1), output_unit_table.extent(1)) << n;
    for (std::int64_t w = 1; w <= v.extent(1); ++w) EXPECT_EQ(v(w), output_unit_table(w, e.first)) << n;
    return;
  }
  auto& v = *static_cast<Array<REAL>*>(view);
  auto& base = *static_cast<Array<REAL>*>(e.base);
  const std::int64_t layers = base.extent(1), segments = base.extent(2);
  switch (e.kind) {
    case Kind::plane:
      ASSERT_EQ(v.rank(), 2) << n;
      ASSERT_EQ(v.extent(1), layers) << n;
      ASSERT_EQ(v.extent(2), segments) << n;
      for (std::int64_t i = 1; i <= segments; ++i)
        for (std::int64_t k = 1; k <= layers; ++k) EXPECT_EQ(v(k, i), base(k, i, e.first)) << n;
      break;
    case Kind::section: {
      // An empty group is written with its last position one below its first: 17 to 16 gives 16 -
      // 17 + 1 = 0.
      const std::int64_t size = e.last - e.first + 1 < 0 ? 0 : e.last - e.first + 1;
      ASSERT_EQ(v.rank(), 3) << n;
      ASSERT_EQ(v.extent(3), size) << n;
      EXPECT_EQ(v.size(), layers * segments * size) << n;
      // The view counts from 1 again, so index j reaches base plane first + j - 1; in a section
      // starting at 16, index 3 is plane 18.
      for (std::int64_t j = 1; j <= size; ++j)
        for (std::int64_t i = 1; i <= segments; ++i)
          for (std::int64_t k = 1; k <= layers; ++k) EXPECT_EQ(v(k, i, j), base(k, i, e.first + j - 1)) << n;
      break;
    }
    case Kind::plane4:
      ASSERT_EQ(v.rank(), 3) << n;
      ASSERT_EQ(v.extent(3), base.extent(3)) << n;
      for (std::int64_t g = 1; g <= base.extent(3); ++g)
        for (std::int64_t i = 1; i <= segments; ++i)
          for (std::int64_t k = 1; k <= layers; ++k) EXPECT_EQ(v(k, i, g), base(k, i, g, e.first)) << n;
      break;
    // Columns have returned above; the label is here so that the switch names each value of Kind.
    case Kind::column:
      break;
  }
}

struct ViewCase {
  const char* what;
  ModelDimensions dimensions;
  Positions positions;
};

// Epiphyton is set to 2 although it has no position on the constituent axis, so the expected
// positions must come out the same as without it.
ModelDimensions with_groups(INTEGER generic, INTEGER solids, INTEGER algal, INTEGER cbod) {
  ModelDimensions d;
  d.waterbodies = 2;
  d.segments = 4;
  d.layers = 3;
  d.generic = generic;
  d.solids = solids;
  d.algal = algal;
  d.epiphyton = 2;
  d.cbod = cbod;
  return d;
}

// In the last row the negative generic and algal sizes act as 0. Solids take 2 to 4, the singles 5
// to 14, cbod 15 to 16, algae are empty at 17 to 16, and the last three positions are 17, 18 and
// 19.
const ViewCase view_cases[] = {
    {"generic 2, solids 1, cbod 1, algae 3", with_groups(2, 1, 3, 1),
     {2, 3, 4, 4, 5, 15, 15, 16, 18, 19, 20, 21}},
    {"every group empty", with_groups(0, 0, 0, 0), {2, 1, 2, 1, 2, 12, 11, 12, 11, 12, 13, 14}},
    {"negative group sizes", with_groups(-1, 3, -2, 2), {2, 1, 2, 4, 5, 15, 16, 17, 16, 17, 18, 19}},
};

TEST(SliceViews, NamesOrderAndBlocksOfEveryView) {
  for (const ViewCase& c : view_cases) {
    SCOPED_TRACE(c.what);
    build_fresh_model_state(c.dimensions);
    // The numbering has to follow the build, which sets up the arrays for the current dimensions,
    // and come before the element checks that read it.
    number_viewed_arrays();
    const std::vector<ExpectedView> want = expected_views(c.positions);
    const std::vector<ArrayBase*>& views = slice_view_registry();
    // Both lengths are asserted before the loop, since it uses one index for the two lists.
    ASSERT_EQ(want.size(), 161u);
    ASSERT_EQ(views.size(), 161u);
    for (std::size_t p = 0; p < views.size(); ++p) {
      EXPECT_EQ(views[p]->name(), want[p].name) << "view " << p + 1;
      EXPECT_TRUE(views[p]->is_view()) << want[p].name;
      check_view_elements(views[p], want[p]);
    }
  }
}

TEST(SliceViews, WritesThroughAViewReachTheArrayAndBack) {
  build_fresh_model_state(with_groups(2, 1, 3, 1));
  temperature(2, 3) = 17.5f;
  EXPECT_EQ(hydro_output_field(2, 3, 4), 17.5f);
  hydro_output_field(1, 4, 4) = 8.25f;
  EXPECT_EQ(temperature(1, 4), 8.25f);

  constituent_concentration(3, 2, ldom_index) = 0.75f;
  EXPECT_EQ(ldom_concentration(3, 2), 0.75f);
  generic_concentration(1, 1, 2) = 4.0f;  // the second generic constituent is constituent 3
  EXPECT_EQ(constituent_concentration(1, 1, 3), 4.0f);
  // With these group sizes algae start at 16, so the third algal group is constituent 18.
  algae_kinetic_rate(2, 2, 3) = -1.5f;
  EXPECT_EQ(constituent_kinetic_rate(2, 2, 18), -1.5f);
  do_reaeration(3, 4) = 2.0f;
  EXPECT_EQ(derived_flux_field(3, 4, 64), 2.0f);
  algal_cell_state_plane5(1, 2, 3) = 6.0f;
  EXPECT_EQ(algal_cell_state(1, 2, 3, 5), 6.0f);

  // The first index is kept by a column view and the second is fixed by it, so
  // contour_file_unit(2) is row 2 of column 4.
  output_unit_table(2, 4) = 47;
  EXPECT_EQ(contour_file_unit(2), 47);
  output_unit_5(1) = 48;
  EXPECT_EQ(output_unit_table(1, 5), 48);
}

TEST(SliceViews, EmptyGroupsAndEmptyGridsGiveEmptyViews) {
  ModelDimensions d = with_groups(0, 0, 0, 0);
  build_fresh_model_state(d);
  EXPECT_EQ(generic_concentration.size(), 0);
  EXPECT_EQ(cbod_kinetic_rate.extent(3), 0);
  // The algal count is the third extent of this view, so no algal groups means no elements even
  // though the grid itself has layers and segments.
  EXPECT_EQ(algal_cell_field_plane1.size(), 0);

  // Now the grid is what is empty: two algal groups exist, but with 0 layers each plane has no
  // elements, and with 0 waterbodies the unit columns have no rows.
  d.layers = 0;
  d.waterbodies = 0;
  d.algal = 2;
  build_fresh_model_state(d);
  EXPECT_EQ(temperature.size(), 0);
  EXPECT_EQ(trailing_concentration.size(), 0);
  EXPECT_EQ(algal_cell_state_plane3.size(), 0);
  EXPECT_EQ(contour_file_unit.size(), 0);
}

}  // namespace
