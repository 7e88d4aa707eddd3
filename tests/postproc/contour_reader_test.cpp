// The contour reader: header and records stored in place, line accounting of
// empty ranges, the end of the data, and the failures of a bad file.
#include <string>
#include <vector>

#include "tests/postproc/postproc_fixture.h"

namespace postproc_test {
namespace {

// Parameters show in test listings by their name.
template <class T>
  requires requires(const T& t) { t.name; }
void PrintTo(const T& c, std::ostream* os) {
  *os << c.name;
}

using test_support::as_written;
using test_support::ContourCase;
using test_support::ContourRecord;
using test_support::profile_concentration;
using test_support::profile_temperature;

// Two branches of waterbody 1 (segments 2-4 and 6-9 of 10), 12 layers (segment
// 7 reaches layer 11, so its columns run over two lines), two tributaries, 17
// constituents of which 1, 2, 5, 9 and 16 are active and 1, 5
// and 16 have their output on (2 and 9 are active but not written).
ContourCase two_branch_case() {
  build_model({10, 12, 2, 2, 3});
  set_constituents({1, 2, 5, 9, 16}, {1, 5, 16});
  set_tributary_constituents({{2, 5}, {1, 9, 16}});
  ContourCase c = case_for_model({{2, 4}, {6, 9}}, {0, 5, 4, 2, 0, 5, 11, 3, 4, 0});
  ContourRecord r;
  r.day = 150.25f;
  r.month = "      May";
  r.day_of_month = 30;
  r.year = 1997;
  r.surface_layer = 2;
  r.first_active = {3, 6};
  c.records.push_back(r);
  // Record 1 has segment 4 with its bottom at the surface layer. Record 2: surface
  // layer 3, so segment 4 (bottom at layer 2) reads nothing, and branch 2's first
  // active segment lies past its last.
  r.day = 151.5f;
  r.month = "     June";
  r.day_of_month = 1;
  r.surface_layer = 3;
  r.first_active = {2, 10};
  c.records.push_back(r);
  r.day = 152.5f;
  r.day_of_month = 2;
  r.surface_layer = 2;
  r.first_active = {2, 7};
  c.records.push_back(r);
  return c;
}

void expect_record_stored(const ContourCase& c, const ContourRecord& r, INTEGER record_number) {
  EXPECT_EQ(current_day, as_written(r.day));
  EXPECT_EQ(year, r.year);
  EXPECT_EQ(month_name.str(), r.month);
  EXPECT_EQ(zone_day.value(record_number), r.day_of_month);
  EXPECT_EQ(waterbody_surface_layer(1), r.surface_layer);
  std::vector<bool> covered(std::size_t(segment_count + 1), false);
  for (int jt = 1; jt <= tributary_count; ++jt) {
    EXPECT_EQ(tributary_value_a(jt), 1.5f * float(jt));
    EXPECT_EQ(tributary_value_b(jt), 10.0f + float(jt));
  }
  for (std::size_t b = 0; b < c.branches.size(); ++b) {
    EXPECT_EQ(branch_first_active_segment(INTEGER(b + 1)), r.first_active[b]);
    EXPECT_EQ(branch_value_a(INTEGER(b + 1)), 2.0f);
    EXPECT_EQ(branch_value_b(INTEGER(b + 1)), 3.0f);
    for (int i = r.first_active[b]; i <= c.branches[b].downstream; ++i) covered[std::size_t(i)] = true;
  }
  for (int i = 1; i <= segment_count; ++i) {
    SCOPED_TRACE(testing::Message() << "segment " << i);
    if (covered[std::size_t(i)]) {
      // The values that nothing reads afterwards, in their own places.
      EXPECT_EQ(surface_face_area_previous(i), 100.0f * float(i));
      EXPECT_EQ(segment_value_b(i), 0.5f * float(i));
      EXPECT_EQ(surface_depth(i), as_written(0.1f * float(i)));
      for (int k = r.surface_layer; k <= segment_bottom_layer(i); ++k) {
        if (k > r.surface_layer) {
          EXPECT_EQ(face_area(k, i), float(10 * k + i)) << "layer " << k;
        }
        EXPECT_EQ(hydro_output_plane2(k, i), as_written(0.01f * float(k + i))) << "layer " << k;
      }
    }
    for (int k = 1; k <= layer_count; ++k) {
      const bool water = covered[std::size_t(i)] && k >= r.surface_layer && k <= segment_bottom_layer(i);
      EXPECT_EQ(temperature(k, i), water ? as_written(profile_temperature(k, i, r.day)) : 0.0f) << "layer " << k;
      for (int jc = 1; jc <= constituent_count; ++jc) {
        const bool written = water && (jc == 1 || jc == 5 || jc == 16);
        EXPECT_EQ(constituent_concentration(k, i, jc), written ? as_written(profile_concentration(jc, k, i, r.day)) : 0.0f)
            << "layer " << k << " constituent " << jc;
      }
    }
  }
}

TEST_F(PostprocTest, HeaderReplacesRangesBottomLayersLengthsAndThicknesses) {
  ContourCase c = two_branch_case();
  c.layer_thickness = {1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f, 11.5f, 12.5f};
  test_support::write_contour_file(contour_name, c);
  segment_bottom_layer(1) = 7;  // outside waterbody 1's branches: kept
  layer_top_elevation(3, 3) = 42.0f;

  LOGICAL first_call = true;
  LOGICAL end_of_contour = false;
  read_contour_record(first_call, end_of_contour, 0);

  EXPECT_FALSE(first_call);
  EXPECT_FALSE(end_of_contour);
  EXPECT_EQ(unit_connected(contour_unit), true);
  EXPECT_EQ(branch_upstream_segment(1), 2);
  EXPECT_EQ(branch_downstream_segment(1), 4);
  EXPECT_EQ(branch_upstream_segment(2), 6);
  EXPECT_EQ(branch_downstream_segment(2), 9);
  const std::vector<int> bottoms = {7, 5, 4, 2, 0, 5, 11, 3, 4, 0};
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(segment_bottom_layer(i), bottoms[std::size_t(i - 1)]) << i;
    EXPECT_EQ(segment_length(i), 100.0f * float(i)) << i;
  }
  for (int k = 1; k <= 12; ++k) EXPECT_EQ(layer_thickness(k, 1), c.layer_thickness[std::size_t(k - 1)]) << k;
  EXPECT_EQ(layer_top_elevation(3, 3), 42.0f);
}

// Records with empty ranges (a segment whose bottom layer is above the surface
// layer, a branch whose first active segment is past its last) still take their
// lines: every later record is read from the right lines.
TEST_F(PostprocTest, RecordsStoredInPlaceAfterEmptyRanges) {
  const ContourCase c = two_branch_case();
  test_support::write_contour_file(contour_name, c);
  // What no record covers must read 0.0 even where the set-up left values.
  temperature.fill(7.0f);
  constituent_concentration.fill(7.0f);

  LOGICAL first_call = true;
  LOGICAL end_of_contour = false;
  read_contour_record(first_call, end_of_contour, 0);
  for (INTEGER r = 1; r <= 3; ++r) {
    SCOPED_TRACE(testing::Message() << "record " << r);
    read_contour_record(first_call, end_of_contour, r);
    ASSERT_FALSE(end_of_contour);
    expect_record_stored(c, c.records[std::size_t(r - 1)], r);
  }
  // Tributary concentrations of the constituents whose output is on.
  EXPECT_EQ(tributary_concentration(5, 1), as_written(0.25f * 5.0f));
  EXPECT_EQ(tributary_concentration(2, 1), 0.0f);
  EXPECT_EQ(tributary_concentration(1, 2), as_written(0.25f * 1.0f));
  EXPECT_EQ(tributary_concentration(16, 2), as_written(0.25f * 16.0f));

  read_contour_record(first_call, end_of_contour, 4);
  EXPECT_TRUE(end_of_contour);
  EXPECT_EQ(zone_day.value(4), 0);
  for (REAL v : temperature) EXPECT_EQ(v, 0.0f);
  for (REAL v : constituent_concentration) EXPECT_EQ(v, 0.0f);
}

// No active constituents and no tributaries: the name group is one line, and
// the tributary groups one empty line each.
TEST_F(PostprocTest, NoConstituentsNoTributaries) {
  build_model({6, 4, 1, 0, 0});
  ContourCase c = case_for_model({{2, 5}}, {3, 3, 3, 3, 3, 3});
  ContourRecord r;
  r.day = 10.5f;
  c.records = {r, r};
  c.records[1].day = 11.5f;
  test_support::write_contour_file(contour_name, c);

  LOGICAL first_call = true;
  LOGICAL end_of_contour = false;
  read_contour_record(first_call, end_of_contour, 0);
  read_contour_record(first_call, end_of_contour, 1);
  read_contour_record(first_call, end_of_contour, 2);
  ASSERT_FALSE(end_of_contour);
  EXPECT_EQ(current_day, 11.5f);
  EXPECT_EQ(temperature(3, 5), as_written(profile_temperature(3, 5, 11.5f)));
  read_contour_record(first_call, end_of_contour, 3);
  EXPECT_TRUE(end_of_contour);
}

struct BadFileCase {
  const char* name;
  int exit_code;
  const char* message;
  // Changes the file text of a good two-record file.
  std::string (*change)(const std::string&);
};

std::string cut_inside_header(const std::string& t) { return t.substr(0, t.find("constituent 5")); }
std::string cut_after_time_line(const std::string& t) {
  const std::size_t at = t.find("    151.5000");
  return t.substr(0, t.find("\r\n", at) + 2);
}
std::string blank_line_after_last_record(const std::string& t) { return t + "\r\n"; }
std::string letter_in_surface_layer(const std::string& t) {
  std::string changed = t;
  const std::size_t at = changed.find("\r\n", changed.find("    150.2500")) + 2;
  changed.replace(at, 8, "       x");
  return changed;
}
std::string no_file(const std::string&) { return {}; }

class BadContourFile : public PostprocTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadContourFile, EndsRunWithFailure) {
  ContourCase c = two_branch_case();
  c.records.resize(2);
  const std::string text = test_support::contour_file_text(c);
  if (GetParam().change != no_file) test_support::write_text_file(contour_name, GetParam().change(text));
  auto read_all = [] {
    LOGICAL first_call = true;
    LOGICAL end_of_contour = false;
    read_contour_record(first_call, end_of_contour, 0);
    for (INTEGER r = 1; !end_of_contour; ++r) read_contour_record(first_call, end_of_contour, r);
    std::exit(0);
  };
  EXPECT_EXIT(read_all(), testing::ExitedWithCode(GetParam().exit_code), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadContourFile,
    testing::Values(
        BadFileCase{"missing", 29, "file not found, unit 46, file .*contour.opt", no_file},
        BadFileCase{"cut_in_header", 24, "end-of-file during read, unit 46, file .*contour.opt", cut_inside_header},
        BadFileCase{"cut_after_time_line", 24, "end-of-file during read, unit 46", cut_after_time_line},
        // A blank line is a time line of blanks; the surface-layer read meets the end.
        BadFileCase{"blank_last_line", 24, "end-of-file during read, unit 46", blank_line_after_last_record},
        BadFileCase{"letter_in_field", 64, "input conversion error, unit 46", letter_in_surface_layer}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// Ranges that would put a value outside the grid end the run before anything
// is stored; empty ranges are legal wherever they lie.
struct RangeCase {
  const char* name;
  int upstream, downstream;  // branch 1 in the header
  int bottom;                // bottom layer of every segment
  int surface, first_active; // record 1
  bool fails;
};

class ContourRanges : public PostprocTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(ContourRanges, OutsideGridIsFailure70) {
  const RangeCase& p = GetParam();
  build_model({6, 5, 1, 0, 0});
  ContourCase c = case_for_model({{p.upstream, p.downstream}}, std::vector<int>(6, p.bottom));
  ContourRecord r;
  r.surface_layer = p.surface;
  r.first_active = {p.first_active};
  r.surface_depth.assign(6, 0.0f);
  c.records = {r};
  test_support::write_contour_file(contour_name, c);
  auto read_one = [] {
    LOGICAL first_call = true;
    LOGICAL end_of_contour = false;
    read_contour_record(first_call, end_of_contour, 0);
    read_contour_record(first_call, end_of_contour, 1);
    std::exit(end_of_contour ? 3 : 0);
  };
  if (p.fails)
    EXPECT_EXIT(read_one(), testing::ExitedWithCode(70), "value out of range, unit 46, file .*contour.opt");
  else
    EXPECT_EXIT(read_one(), testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContourRanges,
    testing::Values(RangeCase{"inside", 2, 5, 4, 2, 2, false},
                    RangeCase{"upstream_segment_0", 0, 5, 4, 2, 2, true},
                    RangeCase{"downstream_past_grid", 2, 7, 4, 2, 2, true},
                    RangeCase{"empty_branch_anywhere", 9, 3, 4, 2, 9, false},
                    // the header's range is empty, but the record's first active
                    // segment opens a range that runs past the grid
                    RangeCase{"empty_branch_active_past_grid", 9, 8, 4, 2, 2, true},
                    RangeCase{"first_active_0", 2, 5, 4, 2, 0, true},
                    RangeCase{"first_active_past_last", 2, 5, 4, 2, 6, false},
                    RangeCase{"bottom_below_grid", 2, 5, 6, 2, 2, true},
                    RangeCase{"bottom_above_surface", 2, 5, 1, 2, 2, false},
                    RangeCase{"surface_layer_0", 2, 5, 4, 0, 2, true},
                    RangeCase{"surface_below_bottom", 2, 5, 4, 5, 2, false}),
    [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(PostprocTest, ContourSwitchOfWaterbody1) {
  build_model({5, 5, 1, 0, 0});
  EXPECT_TRUE(contour_output_of_waterbody_1_on());
  contour_output_on(1) = false;
  EXPECT_FALSE(contour_output_of_waterbody_1_on());
  // With no waterbody the switch counts as off.
  ModelDimensions none;
  none.waterbodies = 0;
  build_fresh_model_state(none);
  EXPECT_FALSE(contour_output_of_waterbody_1_on());
}

}  // namespace
}  // namespace postproc_test
