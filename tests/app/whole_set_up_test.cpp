// The whole set-up as a process, on cold starts of cases of several shapes with
// the contour output of waterbody 1 off: the run ends after the set-up with
// exit status 0, nothing on the console, the two logs created and no plot file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/app/run_program.h"
#include "tests/support/case_writer.h"
#include "tests/support/setup_file_writer.h"

namespace {

namespace fs = std::filesystem;

struct SetUpCase {
  const char* name;
  std::function<CaseDescription()> make;
};

void PrintTo(const SetUpCase& c, std::ostream* os) { *os << c.name; }

class WholeSetUp : public ProgramFolderTest, public testing::WithParamInterface<SetUpCase> {
 protected:
};

CaseDescription without_contour(CaseDescription c) {
  for (CaseWaterbody& w : c.waterbodies) w.contour_on = false;
  return c;
}

TEST_P(WholeSetUp, RunsEveryStepAndStopsWithoutPlotFiles) {
  const CaseDescription c = GetParam().make();
  write_control_file((work_ / "vn_con.npt").string(), c);
  setup_files::write_case_side_files(c, work_);

  const ProgramRun result = run();

  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, "");
  EXPECT_TRUE(fs::exists(work_ / "vn.err"));
  EXPECT_TRUE(fs::exists(work_ / "vn.wrn"));
  for (const char* plot_file : {"cpl.dat", "pnvdo.dat", "pnvtemp.dat", "pnvdom.dat", "doxy.mcr"})
    EXPECT_FALSE(fs::exists(work_ / plot_file)) << plot_file;
}

INSTANTIATE_TEST_SUITE_P(
    ColdStarts, WholeSetUp,
    testing::Values(SetUpCase{"reservoir", [] { return without_contour(reservoir_case()); }},
                    SetUpCase{"two_waterbodies_every_count", [] { return without_contour(full_case(2)); }},
                    SetUpCase{"three_waterbodies_every_count", [] { return without_contour(full_case(3)); }}),
    [](const testing::TestParamInfo<SetUpCase>& info) { return std::string(info.param.name); });

}  // namespace
