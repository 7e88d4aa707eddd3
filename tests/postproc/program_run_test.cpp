// The program as a process on complete cases: set-up, contour records, plot,
// comparison and macro files, and the runs that end early.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/run_program.h"
#include "tests/support/case_writer.h"
#include "tests/support/runnable_case.h"
#include "tests/support/contour_writer.h"
#include "tests/support/observed_writer.h"
#include "tests/support/setup_file_writer.h"

namespace {

namespace fs = std::filesystem;
using test_support::as_written;
using test_support::ContourCase;
using test_support::ContourRecord;

const char* const plot_files[] = {"cpl.dat",      "pnvdo.dat", "pnvtemp.dat", "pnvdom.dat",   "tempcont.mcr",
                                  "doxy.mcr",     "ldom.mcr",  "docomp.mcr",  "tempcomp.mcr", "domcomp.mcr"};

// One waterbody, one branch from segment 2 to 33, 6 layers, constituents on with
// one generic and one suspended-solids constituent (16 in all, slot 10 is
// constituent 10 and slot 14 constituent 14), contour output of waterbody 1 on.
CaseDescription run_case() {
  CaseDescription c;
  c.segment_count = 34;
  c.layer_count = 6;
  c.generic_constituent_count = 1;
  c.suspended_solids_count = 1;
  c.constituents_on = true;
  lay_out_grid(c);
  c.waterbodies[0].contour_on = true;
  return c;
}

class ProgramRunTest : public ProgramFolderTest {
 protected:

  void write_case(const CaseDescription& c) {
    write_control_file((work_ / "vn_con.npt").string(), c);
    setup_files::write_case_side_files(c, work_);
  }
  std::vector<std::string> lines(const char* name) {
    return test_support::split_lines(test_support::read_text_file((work_ / name).string()));
  }

};

TEST_F(ProgramRunTest, ThreeRecordsWriteAllTenFiles) {
  const CaseDescription c = run_case();
  write_case(c);
  const ContourCase contour = runnable_contour(c, 3);
  test_support::write_contour_file((work_ / "cpl.opt").string(), contour);
  test_support::write_observed_file((work_ / "pnv95.dat").string(),
                                    test_support::plausible_observations(60.0f, 63.0f, 0.25f));

  const ProgramRun r = run();

  ASSERT_EQ(r.exit_status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  for (const char* name : plot_files) EXPECT_TRUE(fs::exists(work_ / name)) << name;

  // 32 segments of branch 1, layers 2 to 5: 128 point lines per zone.
  const std::vector<std::string> plot = lines("cpl.dat");
  ASSERT_EQ(plot.size(), 2u + 3u * (1u + 128u) + 3u * 2u);
  EXPECT_EQ(plot[2], "ZONE T=\"constituents AT TIME  60.500\", I=  4, J= 32, F=POINT");
  EXPECT_EQ(plot[2 + 129], "ZONE T=\"constituents AT TIME  61.500\", I=  4, J= 32, F=POINT");
  EXPECT_EQ(plot[plot.size() - 2], "TEXT X=0.2, y=0.15, ZN=  3, C=BLACK,T= \"12:00   3/ 3/95\"");
  EXPECT_EQ(plot.back(), "TEXT X=0.2, y=0.20, ZN=  3, C=BLACK,T= \"Julian Day  62.50\"");

  // The model temperature at segment 32: the mean of layers 2 and 3 as written.
  const std::vector<std::string> temp = lines("pnvtemp.dat");
  ASSERT_GE(temp.size(), 6u);
  EXPECT_EQ(temp[2], "ZONE T=\"Model\", I=  3, F=POINT");
  for (int n = 0; n < 3; ++n) {
    const float day = 60.5f + float(n);
    const float mean =
        (as_written(test_support::profile_temperature(2, 32, day)) + as_written(test_support::profile_temperature(3, 32, day))) /
        2.0f;
    char line[32];
    std::snprintf(line, sizeof line, "%8.2f%8.2f", double(day), double(mean));
    EXPECT_EQ(temp[std::size_t(3 + n)], line);
  }
  // 13 observations from day 60.0 to 63.0; the Data zone lists them all.
  EXPECT_EQ(temp[6], "ZONE T=\"Data\", I=  13, F=POINT");
  ASSERT_EQ(temp.size(), 2u + 1u + 3u + 1u + 13u + 3u);
  EXPECT_EQ(temp[temp.size() - 3].substr(0, 43), "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME");
  EXPECT_EQ(temp[temp.size() - 3].find("NaN"), std::string::npos);
  EXPECT_EQ(lines("pnvdom.dat").size(), 2u + 1u + 3u);
  EXPECT_EQ(lines("doxy.mcr").at(8), "  end=  3");
}

// A sloped waterbody of two branches, whose start branch is branch 2 (segments 8
// to 10, slope 0.05) and whose branch 1 (segments 2 to 5, slope 0.3) leaves from
// segment 9 of branch 2: the bed of branch 1 is laid from that segment, falling
// downstream. Segment lengths and layer thicknesses differ from one another.
// Branch 1's first active segment is 4, so the surface line of segments 2 and 3
// takes the surface depth the set-up left, and that of 4 and 5 the record's.
TEST_F(ProgramRunTest, SlopedCaseOfTwoBranchesGivesThePointLinesOfBranch1) {
  const float lengths[] = {100, 120, 160, 140, 180, 100, 100, 200, 220, 260, 100};  // segments 1 to 11
  const float thicknesses[] = {1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f};                // layers 1 to 6
  // Initial surfaces, each inside layer 2 of its segment.
  const double surfaces[] = {238.75, 204.25, 164.0, 121.0, 75.0, 75.5, 232.5, 232.75, 221.5, 210.0, 209.25};

  CaseDescription c = runnable_case();
  c.segment_count = 11;
  c.layer_count = 6;
  c.branch_count = 2;
  lay_out_grid(c);
  c.branches[0] = CaseBranch{.upstream_segment = 2, .downstream_segment = 5, .upstream_head_segment = 9,
                             .downstream_head_segment = 0, .slope = 0.3f};
  c.branches[1] = CaseBranch{.upstream_segment = 8, .downstream_segment = 10, .upstream_head_segment = 0,
                             .downstream_head_segment = 0, .slope = 0.05f};
  c.waterbodies[0].start_branch = 2;
  c.waterbodies[0].bottom_elevation = 200.0f;
  write_case(c);

  setup_files::BathymetryFile bth = setup_files::case_bathymetry(c, 1);
  ASSERT_EQ(bth.segment_lengths.size(), 11u);
  for (std::size_t i = 0; i < 11; ++i) {
    bth.segment_lengths[i] = setup_files::field8(lengths[i]);
    bth.surface_elevations[i] = setup_files::field8(surfaces[i]);
  }
  for (std::size_t k = 0; k < 6; ++k) bth.layer_thicknesses[k] = setup_files::field8(thicknesses[k]);
  setup_files::write_file_lines(work_ / c.waterbodies[0].bathymetry_file, setup_files::bathymetry_lines(bth));

  ContourCase contour = runnable_contour(c, 1);
  contour.segment_length.assign(std::begin(lengths), std::end(lengths));
  contour.layer_thickness.assign(std::begin(thicknesses), std::end(thicknesses));
  ContourRecord& record = contour.records[0];
  record.surface_layer = 3;
  record.first_active = {4, 8};
  record.surface_depth = {0.1f, 0.2f, 0.3f, 0.35f, 0.65f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 1.1f};
  test_support::write_contour_file((work_ / "cpl.opt").string(), contour);
  test_support::write_observed_file((work_ / "pnv95.dat").string(),
                                    test_support::plausible_observations(60.0f, 63.0f, 0.5f));

  const ProgramRun r = run();
  ASSERT_EQ(r.exit_status, 0) << r.err;

  // Worked out apart from the program, in single precision. Bed of branch 2
  // from 200.0 at segment 10, rising upstream by half the two lengths times the
  // sine 0.049937617; the bed of branch 1 starts half a segment 2 below the bed
  // at segment 9 and falls by half the two lengths times the sine 0.287347913;
  // layer tops add thickness times the cosine 0.957826257. On the set-up's cold
  // start every surface lies in layer 2, so the surface layer is 3 and the depth
  // below its top is negative (segment 2: -0.924407482, segment 3: -0.902184248).
  // X: the centres 60, 200, 350 and 510 of segments 2 to 5.
  const char* const expected[] = {
      "    60.0  204.32", "    60.0  202.63", "    60.0  199.53", "    60.0  196.42",  // segment 2, layers 2 to 5
      "   200.0  164.09", "   200.0  162.39", "   200.0  159.30", "   200.0  156.19",  // segment 3
      "   350.0  120.99", "   350.0  118.66", "   350.0  116.20", "   350.0  113.09",  // segment 4
      "   510.0   75.02", "   510.0   72.54", "   510.0   70.23", "   510.0   67.11",  // segment 5
  };
  const std::vector<std::string> plot = lines("cpl.dat");
  ASSERT_EQ(plot.size(), 2u + 1u + 16u + 2u);
  EXPECT_EQ(plot[2], "ZONE T=\"constituents AT TIME  60.500\", I=  4, J=  4, F=POINT");
  for (std::size_t n = 0; n < 16; ++n) EXPECT_EQ(plot[3 + n].substr(0, 16), expected[n]) << "point line " << n + 1;
}

// Runs that stop before the end or write only part of the files.
struct PartialRun {
  const char* name;
  std::function<void(CaseDescription&)> describe;
  int records;                             // contour records; -1: no contour file
  std::function<std::string(const std::string&)> change;  // of the contour file text
  int status;
  const char* report;                      // start of standard error, "" for none
  std::vector<const char*> written;        // of the ten plot files, the ones that exist
};

void PrintTo(const PartialRun& p, std::ostream* os) { *os << p.name; }

class PartialRuns : public ProgramRunTest, public testing::WithParamInterface<PartialRun> {};

TEST_P(PartialRuns, WriteOnlyWhatTheyReach) {
  const PartialRun& p = GetParam();
  CaseDescription c = run_case();
  p.describe(c);
  write_case(c);
  if (p.records >= 0) {
    std::string text = test_support::contour_file_text(runnable_contour(c, p.records));
    if (p.change) text = p.change(text);
    test_support::write_text_file((work_ / "cpl.opt").string(), text);
  }
  test_support::write_observed_file((work_ / "pnv95.dat").string(),
                                    test_support::plausible_observations(60.0f, 63.0f, 1.0f));

  const ProgramRun r = run();

  EXPECT_EQ(r.exit_status, p.status) << r.err;
  EXPECT_EQ(r.err.substr(0, std::string(p.report).size()), p.report);
  for (const char* name : plot_files) {
    const bool expected = std::find_if(p.written.begin(), p.written.end(), [&](const char* w) {
                            return std::string(w) == name;
                          }) != p.written.end();
    EXPECT_EQ(fs::exists(work_ / name), expected) << name;
  }
  // The set-up ran in every case: both logs exist.
  EXPECT_TRUE(fs::exists(work_ / "vn.err"));
  EXPECT_TRUE(fs::exists(work_ / "vn.wrn"));
}

const std::vector<const char*> comparison_and_macros = {"pnvdo.dat",    "pnvtemp.dat", "pnvdom.dat",
                                                        "tempcont.mcr", "doxy.mcr",    "ldom.mcr",
                                                        "docomp.mcr",   "tempcomp.mcr", "domcomp.mcr"};

INSTANTIATE_TEST_SUITE_P(
    Cases, PartialRuns,
    testing::Values(
        PartialRun{"contour_off", [](CaseDescription& c) { c.waterbodies[0].contour_on = false; }, 3, nullptr, 0,
                   "", {}},
        PartialRun{"no_records", [](CaseDescription&) {}, 0, nullptr, 0, "", comparison_and_macros},
        PartialRun{"missing_contour_file", [](CaseDescription&) {}, -1, nullptr, 29,
                   "runlib: severe (29): file not found, unit 46, file ", {}},
        PartialRun{"end_inside_record",
                   [](CaseDescription&) {},
                   3,
                   [](const std::string& t) {
                     const std::size_t at = t.find("     62.5000");
                     return t.substr(0, t.find("\r\n", at) + 2);
                   },
                   24,
                   "runlib: severe (24): end-of-file during read, unit 46, file ",
                   {"cpl.dat", "pnvdo.dat", "pnvtemp.dat", "pnvdom.dat"}},
        // Waterbody 2's contour switch is on too, with no file: only waterbody 1 is read.
        PartialRun{"second_waterbody_on",
                   [](CaseDescription& c) {
                     c.waterbody_count = 2;
                     c.branch_count = 2;
                     c.segment_count = 68;
                     lay_out_grid(c);
                     c.waterbodies[0].contour_on = true;
                     c.waterbodies[1].contour_on = true;
                   },
                   2, nullptr, 0, "",
                   {"cpl.dat", "pnvdo.dat", "pnvtemp.dat", "pnvdom.dat", "tempcont.mcr", "doxy.mcr", "ldom.mcr",
                    "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"}}),
    [](const testing::TestParamInfo<PartialRun>& info) { return std::string(info.param.name); });

}  // namespace
