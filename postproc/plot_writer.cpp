// Writer of "cpl.dat": one Tecplot zone per time record with distance, elevation,
// temperature and the ldom and doxy slots for every segment of branch 1 and
// every interior layer, and the model series at the comparison segment.
#include <cstdint>
#include <string>

#include "init/init_scalars.h"
#include "input/card_scalars.h"
#include "observed/observed_data.h"
#include "postproc/comparison_files.h"
#include "postproc/plot_tables.h"
#include "postproc/point_lines.h"
#include "postproc/record_loop.h"
#include "state/model_state.h"
#include "textio/failure.h"
#include "textio/free_form.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

const RecordLayout variables_layout("('VARIABLES = X, Z, temp, ldom, doxy')");
const RecordLayout zone_layout("('ZONE T=\"constituents AT TIME ',F7.3,'\", I=',I3,', J=',I3,', F=POINT')");

// Work storage of a normal call. Only the two slots that reach the file and the
// series (ldom and doxy) are kept: the other slots are never read. Every call
// starts from the same contents, so the storage is made once for the grid's
// extents and set afresh on each call.
struct PlotWork {
  Array<REAL> ldom{"ldom_slot_grid", "REAL"};
  Array<REAL> doxy{"doxy_slot_grid", "REAL"};
  Array<REAL> temperature_grid{"temperature_grid", "REAL"};
  Array<REAL> segment_distance{"segment_distance", "REAL"};
  PointLineEditor point_lines;

  // The storage at the current extents, every cell empty and no distance set.
  void start_call() {
    if (!ldom.exists() || ldom.extent(1) != extent_of(layer_count) || ldom.extent(2) != extent_of(segment_count)) {
      for (Array<REAL>* a : {&ldom, &doxy, &temperature_grid, &segment_distance}) a->release();
      ldom.create({layer_count, segment_count});
      doxy.create({layer_count, segment_count});
      temperature_grid.create({layer_count, segment_count});
      segment_distance.create({segment_count});
    }
    ldom.fill(empty_cell_value);
    doxy.fill(empty_cell_value);
    temperature_grid.fill(empty_cell_value);
    segment_distance.fill(0.0f);
  }

 private:
  static std::int64_t extent_of(INTEGER n) { return n < 1 ? 0 : n; }
};

PlotWork plot_work;

bool inside_grid(std::int64_t k, std::int64_t i) {
  return k >= 1 && k <= layer_count && i >= 1 && i <= segment_count;
}

// A cell outside the grid reads as an empty cell.
REAL cell(const Array<REAL>& grid, std::int64_t k, std::int64_t i) {
  return inside_grid(k, i) ? grid(k, i) : empty_cell_value;
}

// Calls `fill(k, i)` for every cell KT .. KB(i) of every segment of the branches
// of waterbody 1 (checked by check_water_columns to lie inside the grid).
template <class Fill>
void for_water_cells(INTEGER surface, Fill fill) {
  for (INTEGER jb = waterbody_first_branch(1); jb <= waterbody_last_branch(1); ++jb)
    for (INTEGER i = branch_upstream_segment(jb); i <= branch_downstream_segment(jb); ++i)
      for (INTEGER k = surface; k <= segment_bottom_layer(i); ++k) fill(k, i);
}

// The columns are filled over every segment of the branches, also upstream of
// the first active segment, where the contour reader checked nothing: a column
// from the record's surface layer to a bottom layer of the header that leaves
// the grid ends the run on the contour unit. An empty column is legal.
void check_water_columns(INTEGER surface) {
  for (INTEGER jb = waterbody_first_branch(1); jb <= waterbody_last_branch(1); ++jb)
    for (INTEGER i = branch_upstream_segment(jb); i <= branch_downstream_segment(jb); ++i) {
      const INTEGER bottom = segment_bottom_layer(i);
      if (surface <= bottom && (surface < 1 || bottom > layer_count))
        report_failure(failure_out_of_range, contour_file_unit(1),
                       "contour record: branch " + std::to_string(jb) + " segment " + std::to_string(i) +
                           " layers " + std::to_string(surface) + " to " + std::to_string(bottom) +
                           " outside 1 to " + std::to_string(layer_count));
    }
}

void fill_plot_slots(PlotWork& work, INTEGER surface) {
  INTEGER slot = 0;
  for (INTEGER j = 1; j <= active_constituent_count; ++j) {
    const INTEGER jc = active_constituent_list(j);
    if (!constituent_output_on(jc, 1)) continue;
    ++slot;
    if (slot != ldom_slot && slot != doxy_slot) continue;
    Array<REAL>& grid = slot == ldom_slot ? work.ldom : work.doxy;
    if (jc == 2)
      for_water_cells(surface, [&](std::int64_t k, std::int64_t i) {
        grid(k, i) = constituent_concentration(k, i, jc) * constituent_2_factor;
      });
    else
      for_water_cells(surface, [&](std::int64_t k, std::int64_t i) { grid(k, i) = constituent_concentration(k, i, jc); });
  }
}

void compute_segment_distances(PlotWork& work) {
  const INTEGER first = branch_upstream_segment(1);
  const INTEGER last = branch_downstream_segment(1);
  if (first < 1 || first > segment_count) return;  // an empty branch: no distance is read
  // Branch 1 in no waterbody keeps its card's segments; only a grid without
  // interior layers lets them past the set-up, and then no point reads them.
  const INTEGER inside_last = last > segment_count ? segment_count : last;
  work.segment_distance(first) = segment_length(first) / 2.0f;
  for (INTEGER i = first + 1; i <= inside_last; ++i)
    work.segment_distance(i) = (segment_length(i) + segment_length(i - 1)) / 2.0f + work.segment_distance(i - 1);
}

void store_month_number(INTEGER record) {
  for (int m = 1; m <= 12; ++m)
    if (month_name == std::string_view(month_table[m - 1])) {
      zone_month(record) = m;
      return;
    }
}

void write_head_lines() {
  zone_segment_count = 0;
  const std::int64_t segments =
      std::int64_t(branch_downstream_segment(1)) - std::int64_t(branch_upstream_segment(1)) + 1;
  if (segments > 0) zone_segment_count = INTEGER(segments);
  connect_unit(plot_data_unit, "cpl.dat", "unknown");
  write_free_form(plot_data_unit, "TITLE =\"Reservoir\"");
  write_with_layout(plot_data_unit, variables_layout);
  write_comparison_head_lines();
}

void write_zone(PlotWork& work, INTEGER surface) {
  write_with_layout(plot_data_unit, zone_layout, {out(current_day), out(layer_count - 2), out(zone_segment_count)});
  char line[point_line_length + 2];  // and the two bytes that take the line end
  for (INTEGER i = branch_upstream_segment(1); i <= branch_downstream_segment(1); ++i) {
    for (INTEGER k = 2; k <= layer_count - 1; ++k) {
      const REAL distance = work.segment_distance(i);
      const REAL elevation =
          k == surface ? ((layer_top_elevation(k, i) - surface_depth(i)) + layer_top_elevation(k + 1, i)) * 0.5f
                       : (layer_top_elevation(k, i) + layer_top_elevation(k + 1, i)) * 0.5f;
      work.point_lines.edit(line, std::size_t(k), distance, elevation, work.temperature_grid(k, i), work.ldom(k, i),
                            work.doxy(k, i));
      write_record_with_room(plot_data_unit, line, point_line_length);
    }
  }
}

void store_series(const PlotWork& work, INTEGER record, INTEGER surface) {
  const std::int64_t c = comparison_segment;
  const std::int64_t k = surface;
  series_day(record) = current_day;
  series_oxygen(record) = (cell(work.doxy, k, c) + cell(work.doxy, k + 1, c)) / 2.0f;
  series_temperature(record) = (cell(work.temperature_grid, k, c) + cell(work.temperature_grid, k + 1, c)) / 2.0f;
  series_ldom(record) = (cell(work.ldom, k, c) + cell(work.ldom, k + 1, c)) / 2.0f;
}

void write_record_zone(INTEGER record) {
  PlotWork& work = plot_work;
  work.start_call();
  zone_julian_day(record) = current_day;
  zone_year(record) = year;
  if (record == 1) {
    read_observed_data();
    write_head_lines();
  }
  const INTEGER surface = waterbody_surface_layer(1);
  compute_segment_distances(work);
  check_water_columns(surface);
  fill_plot_slots(work, surface);
  for_water_cells(surface, [&](std::int64_t k, std::int64_t i) { work.temperature_grid(k, i) = temperature(k, i); });
  store_month_number(record);
  write_zone(work, surface);
  store_series(work, record, surface);
}

}  // namespace

void write_plot_files(INTEGER record_number, LOGICAL final_call) {
  // The units stay connected to their files from the first call of a run (for
  // record 1, or the final call of a run without records) to its end: later
  // calls would find each unit holding its file already.
  if (record_number == 1 || final_call) connect_comparison_units();
  if (final_call)
    write_final_comparisons(record_number);
  else
    write_record_zone(record_number);
}
