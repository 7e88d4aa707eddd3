/*
 * Checks how read_plot_definitions() turns the fixed-column lines of "graph.npt" into names,
 * numbers and options for constituents, hydrodynamic quantities and derived quantities. Each test
 * sets up a scratch folder and a model state, writes a generated file, sometimes with altered
 * lines, and then reads it into the shared model tables. The file needs one line per constituent,
 * so its length must agree with constituent_count. Further cases cover a short file, a missing
 * file and the splitting of display names.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/set_up_steps.h"
#include "tests/input/input_test_support.h"
#include "tests/support/setup_file_writer.h"

namespace {

using input_test::ModelShape;
using input_test::ModelStateScope;
using input_test::ScratchFolder;
using setup_files::field8;
using setup_files::GraphFile;
using setup_files::graph_lines;
using setup_files::numbered_graph_file;
using setup_files::write_file_lines;

// One generic constituent: 15 constituents, so the file needs 3 + 15 + 2 + 15 + 2 + 23 lines.
class PlotDefinitions : public testing::Test {
 protected:
  ScratchFolder folder;
  ModelStateScope state{ModelShape{.generic = 1}};
  GraphFile file = numbered_graph_file(15);
};

TEST_F(PlotDefinitions, EveryLineFillsItsEntry) {
  // The fixture builds its file for 15 constituents, so any other count would shift every later
  // section; the test stops here in that case.
  ASSERT_EQ(constituent_count, 15);
  write_file_lines("graph.npt", graph_lines(file));

  read_plot_definitions();

  for (INTEGER jc = 1; jc <= constituent_count; ++jc) {
    SCOPED_TRACE("constituent " + std::to_string(jc));
    // Names come back padded with blanks to the full 43 characters, so the expected text is padded
    // too.
    EXPECT_EQ(constituent_display_name(jc).str(), file.constituents[jc - 1].name + std::string(43 - file.constituents[jc - 1].name.size(), ' '));
    // Quarters and halves are exact in binary, so these values can be compared without a
    // tolerance.
    EXPECT_EQ(constituent_graph_value_1(jc), jc + 0.25f);
    EXPECT_EQ(constituent_graph_value_2(jc), jc + 0.5f);
    EXPECT_EQ(constituent_graph_value_3(jc), jc + 0.75f);
    EXPECT_EQ(constituent_graph_option(jc).str(), "      ON");
  }
  for (INTEGER jh = 1; jh <= hydro_output_count; ++jh) {
    SCOPED_TRACE("hydrodynamic quantity " + std::to_string(jh));
    // One blank fewer from 10 on keeps the expected text at 9 characters: "hydro 1" plus two,
    // "hydro 10" plus one. The trailing blank also proves that no further digit follows.
    EXPECT_EQ(hydro_display_name(jh).view().substr(0, 9), "hydro " + std::to_string(jh) + (jh < 10 ? "  " : " "));
    EXPECT_EQ(hydro_unit_text(jh).str(), "unit     ");  // left-adjusted
    EXPECT_EQ(hydro_graph_value_1(jh), jh + 0.25f);
    EXPECT_EQ(hydro_graph_value_2(jh), jh + 0.5f);
    EXPECT_EQ(hydro_graph_option(jh).str(), "      ON");
  }
  for (INTEGER jd = 1; jd <= derived_quantity_count; ++jd) {
    SCOPED_TRACE("derived quantity " + std::to_string(jd));
    EXPECT_EQ(derived_display_name(jd).view().substr(0, 11), "derived " + std::to_string(jd) + (jd < 10 ? "  " : " "));
    EXPECT_EQ(derived_graph_value_1(jd), jd + 0.25f);
    EXPECT_EQ(derived_graph_value_3(jd), jd + 0.75f);
    EXPECT_EQ(derived_graph_option(jd).str(), "      ON");
  }
  // Unit 40 is the one "graph.npt" is read through, as the error messages below show; it must be
  // free again after the read.
  EXPECT_FALSE(unit_connected(40));
}

TEST_F(PlotDefinitions, FieldsStandInTheirColumns) {
  // A name longer than 43 characters is cut; columns 44 and 45 never belong to it,
  // and on a hydrodynamic line column 45 starts the unit text.
  std::vector<std::string> lines = graph_lines(file);
  // Index 3 is the first constituent line, after three heading lines. The blank first number field
  // must read as 0.0.
  lines[3] = std::string(43, 'N') + "XX" + field8("") + field8("7") + field8("-2.5") + "ON      ";
  // Index 20 is the first hydrodynamic line. The "X" fills column 44 and must vanish, while the
  // nine characters from column 45 on are the unit text, whose two leading blanks are removed.
  lines[3 + 15 + 2] = std::string(43, 'H') + "X" + "  m/s    " + field8("1.5") + field8("") + "      on";
  write_file_lines("graph.npt", lines, "\n");

  read_plot_definitions();

  EXPECT_EQ(constituent_display_name(1).str(), std::string(43, 'N'));
  EXPECT_EQ(constituent_graph_value_1(1), 0.0f);
  EXPECT_EQ(constituent_graph_value_2(1), 7.0f);
  EXPECT_EQ(constituent_graph_value_3(1), -2.5f);
  EXPECT_EQ(constituent_graph_option(1).str(), "ON      ");  // stored as typed
  EXPECT_EQ(hydro_display_name(1).str(), std::string(43, 'H'));
  EXPECT_EQ(hydro_unit_text(1).str(), "m/s      ");
  EXPECT_EQ(hydro_graph_value_1(1), 1.5f);
  EXPECT_EQ(hydro_graph_value_2(1), 0.0f);
  EXPECT_EQ(hydro_graph_option(1).str(), "      on");
}

TEST_F(PlotDefinitions, OneLineShortEndsTheRun) {
  std::vector<std::string> lines = graph_lines(file);
  lines.pop_back();
  write_file_lines("graph.npt", lines);
  // The exit happens in a child process, so the test program itself goes on; the pattern is
  // matched against what the child writes to standard error.
  EXPECT_EXIT(read_plot_definitions(), testing::ExitedWithCode(24),
              "end-of-file during read, unit 40, file .*graph\\.npt");
}

TEST_F(PlotDefinitions, MissingFileEndsTheRun) {
  EXPECT_EXIT(read_plot_definitions(), testing::ExitedWithCode(29),
              "file not found, unit 40, file .*graph\\.npt");
}

// A constituent's display name splits at its first comma and the first caret after
// that comma into a label, a unit text and a unit letter.
struct SplitCase {
  const char* name;
  std::string display_name;
  std::string label;  // 19 characters
  std::string unit;   // 6
  std::string letter; // 4
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

class NameSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(NameSplit, GivesLabelUnitAndLetter) {
  const SplitCase& c = GetParam();
  ScratchFolder folder;
  ModelStateScope state(ModelShape{});
  // The line count follows the default shape's own constituent_count, so the file fits without a
  // fixed number here.
  GraphFile file = numbered_graph_file(constituent_count);
  file.constituents[0].name = c.display_name;
  write_file_lines("graph.npt", graph_lines(file));

  read_plot_definitions();

  EXPECT_EQ(constituent_label(1).str(), c.label);
  EXPECT_EQ(constituent_unit_text(1).str(), c.unit);
  EXPECT_EQ(constituent_unit_letter(1).str(), c.letter);
}

// In "CommaAndCaret" the label ends before the comma, the unit is what lies between comma and
// caret, with its leading blank kept, and the letter is what follows the caret. Without a caret
// after the comma the unit stays blank as well, so "Age, days" loses "days". Longer pieces are
// cut: " mgrams" to 6 characters, "litre" to 4.
INSTANTIATE_TEST_SUITE_P(
    DisplayNames, NameSplit,
    testing::Values(
        SplitCase{"CommaAndCaret", "Dissolved oxygen, g/m^3", "Dissolved oxygen   ", " g/m  ", "3   "},
        SplitCase{"NoComma", "Tracer", "Tracer             ", "      ", "    "},
        SplitCase{"CommaWithoutCaret", "Age, days", "Age                ", "      ", "    "},
        SplitCase{"CaretBeforeTheCommaIsNotUsed", "A^b, c^d", "A^b                ", " c    ", "d   "},
        SplitCase{"PiecesCutToTheirLengths", "Label longer than nineteen, mgrams^litre", "Label longer than n",
                  " mgram", "litr"},
        SplitCase{"EmptyPieces", ",^", "                   ", "      ", "    "}),
    [](const testing::TestParamInfo<SplitCase>& info) { return std::string(info.param.name); });

}  // namespace
