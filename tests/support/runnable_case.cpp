/*
 * Describes a small case and writes its input files into a folder. The case description drives the
 * contour file, the side files and the restart records, so a caller may change it before
 * write_runnable_case and those files still agree in shape. The observed data are the exception,
 * with a fixed span of days. Making the restart text goes through the model state in memory, which
 * is rebuilt with the case's dimensions on the way.
 */
#include "tests/support/runnable_case.h"

#include "tests/support/fresh_model_state.h"
#include "tests/support/observed_writer.h"
#include "tests/support/restart_writer.h"
#include "tests/support/setup_file_writer.h"

CaseDescription runnable_case(bool restart) {
  CaseDescription c;
  c.segment_count = 12;
  c.layer_count = 6;
  c.generic_constituent_count = 1;
  c.suspended_solids_count = 1;
  c.constituents_on = true;
  lay_out_grid(c);
  c.waterbodies[0].contour_on = true;
  c.restart_on = restart;
  return c;
}

test_support::ContourCase runnable_contour(const CaseDescription& c, int records) {
  test_support::ContourCase k;
  k.segment_count = c.segment_count;
  k.layer_count = c.layer_count;
  k.waterbody_count = c.waterbody_count;
  const CaseWaterbody& w = c.waterbodies[0];
  // Branch numbers count from 1 and last_branch belongs to the range, while the vectors count from
  // 0, hence the jb - 1.
  for (int jb = w.first_branch; jb <= w.last_branch; ++jb)
    k.branches.push_back({c.branches[std::size_t(jb - 1)].upstream_segment,
                          c.branches[std::size_t(jb - 1)].downstream_segment});
  // With 6 layers each segment gets 5, because case_bathymetry gives layer 6 no width.
  k.bottom_layer.assign(std::size_t(c.segment_count), c.layer_count - 1);
  k.segment_length.assign(std::size_t(c.segment_count), 1000.0f);
  k.layer_thickness.assign(std::size_t(c.layer_count * c.waterbody_count), 1.0f);
  if (c.constituents_on)
    for (int jc = 1; jc <= c.constituent_count(); ++jc)
      if (c.constituent_is_active(jc)) {
        // The output list is a subset of the active list: a constituent with its output on but not
        // active appears in neither.
        k.active_constituents.push_back(jc);
        if (c.constituent_output_is_on(jc)) k.output_constituents.push_back(jc);
      }
  for (int r = 0; r < records; ++r) {
    test_support::ContourRecord record;
    // Three records fall on days 60.5, 61.5 and 62.5, between the 60.0 and 63.0 that
    // write_runnable_case passes for the observations.
    record.day = 60.5f + float(r);
    record.month = "    March";
    record.day_of_month = 1 + r;
    record.year = 1995;
    k.records.push_back(record);
  }
  return k;
}

ModelDimensions dimensions_of(const CaseDescription& c) {
  ModelDimensions d;
  d.waterbodies = c.waterbody_count;
  d.branches = c.branch_count;
  d.segments = c.segment_count;
  d.layers = c.layer_count;
  d.tributaries = c.tributary_count;
  d.structure_max = c.branch_structure_max;
  d.barriers = c.interior_barrier_count;
  d.withdrawals = c.withdrawal_count;
  d.connections_a = c.connection_a_count;
  d.connections_b = c.connection_b_count;
  d.connections_c = c.connection_c_count;
  d.connections_d = c.connection_d_count;
  d.generic = c.generic_constituent_count;
  d.solids = c.suspended_solids_count;
  d.algal = c.algal_group_count;
  d.epiphyton = c.epiphyton_group_count;
  d.cbod = c.cbod_group_count;
  d.output_dates = c.output_date_max;
  return d;
}

std::string restart_file_text_for(const CaseDescription& c) {
  // The order matters: the records are sized and read from the state in memory, so it must first
  // have this case's shape and then hold the pattern.
  build_fresh_model_state(dimensions_of(c));
  fill_restart_items_with_pattern();
  return restart_file_text(restart_record_values());
}

void write_runnable_case(const std::filesystem::path& folder, const CaseDescription& c, int records) {
  write_control_file((folder / "vn_con.npt").string(), c);
  setup_files::write_case_side_files(c, folder);
  test_support::write_contour_file((folder / c.waterbodies[0].contour_file).string(), runnable_contour(c, records));
  test_support::write_observed_file((folder / "pnv95.dat").string(),
                                    test_support::plausible_observations(60.0f, 63.0f, 0.5f));
  if (c.restart_on) test_support::write_text_file((folder / c.restart_file).string(), restart_file_text_for(c));
}
