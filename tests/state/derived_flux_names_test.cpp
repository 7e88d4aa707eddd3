// The derived-flux names, exactly as the model writes them.
#include <gtest/gtest.h>

#include <string>

#include "app/set_up_steps.h"
#include "state/model_state.h"
#include "tests/support/fresh_model_state.h"

namespace {

// The 73 names, each to be padded with blanks to 45 characters.
const char* const flux_names[73] = {
    "TISS settling in - source, kg/day",
    "TISS settling out - sink, kg/day",
    "PO4 algal respiration - source, kg/day",
    "PO4 algal growth - sink, kg/day",
    "PO4 algal net- source/sink, kg/day",
    "PO4 epiphyton respiration - source, kg/day",
    "PO4 epiphyton growth - sink, kg/day",
    "PO4 epiphyton net- source/sink, kg/day",
    "PO4 POM decay - source, kg/day",
    "PO4 DOM decay - source, kg/day",
    "PO4 OM decay - source, kg/day",
    "PO4 sediment decay - source, kg/day",
    "PO4 SOD release - source, kg/day",
    "PO4 net settling  - source/sink, kg/day",
    "NH4 nitrification - sink, kg/day",
    "NH4 algal respiration - source, kg/day",
    "NH4 algal growth - sink, kg/day",
    "NH4 algal net - source/sink, kg/day",
    "NH4 epiphyton respiration - source, kg/day",
    "NH4 epiphyton growth - sink, kg/day",
    "NH4 epiphyton net - source/sink, kg/day",
    "NH4 POM decay - source, kg/day",
    "NH4 DOM decay  - source, kg/day",
    "NH4 OM decay - source, kg/day",
    "NH4 sediment decay - source, kg/day",
    "NH4 SOD release - source, kg/day",
    "NO3 denitrification - sink, kg/day",
    "NO3 algal growth - sink, kg/day",
    "NO3 epiphyton growth - sink, kg/day",
    "NO3 sediment uptake - sink, kg/day",
    "DSi algal growth - sink, kg/day",
    "DSi epiphyton growth - sink, kg/day",
    "DSi PBSi decay - source, kg/day",
    "DSi sediment decay - source, kg/day",
    "DSi SOD release  - source, kg/day",
    "DSi net settling - source/sink, kg/day",
    "PBSi algal mortality  - source, kg/day",
    "PBSi net settling - source/sink, kg/day",
    "PBSi decay - sink, kg/day",
    "Fe net settling - source/sink, kg/day",
    "Fe sediment release - source, kg/day",
    "LDOM decay - sink, kg/day",
    "LDOM decay to RDOM - sink, kg/day",
    "RDOM decay - sink, kg/day",
    "LDOM algal mortality - source, kg/day",
    "LDOM epiphyton mortality - source, kg/day",
    "LPOM decay - sink, kg/day",
    "LPOM decay to RPOM - sink, kg/day",
    "RPOM decay - sink, kg/day",
    "LPOM algal production - source, kg/day",
    "LPOM epiphyton production - source, kg/day",
    "LPOM net settling - source/sink, kg/day",
    "RPOM net settling - source/sink, kg/day",
    "CBOD decay - sink, kg/day",
    "DO algal production  - source, kg/day",
    "DO algal respiration - sink, kg/day",
    "DO epiphyton production  - source, kg/day",
    "DO epiphyton respiration - sink, kg/day",
    "DO POM decay - sink, kg/day",
    "DO DOM decay - sink, kg/day",
    "DO OM decay - sink, kg/day",
    "DO nitrification - sink, kg/day",
    "DO CBOD uptake - sink, kg/day",
    "DO rearation - source, kg/day",
    "DO sediment uptake - sink, kg/day",
    "DO SOD uptake - sink, kg/day",
    "TIC algal uptake - sink, kg/day",
    "TIC epiphyton uptake - sink, kg/day",
    "Sediment decay - sink, kg/day",
    "Sediment algal settling - sink, kg/day",
    "Sediment LPOM settling - source,kg/day",
    "Sediment net settling - source/sink, kg/day",
    "SOD decay - sink, kg/day",
};

// The stored names are compared with the table above character by character, trailing blanks
// included, so a change of one blank or letter in either place makes the test fail.
TEST(DerivedFluxNames, EveryNameExactlyAndBlankPaddedTo45) {
  // The state is built before the names are stored, and each test in this file does both itself,
  // so neither depends on the other having run first.
  build_fresh_model_state(ModelDimensions{});
  store_derived_flux_names();
  // A wrong size ends the test here, before the loop indexes the array up to 73.
  ASSERT_EQ(derived_flux_name.size(), 73);
  for (int f = 1; f <= 73; ++f) {
    // Fluxes count from 1 and the table from 0, so flux 1 is compared with entry 0 and flux 73
    // with entry 72.
    std::string want = flux_names[f - 1];
    // The resize that follows would silently cut a longer name to 45 characters, and the
    // comparison would then be made with a shortened text. This check stops the test before that
    // can happen.
    ASSERT_LE(want.size(), 45u);
    want.resize(45, ' ');
    EXPECT_EQ(derived_flux_name(f).view(), want) << "flux " << f;
  }
}

TEST(DerivedFluxNames, IrregularBlanksAreKept) {
  build_fresh_model_state(ModelDimensions{});
  store_derived_flux_names();
  // These six names have two blanks before the dash, as in "PO4 net settling  - source/sink".
  // Collapsing repeated blanks would change the stored text and break this check.
  for (int f : {14, 23, 35, 37, 55, 57})
    EXPECT_NE(derived_flux_name(f).view().find("  - "), std::string::npos) << "flux " << f;
  // Here the dash follows "net" directly, whereas fluxes 18 and 21 have a blank in between ("net -
  // "), so the names cannot be produced from one common pattern.
  for (int f : {5, 8}) EXPECT_NE(derived_flux_name(f).view().find("net- "), std::string::npos) << "flux " << f;
  // Flux 71 is the entry with no blank after the comma.
  EXPECT_NE(derived_flux_name(71).view().find("source,kg/day"), std::string::npos);
  // The text has 29 characters, so 16 blanks fill it up to 45. Its spelling is part of the
  // expected text and must match letter for letter.
  EXPECT_EQ(derived_flux_name(64).view(), "DO rearation - source, kg/day" + std::string(16, ' '));
}

}  // namespace
