// Whole post-processing runs over small contour files, compared byte for byte
// with files worked out by hand.
#include <string>
#include <vector>

#include "tests/postproc/postproc_fixture.h"

namespace postproc_test {
namespace {

using test_support::ContourCase;
using test_support::ContourRecord;
using test_support::read_text_file;
using test_support::write_text_file;

std::string crlf_lines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// One branch, segments 2 to 4 of 5, layers 1 to 5 (layers 2 to 4 are written),
// all 14 constituents active with their output on, so that ldom is constituent
// 10 and doxy constituent 14. Bottom layers 4, 3 and 2; segment 2 lies upstream
// of the first active segment in both records.
ContourCase small_case() {
  build_model({5, 5, 1, 0, 0});
  std::vector<int> all;
  for (int jc = 1; jc <= 14; ++jc) all.push_back(jc);
  set_constituents(all, all);
  surface_depth(2) = 0.75f;  // as the set-up left it; no record writes it

  ContourCase c = case_for_model({{2, 4}}, {4, 4, 3, 2, 4});
  ContourRecord first;
  first.day = 3.2f;
  first.month = "  January";
  first.day_of_month = 3;
  first.year = 1997;
  first.surface_layer = 2;
  first.first_active = {3};
  first.surface_depth = {0.0f, 0.0f, 0.25f, 0.5f, 0.0f};
  ContourRecord second;
  second.day = 120.75f;
  second.month = "    April";
  second.day_of_month = 30;
  second.year = 2003;
  second.surface_layer = 3;
  second.first_active = {3};
  second.surface_depth = {0.0f, 0.0f, 0.5f, 1.0f, 0.0f};
  c.records = {first, second};
  c.temperature = [](int k, int i, const ContourRecord& r) {
    if (r.day < 100.0f) return k == 2 && i == 3 ? 20.5f : k == 3 && i == 3 ? 17.25f : 21.0f;
    return 16.0f;
  };
  c.concentration = [](int jc, int k, int i, const ContourRecord&) {
    return float(jc) + 0.1f * float(k) + 0.01f * float(i);
  };
  return c;
}

TEST_F(PostprocTest, SmallRunWritesHandWorkedFiles) {
  test_support::write_contour_file(contour_name, small_case());
  write_text_file("pnv95.dat", "60.0 10.0 1 2 3 4 8.0\r\n");

  EXPECT_EQ(run_post_processing(), 2);

  EXPECT_EQ(read_text_file("cpl.dat"),
            crlf_lines({
                " TITLE =\"Reservoir\"",
                "VARIABLES = X, Z, temp, ldom, doxy",
                "ZONE T=\"constituents AT TIME   3.200\", I=  3, J=  3, F=POINT",
                // segment 2, upstream of the first active segment: zeroed, not read
                "   100.0  106.62   0.00       0.00       0.00    ",
                "   100.0  105.00   0.00       0.00       0.00    ",
                "   100.0  103.00   0.00       0.00       0.00    ",
                // segment 3, bottom layer 3
                "   350.0  106.88   20.5       10.2       14.2    ",
                "   350.0  105.00   17.2       10.3       14.3    ",
                "   350.0  103.00  -99.0      -99.0      -99.0    ",
                // segment 4, bottom layer 2 = surface layer
                "   700.0  106.75   21.0       10.2       14.2    ",
                "   700.0  105.00  -99.0      -99.0      -99.0    ",
                "   700.0  103.00  -99.0      -99.0      -99.0    ",
                "ZONE T=\"constituents AT TIME 120.750\", I=  3, J=  3, F=POINT",
                "   100.0  107.00  -99.0      -99.0      -99.0    ",
                "   100.0  104.62   0.00       0.00       0.00    ",
                "   100.0  103.00   0.00       0.00       0.00    ",
                "   350.0  107.00  -99.0      -99.0      -99.0    ",
                "   350.0  104.75   16.0       10.3       14.3    ",
                "   350.0  103.00  -99.0      -99.0      -99.0    ",
                // segment 4: bottom layer above the surface layer, nothing read
                "   700.0  107.00  -99.0      -99.0      -99.0    ",
                "   700.0  104.50  -99.0      -99.0      -99.0    ",
                "   700.0  103.00  -99.0      -99.0      -99.0    ",
                "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \" 4:48   1/ 3/97\"",
                "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"Julian Day   3.20\"",
                "TEXT X=0.2, y=0.15, ZN=  2, C=BLACK,T= \"18:00   4/30/ 3\"",
                "TEXT X=0.2, y=0.20, ZN=  2, C=BLACK,T= \"Julian Day 120.75\"",
            }));

  // Segment 32 lies outside this grid: the series is made of empty cells.
  EXPECT_EQ(read_text_file("pnvdo.dat"),
            crlf_lines({
                " TITLE =\"PNV Dissolved Oxygen\"",
                " VARIABLES = day, do",
                "ZONE T=\"Model\", I=  2, F=POINT",
                "    3.20  -99.00",
                "  120.75  -99.00",
                "ZONE T=\"Data\", I=   1, F=POINT",
                "   60.0000    8.00",
                "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME= 107.00\"",
                "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \"RMS= 107.00\"",
                "TEXT X=0.2, y=0.25, ZN=  1, C=BLACK,T= \"Run Statistics\"",
            }));
  EXPECT_EQ(read_text_file("pnvtemp.dat"),
            crlf_lines({
                " TITLE =\"PNV Temperature\"",
                " VARIABLES = day, temp",
                "ZONE T=\"Model\", I=  2, F=POINT",
                "    3.20  -99.00",
                "  120.75  -99.00",
                "ZONE T=\"Data\", I=   1, F=POINT",
                "   60.0000   10.00",
                "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME= 109.00\"",
                "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \"RMS= 109.00\"",
                "TEXT X=0.2, y=0.25, ZN=  1, C=BLACK,T= \"Run Statistics\"",
            }));
  EXPECT_EQ(read_text_file("pnvdom.dat"), crlf_lines({
                                               " TITLE =\"PNV DOM\"",
                                               " VARIABLES = day, dom",
                                               "ZONE T=\"Model\", I=  2, F=POINT",
                                               "    3.20  -99.00",
                                               "  120.75  -99.00",
                                           }));
}

// LF line ends, CR LF line ends and a last line holding 0x1A read the same.
TEST_F(PostprocTest, LineEndsAndEndOfFileMarkReadAlike) {
  const std::vector<std::string> endings = {"\n", "\r\n"};
  std::string reference;
  for (const std::string& ending : endings)
    for (bool end_mark : {false, true}) {
      SCOPED_TRACE(testing::Message() << (ending == "\n" ? "LF" : "CR LF") << (end_mark ? " with 0x1A" : ""));
      reset_run_tables();
      ContourCase c = small_case();
      c.line_end = ending;
      std::string text = test_support::contour_file_text(c);
      if (end_mark) text += "\x1A" + ending;
      write_text_file(contour_name, text);
      write_text_file("pnv95.dat", "60.0 10.0 1 2 3 4 8.0" + ending);
      EXPECT_EQ(run_post_processing(), 2);
      const std::string plot = read_text_file("cpl.dat");
      if (reference.empty()) reference = plot;
      EXPECT_EQ(plot, reference);
    }
  EXPECT_FALSE(reference.empty());
}

// A header without records: no zone, "cpl.dat" untouched, the comparison files
// hold their empty zones only and the animations end at zone 0.
TEST_F(PostprocTest, RunWithoutRecords) {
  ContourCase c = small_case();
  c.records.clear();
  test_support::write_contour_file(contour_name, c);
  write_text_file("cpl.dat", "an earlier run\r\n");

  EXPECT_EQ(run_post_processing(), 0);

  EXPECT_EQ(read_text_file("cpl.dat"), "an earlier run\r\n");
  const std::string empty_comparison = crlf_lines({
      "ZONE T=\"Model\", I=  0, F=POINT",
      "ZONE T=\"Data\", I=   0, F=POINT",
      "TEXT X=0.2, y=0.20, ZN=  1, C=BLACK,T= \"AME=  NaN  \"",
      "TEXT X=0.2, y=0.15, ZN=  1, C=BLACK,T= \"RMS=  NaN  \"",
      "TEXT X=0.2, y=0.25, ZN=  1, C=BLACK,T= \"Run Statistics\"",
  });
  EXPECT_EQ(read_text_file("pnvdo.dat"), empty_comparison);
  EXPECT_EQ(read_text_file("pnvtemp.dat"), empty_comparison);
  EXPECT_EQ(read_text_file("pnvdom.dat"), crlf_lines({"ZONE T=\"Model\", I=  0, F=POINT"}));
  EXPECT_EQ(file_lines("doxy.mcr").at(8), "  end=  0");
}

// The end of the file inside a record ends the run with failure 24 on the
// contour unit; "cpl.dat" keeps its complete zones and no macro file is written.
TEST_F(PostprocTest, EndOfFileInsideRecord) {
  const std::string text = test_support::contour_file_text(small_case());
  // Cut the file right after the time line of record 2.
  const std::size_t second_time_line = text.find("    120.7500");
  ASSERT_NE(second_time_line, std::string::npos);
  write_text_file(contour_name, text.substr(0, text.find("\r\n", second_time_line) + 2));
  write_text_file("pnv95.dat", "");

  EXPECT_EXIT(run_post_processing(), testing::ExitedWithCode(24), "end-of-file during read, unit 46, file .*contour.opt");

  const std::vector<std::string> plot = file_lines("cpl.dat");
  ASSERT_EQ(plot.size(), 2u + 1u + 9u);
  EXPECT_EQ(plot.back(), "   700.0  103.00  -99.0      -99.0      -99.0    ");
  EXPECT_EQ(file_lines("pnvdo.dat").size(), 2u);
  for (const char* macro : {"tempcont.mcr", "doxy.mcr", "ldom.mcr", "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"})
    EXPECT_FALSE(std::filesystem::exists(macro)) << macro;
}

// Outputs of an earlier, longer run hold only this run's lines afterwards; the
// logs whose units the comparison files take keep their contents.
TEST_F(PostprocTest, EarlierOutputsAreCutAndLogsKept) {
  const std::string long_text(5000, 'x');
  for (const char* name : {"cpl.dat", "pnvdo.dat", "pnvtemp.dat", "pnvdom.dat", "tempcont.mcr", "doxy.mcr",
                           "ldom.mcr", "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"})
    write_text_file(name, long_text);
  write_text_file("vn.err", "error log\r\n");
  write_text_file("vn.wrn", "warning log\r\n");
  connect_unit(33, "vn.err", "UNKNOWN");
  connect_unit(32, "vn.wrn", "UNKNOWN");
  test_support::write_contour_file(contour_name, small_case());
  write_text_file("pnv95.dat", "60.0 10.0 1 2 3 4 8.0\r\n");

  run_post_processing();

  EXPECT_EQ(file_lines("cpl.dat").size(), 2u + 2u * 10u + 4u);
  EXPECT_EQ(file_lines("pnvdo.dat").size(), 10u);
  EXPECT_EQ(file_lines("pnvtemp.dat").size(), 10u);
  EXPECT_EQ(file_lines("pnvdom.dat").size(), 5u);
  for (const char* macro : {"tempcont.mcr", "doxy.mcr", "ldom.mcr", "docomp.mcr", "tempcomp.mcr", "domcomp.mcr"})
    EXPECT_EQ(file_lines(macro).size(), 13u) << macro;
  EXPECT_EQ(read_text_file("vn.err"), "error log\r\n");
  EXPECT_EQ(read_text_file("vn.wrn"), "warning log\r\n");
}

// A missing "pnv95.dat" ends the run on the first record, before "cpl.dat" exists.
TEST_F(PostprocTest, MissingObservedDataStopsBeforePlotFile) {
  test_support::write_contour_file(contour_name, small_case());
  EXPECT_EXIT(run_post_processing(), testing::ExitedWithCode(29), "file not found, unit 25, file .*pnv95.dat");
  EXPECT_FALSE(std::filesystem::exists("cpl.dat"));
}

}  // namespace
}  // namespace postproc_test
