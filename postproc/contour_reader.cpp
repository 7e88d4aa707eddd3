// Reader of the model's contour output file of waterbody 1: the header on the
// first call, one time record on every later call, stored in place in the model
// state. Every group is one read statement over a run of consecutive elements.
#include <string>
#include <vector>

#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "postproc/plot_tables.h"
#include "postproc/record_loop.h"
#include "state/model_state.h"
#include "textio/failure.h"
#include "textio/real_runs.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

const RecordLayout title_layout("(A72)");
const RecordLayout header_integers_layout("(8(I8,2X))");
const RecordLayout integers_layout("(9(I8,2X))");
const RecordLayout header_reals_layout("(8(E13.6,2X))");
const RecordLayout reals_layout("(9(E13.6,2X))");
const RecordLayout name_layout("(A18)");
const RecordLayout time_line_layout("(F12.4,5X,A9,5X,I2,5X,I4)");

int contour_unit() { return contour_file_unit(1); }

// Number of elements first .. last, 0 for an empty range.
std::int64_t range_count(std::int64_t first, std::int64_t last) {
  return last < first ? 0 : last - first + 1;
}

// Reads elements first .. last of a per-segment table (one record and nothing
// stored when the range is empty).
void read_segment_run(int unit, const Array<REAL>& table, std::int64_t first, std::int64_t last) {
  const std::int64_t n = range_count(first, last);
  read_real_run(unit, reals_layout, n > 0 ? &table(first) : nullptr, n);
}

// Reads layers first .. last of column i of a (layer, segment) field.
void read_layer_run(int unit, const Array<REAL>& field, std::int64_t first, std::int64_t last, std::int64_t i) {
  const std::int64_t n = range_count(first, last);
  read_real_run(unit, reals_layout, n > 0 ? &field(first, i) : nullptr, n);
}

// Reads layers first .. last of column i of constituent jc.
void read_constituent_run(int unit, std::int64_t first, std::int64_t last, std::int64_t i, std::int64_t jc) {
  const std::int64_t n = range_count(first, last);
  read_real_run(unit, reals_layout, n > 0 ? &constituent_concentration(first, i, jc) : nullptr, n);
}

// Elements first .. last of a per-segment table of integers, none when the range is empty.
InItem segment_run(const Array<INTEGER>& table, std::int64_t first, std::int64_t last) {
  const std::int64_t n = range_count(first, last);
  return items(n > 0 ? &table(first) : static_cast<INTEGER*>(nullptr), n);
}

[[noreturn]] void out_of_range(const std::string& detail) {
  report_failure(failure_out_of_range, contour_unit(), detail);
}

bool output_on(INTEGER jc) { return constituent_output_on(jc, 1); }

void read_header() {
  const int unit = contour_unit();
  TEXT<72> title_line;
  for (int line = 1; line <= 11; ++line) read_with_layout(unit, title_layout, {item(title_line)});
  INTEGER ignored_a = 0;
  INTEGER ignored_b = 0;
  read_with_layout(unit, header_integers_layout, {item(ignored_a)});
  read_with_layout(unit, header_integers_layout, {item(ignored_a), item(ignored_b)});

  for (INTEGER jb = waterbody_first_branch(1); jb <= waterbody_last_branch(1); ++jb) {
    INTEGER upstream = 0;
    INTEGER downstream = 0;
    read_with_layout(unit, integers_layout, {item(upstream), item(downstream)});
    if (upstream <= downstream && (upstream < 1 || downstream > segment_count))
      out_of_range("contour header: branch " + std::to_string(jb) + " segments " +
                   std::to_string(upstream) + " to " + std::to_string(downstream) +
                   " outside 1 to " + std::to_string(segment_count));
    branch_upstream_segment(jb) = upstream;
    branch_downstream_segment(jb) = downstream;
    read_with_layout(unit, integers_layout, {segment_run(segment_bottom_layer, upstream, downstream)});
  }

  read_with_layout(unit, header_reals_layout, {items(segment_length)});
  read_with_layout(unit, header_reals_layout, {items(layer_thickness)});
  read_with_layout(unit, header_integers_layout, {item(ignored_a)});

  // The names of the active constituents, one a line; nothing keeps them.
  std::vector<TEXT<18>> names(std::size_t(active_constituent_count > 0 ? active_constituent_count : 0));
  read_with_layout(unit, name_layout, {items(names.empty() ? nullptr : names.data(), std::int64_t(names.size()))});
}

// The layer ranges KT .. KB(i) that a branch group reads for segments first .. last
// must lie inside the grid; an empty range is no write and is legal.
void check_layer_ranges(INTEGER jb, INTEGER surface, INTEGER first, INTEGER last) {
  for (INTEGER i = first; i <= last; ++i) {
    const INTEGER bottom = segment_bottom_layer(i);
    if (surface <= bottom && (surface < 1 || bottom > layer_count))
      out_of_range("contour record: branch " + std::to_string(jb) + " segment " + std::to_string(i) +
                   " layers " + std::to_string(surface) + " to " + std::to_string(bottom) +
                   " outside 1 to " + std::to_string(layer_count));
  }
}

void read_branch_group(INTEGER jb, INTEGER surface) {
  const int unit = contour_unit();
  const INTEGER last = branch_downstream_segment(jb);
  INTEGER first = 0;
  read_with_layout(unit, integers_layout, {item(first)});
  // The header's range of a branch may be empty anywhere, so the record's range
  // from the first active segment to the downstream segment is checked whole.
  if (first <= last && (first < 1 || last > segment_count))
    out_of_range("contour record: branch " + std::to_string(jb) + " segments " + std::to_string(first) +
                 " to " + std::to_string(last) + " outside 1 to " + std::to_string(segment_count));
  check_layer_ranges(jb, surface, first, last);
  branch_first_active_segment(jb) = first;

  read_with_layout(unit, reals_layout, {item(branch_value_a(jb)), item(branch_value_b(jb))});
  read_segment_run(unit, surface_face_area_previous, first, last);
  for (INTEGER i = first; i <= last; ++i)
    read_layer_run(unit, face_area, std::int64_t(surface) + 1, segment_bottom_layer(i), i);
  for (INTEGER i = first; i <= last; ++i)
    read_layer_run(unit, hydro_output_plane2, surface, segment_bottom_layer(i), i);
  read_segment_run(unit, segment_value_b, first, last);
  read_segment_run(unit, surface_depth, first, last);
  for (INTEGER i = first; i <= last; ++i) read_layer_run(unit, temperature, surface, segment_bottom_layer(i), i);
  for (INTEGER j = 1; j <= active_constituent_count; ++j) {
    const INTEGER jc = active_constituent_list(j);
    if (!output_on(jc)) continue;
    for (INTEGER i = first; i <= last; ++i) read_constituent_run(unit, surface, segment_bottom_layer(i), i, jc);
  }
}

// Returns false when the time line meets the end of the file.
bool read_time_record(INTEGER record_number) {
  const int unit = contour_unit();
  INTEGER day_of_month = 0;
  if (!read_with_layout(unit, time_line_layout,
                        {item(current_day), item(month_name), item(day_of_month), item(year)}, true))
    return false;
  zone_day(record_number) = day_of_month;

  INTEGER& surface = waterbody_surface_layer(1);
  read_with_layout(unit, integers_layout, {item(surface)});
  const std::int64_t tributaries = tributary_count > 0 ? tributary_count : 0;
  read_with_layout(unit, reals_layout, {items(tributaries > 0 ? &tributary_value_a(1) : nullptr, tributaries)});
  read_with_layout(unit, reals_layout, {items(tributaries > 0 ? &tributary_value_b(1) : nullptr, tributaries)});
  for (INTEGER jt = 1; jt <= tributary_count; ++jt)
    for (INTEGER j = 1; j <= tributary_constituent_count(jt); ++j) {
      const INTEGER jc = tributary_constituent_list(j, jt);
      if (output_on(jc)) read_with_layout(unit, reals_layout, {item(tributary_concentration(jc, jt))});
    }

  const INTEGER surface_layer = surface;
  for (INTEGER jb = waterbody_first_branch(1); jb <= waterbody_last_branch(1); ++jb)
    read_branch_group(jb, surface_layer);
  return true;
}

}  // namespace

bool contour_output_of_waterbody_1_on() {
  // With no waterbody there is no contour switch to be on.
  return waterbody_count >= 1 && contour_output_on(1);
}

void read_contour_record(LOGICAL& first_call, LOGICAL& end_of_contour, INTEGER record_number) {
  if (first_call) {
    connect_unit(contour_unit(), contour_file_name(1).view(), "old");
    first_call = false;
    read_header();
    return;
  }
  // Cells that the record does not cover read 0.0, also after the call that
  // meets the end of the file.
  temperature.fill(0.0f);
  constituent_concentration.fill(0.0f);
  if (!read_time_record(record_number)) end_of_contour = true;
}
