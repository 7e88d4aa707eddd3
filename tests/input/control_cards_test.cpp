// The control-file cards C06 to C179 read against files from the case writer:
// every field lands in its model value, lines are taken as the card format
// says, and bad files end the run with the right report.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "input/control_cards.h"
#include "state/allocation.h"
#include "state/model_state.h"
#include "tests/support/case_writer.h"
#include "textio/unit_table.h"

namespace {

using testing::ExitedWithCode;

// A fresh folder that is the current folder while the test runs.
class CaseFolder {
 public:
  // Makes the folder and enters it, so that the relative name "vn_con.npt" used by the tests means
  // a file of this test alone.
  CaseFolder() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "cards-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X in the string's own buffer, so from here on
    // `pattern` is the real folder name.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    // Taken from the current folder and not from `pattern`, since the system gives it back with
    // symbolic links resolved. EveryField compares the path with control_file_path as text, and a
    // linked temporary folder would make the two differ.
    path_ = std::filesystem::current_path().string();
  }
  // Works in the reverse order of use: units are disconnected while their files still exist, and
  // the previous folder is current again before the scratch folder is removed. The error_code
  // overloads keep a failed clean-up from throwing out of a destructor.
  ~CaseFolder() {
    // Leave no connection and no model state behind for the next test.
    disconnect_all_units();
    discard_model_state();
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the same folder a second time and discard the model state while the first
  // object is still in use.
  CaseFolder(const CaseFolder&) = delete;
  CaseFolder& operator=(const CaseFolder&) = delete;

  std::string control_file() const { return path_ + "/vn_con.npt"; }

 private:
  std::filesystem::path previous_;
  std::string path_;
};

// The set-up up to and including the control cards, from "vn_con.npt" in the
// current folder.
void read_case() {
  // Dropping the old state first lets one test call this more than once, as FieldRule does. The
  // order of the rest is fixed: the dimension cards give the sizes, the allocation makes the
  // tables, and the control cards are then stored in them.
  discard_model_state();
  read_dimension_cards();
  allocate_model_state();
  read_control_cards();
}

// Escapes the characters that have a meaning in a regular expression, because EXPECT_EXIT takes
// its expected text as one. "vn_con.npt" becomes "vn_con\.npt", so its point matches only a point.
std::string quoted(const std::string& text) {
  std::string q;
  for (char c : text) {
    if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) q += '\\';
    q += c;
  }
  return q;
}

// The report line naming the control file, and below it the detail line when given.
std::string control_report(const CaseFolder& folder, const std::string& message, const std::string& detail = {}) {
  // Message, unit and path are joined first and escaped together, so a folder name with special
  // characters still matches literally.
  std::string r = quoted(message + ", unit 10, file " + folder.control_file());
  // The joining pattern stays unescaped on purpose. Its explicit newline alternative lets any
  // number of lines stand between the report line and the detail.
  if (!detail.empty()) r += "(.|\n)*" + quoted(detail);
  return r;
}

// ---------------------------------------------------------------- every field

struct WholeCase {
  // Becomes the last part of the test's name, so it has to be unique in its suite and made of
  // letters, digits and underscores.
  const char* name;
  // A function and not a finished case, so that the case is built when its test runs and not while
  // the suite is being registered.
  std::function<CaseDescription()> make;
};

CaseDescription minimal_case() { return CaseDescription{}; }

// No waterbody, no branch, no segment: every per-entity card takes its one
// ignored line, every per-entity list card only its opening lines.
CaseDescription case_without_entities() {
  // The counts are all set before lay_out_grid, so that the grid is laid out for the new counts
  // and not for the defaults.
  CaseDescription c;
  c.waterbody_count = 0;
  c.branch_count = 0;
  c.segment_count = 0;
  c.layer_count = 0;
  c.output_date_max = 0;
  lay_out_grid(c);
  return c;
}

// Groups, tributaries and branches but no waterbody: every per-waterbody list of
// a group or constituent takes its one ignored line.
CaseDescription case_without_waterbodies() {
  CaseDescription c = full_case(2);
  c.waterbody_count = 0;
  lay_out_grid(c);
  return c;
}

// Negative counts: stored as read, lines taken as for 0.
CaseDescription case_with_negative_counts() {
  // No grid count changes here, so the layout made by full_case stays valid and lay_out_grid is
  // not called again.
  CaseDescription c = full_case(2);
  c.time_step_count = -3;
  c.tributary_count = -1;
  c.branches[1].structure_count = -2;
  c.waterbodies[0].date_count[0] = -1;
  c.waterbodies[1].group1_segment_count = -4;
  // Output groups are numbered from 1 while the array starts at 0, hence the subtraction.
  c.waterbodies[0].date_count[contour_output_group - 1] = -7;
  c.card85_date_count = -1;
  c.card85_item_count = -5;
  c.card90_item_count = -1;
  c.restart_date_count = -9;
  return c;
}

// Lists that fill their last line exactly (9 and 18 values) and cards with nine
// entities: a line too many or too few after a full line shifts every later card.
CaseDescription case_with_full_lines() {
  CaseDescription c = full_case(9);
  c.segment_count = 153;  // 17 full lines of segment rates
  // Has to be at least 18, the largest date count given below, or the run would end with a count
  // above its table, as CountAboveTable shows.
  c.output_date_max = 18;
  c.time_step_count = 9;
  c.tributary_count = 9;
  c.withdrawal_count = 9;
  c.interior_barrier_count = 18;
  c.algal_group_count = 9;
  c.suspended_solids_count = 9;
  // Equals the larger of the two structure counts given to the branches below. A smaller value
  // would stop the run at card C24.
  c.branch_structure_max = 18;
  lay_out_grid(c);
  // Odd branches get one full line of structures and even ones two, so the lists of neighbouring
  // branches differ in length and a reader using the wrong branch's count loses its place.
  for (int jb = 1; jb <= c.branch_count; ++jb) c.branches[std::size_t(jb - 1)].structure_count = jb % 2 == 1 ? 9 : 18;
  for (int jw = 1; jw <= c.waterbody_count; ++jw) {
    CaseWaterbody& r = c.waterbodies[std::size_t(jw - 1)];
    // Alternates over groups and waterbodies alike: waterbody 1 has 18 dates in its first group
    // and 9 in its second, waterbody 2 the other way round. Mixing up the two indices therefore
    // shows.
    for (int g = 0; g < output_group_count; ++g) r.date_count[g] = (g + jw) % 2 == 0 ? 9 : 18;
    r.group1_segment_count = 9;
    r.group3_item_count = 18;
    r.group4_item_count = 9;
  }
  c.card85_date_count = 9;
  c.card85_item_count = 18;
  c.card90_date_count = 18;
  c.card90_item_count = 9;
  c.restart_date_count = 9;
  return c;
}

class EveryField : public testing::TestWithParam<WholeCase> {};

TEST_P(EveryField, LandsInItsModelValue) {
  CaseFolder folder;
  // The writer returns, next to the lines, a record of the fields it wrote. mismatched_fields
  // later holds the model state against that record, so the test needs no list of expected values
  // of its own.
  const ControlFile written = write_control_file("vn_con.npt", GetParam().make());
  // Guards against an empty pass: with no recorded fields there would be no mismatch either, and
  // the test would succeed without checking anything.
  ASSERT_GT(written.fields.size(), 100u);
  read_case();
  const std::vector<std::string> wrong = mismatched_fields(written);
  std::string listed;
  // One line taken wrongly can shift every later field, so the list stops at 40 names while the
  // message still gives the full number.
  for (std::size_t k = 0; k < wrong.size() && k < 40; ++k) listed += wrong[k] + "\n";
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " fields read wrong, the first of them:\n" << listed;
  EXPECT_FALSE(unit_connected(10)) << "the control file stays connected";
  EXPECT_EQ(control_file_path, folder.control_file());
}

// The cases vary the counts and also the form of the file: noise without commas and bare LF line
// ends must lead to the same stored values. The last argument turns each case's name into the
// test's name.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryField,
    testing::Values(WholeCase{"minimal", minimal_case}, WholeCase{"every_count_above_zero", [] { return full_case(2); }},
                    WholeCase{"ten_waterbodies", [] { return full_case(10); }},
                    WholeCase{"no_entities", case_without_entities},
                    WholeCase{"no_waterbodies", case_without_waterbodies},
                    WholeCase{"negative_counts", case_with_negative_counts},
                    WholeCase{"full_lines", case_with_full_lines},
                    WholeCase{"example_reservoir", reservoir_case},
                    WholeCase{"no_commas",
                              [] {
                                CaseDescription c = full_case(2);
                                c.commas_in_noise = false;
                                return c;
                              }},
                    WholeCase{"lf_line_ends",
                              [] {
                                CaseDescription c = full_case(2);
                                c.crlf_line_ends = false;
                                return c;
                              }}),
    [](const testing::TestParamInfo<WholeCase>& info) { return std::string(info.param.name); });

// ------------------------------------------------------ lines taken per card

struct CardLines {
  const char* name;
  std::function<CaseDescription()> make;
  // The card as "C" and its number. The test reads the number from the second character on, so the
  // letter has to be there.
  const char* card;
  // Lines of the whole card, its two opening lines included. A list card without entries gives 2,
  // a card that still takes its one ignored line gives 3.
  int lines;
};

class LinesTaken : public testing::TestWithParam<CardLines> {};

// The writer lays out each card as the card format says, and the reader takes
// the same lines: every field from the card on lands where the writer put it,
// so the card after it starts on the line the count gives.
TEST_P(LinesTaken, ByTheCardFormat) {
  const CardLines& p = GetParam();
  CaseFolder folder;
  const ControlFile f = write_control_file("vn_con.npt", p.make());
  // Skips the letter "C" and reads the digits, so "C08" gives 8.
  const int card = std::atoi(p.card + 1);
  char next[16];
  // The width 2 is a minimum: card 8 leads to "C09", and card 99 to "C100".
  std::snprintf(next, sizeof next, "C%02d", card + 1);
  // The line numbers in card_line start at 1. The last card has no successor, so its end is taken
  // as one past the last line of the file.
  const int end = card == 179 ? int(f.lines.size()) + 1 : f.card_line.at(next);
  // This checks the case writer alone. The reader is checked below by comparing the fields, which
  // only means something once the writer's line count is known to be right.
  EXPECT_EQ(end - f.card_line.at(p.card), p.lines);

  read_case();
  int fields_after = 0;
  // Counts the fields written after the card. If there were none, a reader that took too many or
  // too few lines would go unnoticed.
  for (const WrittenField& w : f.fields) fields_after += w.line >= end ? 1 : 0;
  if (card != 179) {
    EXPECT_GT(fields_after, 0) << "no field after the card tells where the reader stands";
  }
  const std::vector<std::string> wrong = mismatched_fields(f);
  EXPECT_TRUE(wrong.empty()) << wrong.size() << " fields read wrong, the first: " << (wrong.empty() ? "" : wrong[0]);
}

// Ten values need two lines, nine on the first and one on the second. The maximum is raised along
// with the count because it sets the size of the table.
CaseDescription with_ten_structures() {
  CaseDescription c;
  c.branch_structure_max = 10;
  c.branches[0].structure_count = 10;
  return c;
}
CaseDescription with_twelve_time_steps() {
  CaseDescription c;
  c.output_date_max = 12;
  c.time_step_count = 12;
  return c;
}
// Gives every waterbody one branch and every branch room for four segments, two of them being the
// boundary cells that GridCheck requires at its ends.
CaseDescription with_ten_waterbodies() {
  CaseDescription c;
  c.waterbody_count = 10;
  c.branch_count = 10;
  c.segment_count = 40;
  lay_out_grid(c);
  return c;
}

// The numbers follow from two opening lines and nine values to a line. Twelve time steps take 2 +
// 2 = 4 lines. C60 takes 2 + 15 = 17 lines for one waterbody and 2 + 15 * 2 = 32 for ten, since
// each of its 15 rows then runs on to a second line. C99 goes the same way with 23 rows: 25 and
// 48.
INSTANTIATE_TEST_SUITE_P(
    Cards, LinesTaken,
    testing::Values(CardLines{"time_steps_none", minimal_case, "C08", 3},
                    CardLines{"time_steps_twelve", with_twelve_time_steps, "C08", 4},
                    CardLines{"structures_none", minimal_case, "C24", 3},
                    CardLines{"structures_ten", with_ten_structures, "C29", 4},
                    CardLines{"connections_none", minimal_case, "C37", 3},
                    CardLines{"hydro_options_one_waterbody", minimal_case, "C60", 17},
                    CardLines{"hydro_options_ten_waterbodies", with_ten_waterbodies, "C60", 32},
                    CardLines{"derived_one_waterbody", minimal_case, "C99", 25},
                    CardLines{"derived_ten_waterbodies", with_ten_waterbodies, "C99", 48},
                    CardLines{"tributary_options_none", minimal_case, "C104", 16},
                    CardLines{"epiphyton_switches_none", minimal_case, "C114", 2},
                    CardLines{"epiphyton_rates_none", minimal_case, "C117", 3},
                    CardLines{"card58", minimal_case, "C58", 3},
                    CardLines{"file_names_none", minimal_case, "C157", 3},
                    CardLines{"last_card", minimal_case, "C179", 3}),
    [](const testing::TestParamInfo<CardLines>& info) { return std::string(info.param.name); });

// ------------------------------------------------------- field reading rules

struct TypedField {
  const char* name;
  // Card, row and field within the row, each counted from 1: "C12:2:7" is the seventh field of the
  // second branch on card C12.
  const char* key;    // field_text key of the case writer
  // Numbers, switches and keywords are typed eight characters wide with their blanks, because the
  // position inside the field is part of what is tested.
  const char* typed;  // the field as typed
  // Called after the case has been read, so it sees the new model state and not the one present
  // when the suite was registered.
  std::function<std::string()> stored;
  std::string expected;
};

// Nine significant digits are enough to tell any two floats apart, so comparing the texts is as
// strict as comparing the values, and a failure shows readable numbers.
std::string real_shown(REAL v) {
  char b[40];
  std::snprintf(b, sizeof b, "%.9g", double(v));
  return b;
}

// How a REAL typed with these digits is shown (the nearest float, formatted).
std::string as_real(const char* digits) { return real_shown(std::strtof(digits, nullptr)); }

class FieldRule : public testing::TestWithParam<TypedField> {};

// Once as written, and once with no comma in any line but the typed field's
// own: the reader takes a comma-free record along a path of its own.
TEST_P(FieldRule, ReadsAsTheCardFormatSays) {
  const TypedField& p = GetParam();
  for (const bool commas : {true, false}) {
    SCOPED_TRACE(commas ? "commas in the other columns" : "no comma outside the typed field");
    // Declared inside the loop, so the second pass starts with a new folder and with the model
    // state of the first pass discarded.
    CaseFolder folder;
    CaseDescription c = full_case(2);
    c.field_text[p.key] = p.typed;
    c.commas_in_noise = commas;
    const ControlFile written = write_control_file("vn_con.npt", c);
    int lines_with_commas = 0;
    for (const std::string& l : written.lines) lines_with_commas += l.find(',') != std::string::npos ? 1 : 0;
    if (!commas) {
      // Makes sure the second pass really tests the comma-free path. One line with a comma is
      // allowed, and only when the typed text itself has one, as "1,2,3   " does.
      EXPECT_EQ(lines_with_commas, std::string(p.typed).find(',') != std::string::npos ? 1 : 0);
    }
    read_case();
    EXPECT_EQ(p.stored(), p.expected);
    // The case writer follows the same rule for the typed text.
    EXPECT_TRUE(mismatched_fields(written).empty());
  }
}

// Without a typed point the last digits count as decimals, three for the slope and two on card
// C142: "5" is 0.005 and "-5" is -0.05. An exponent applies after that, so "5E+1" gives 0.05. A
// typed point overrides the rule. Blanks in a number are skipped wherever they stand, so " 1 2. 5
// " is 12.5, and an all-blank field is 0. Text fields keep their blanks and commas, and a file
// name of 9 characters is padded with 63 blanks to 72.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldRule,
    testing::Values(
        TypedField{"slope_implied_decimals", "C12:1:8", "       5", [] { return real_shown(branch_slope(1)); }, as_real("0.005")},
        TypedField{"slope_digit_at_the_left", "C12:1:8", "5       ", [] { return real_shown(branch_slope(1)); }, as_real("0.005")},
        TypedField{"slope_implied_decimals_with_exponent", "C12:1:8", "    5E+1", [] { return real_shown(branch_slope(1)); }, as_real("0.05")},
        TypedField{"c142_last_field_implied", "C142:1:6", "      -5", [] { return real_shown(c142_parameter_6(1)); }, as_real("-0.05")},
        TypedField{"slope_typed_point", "C12:1:8", "   0.005", [] { return real_shown(branch_slope(1)); }, as_real("0.005")},
        TypedField{"slope_whole_with_point", "C12:1:8", "   5.000", [] { return real_shown(branch_slope(1)); }, as_real("5")},
        TypedField{"c142_implied_decimals", "C142:2:3", "     125", [] { return real_shown(c142_parameter_3(2)); },
                   as_real("1.25")},
        TypedField{"c142_typed_point", "C142:2:3", "   125.0", [] { return real_shown(c142_parameter_3(2)); }, as_real("125")},
        TypedField{"f80_blank_is_zero", "C13:1:1", "        ", [] { return real_shown(c13_value_1(1)); }, as_real("0")},
        TypedField{"f80_blanks_inside", "C13:2:2", " 1 2. 5 ", [] { return real_shown(c13_value_2(2)); }, as_real("12.5")},
        TypedField{"f80_exponent", "C13:1:2", " -1.5E+2", [] { return real_shown(c13_value_2(1)); }, as_real("-150")},
        TypedField{"integer_blanks_inside", "C12:2:7", " 1  2 3 ",
                   [] { return std::to_string(branch_min_active_layers(2)); }, "123"},
        TypedField{"switch_left_justified", "C79:1:1", "ON      ",
                   [] { return contour_output_switch(1).str(); }, "ON      "},
        TypedField{"keyword_comma_is_text", "C57:1:1", "1,2,3   ", [] { return branch_c57_switch(1).str(); },
                   "1,2,3   "},
        TypedField{"tenth_field_of_c37", "C37:2:10", "    DOWN",
                   [] { return connection_a_down_keyword(2).str(); }, "    DOWN"},
        TypedField{"derived_option_beside_its_name", "C99:4:2", "      ON",
                   [] { return derived_output_option(4, 2).str(); }, "      ON"},
        TypedField{"file_name_blank_padded", "C148:1:1", "short.npt",
                   [] { return bathymetry_file_name(1).str(); }, std::string("short.npt").append(63, ' ')}),
    [](const testing::TestParamInfo<TypedField>& info) { return std::string(info.param.name); });

// Edits of whole lines that the case writer does not type.
class EditedLine : public testing::Test {
 protected:
  // The order of these three members matters, since they are initialised as declared: the folder
  // is entered first, and `f` is built from `c`.
  CaseFolder folder;
  CaseDescription c = full_case(2);
  ControlFile f = build_control_file(c);
  // Data line `n` of `card` (1: the line after its two opening lines).
  std::string& line_of(const char* card, int n = 1) { return f.lines[std::size_t(f.card_line.at(card) + n)]; }
  // Edits to `f.lines` take effect only through this call, which writes them out before reading.
  void read_edited() {
    write_lines("vn_con.npt", f.lines);
    read_case();
  }
};

TEST_F(EditedLine, CommasSeparateTheNumbersOfACard12Line) {
  // The values are narrower than their eight columns. Read by columns alone, the first field would
  // be "2,5,0,0,", so the test passes only if each comma ends its number. Segments 2 to 5 also
  // keep the branch inside the grid check.
  line_of("C12") = "BR1     2,5,0,0,0,0,2,0.001";
  read_edited();
  EXPECT_EQ(branch_upstream_segment(1), 2);
  EXPECT_EQ(branch_downstream_segment(1), 5);
  EXPECT_EQ(branch_upstream_head_segment(1), 0);
  EXPECT_EQ(branch_downstream_head_segment(1), 0);
  EXPECT_EQ(branch_card_field5(1), 0);
  EXPECT_EQ(branch_card_field6(1), 0);
  EXPECT_EQ(branch_min_active_layers(1), 2);
  EXPECT_EQ(branch_slope(1), 0.001f);
}

TEST_F(EditedLine, ACard37LineEndingAtColumn80LeavesTheKeywordBlank) {
  std::string& l = line_of("C37");
  // The label and nine fields of eight columns fill 80 columns, so the tenth field, the keyword,
  // would start at column 81 and is cut off whole.
  l = l.substr(0, 80);
  read_edited();
  EXPECT_EQ(connection_a_down_keyword(1).str(), std::string(8, ' '));
  // A field before the cut must keep its value, which shows that the short line was not dropped as
  // a whole.
  EXPECT_NE(connection_a_value_7(1), 0.0f);
}

TEST_F(EditedLine, AShortLineReadsItsMissingFieldsAsZeroAndBlank) {
  std::string& l = line_of("C18");
  // Leaves 51 characters. The sixth field is read from the three that remain of it, and the fields
  // behind it have none at all.
  l = l.substr(0, 8 + 8 * 5 + 3);  // five switches, then three characters of field 6
  std::string& k = line_of("C14");
  k = k.substr(0, 8 + 16 + 3);  // the keyword cut after three characters
  // Index 24 is where the keyword starts, after the label and two fields. What remains of it is
  // expected back padded to eight characters.
  const std::string kept = k.substr(24, 3);
  read_edited();
  EXPECT_NE(c18_value_1(1), 0.0f);  // three typed characters of the field
  EXPECT_EQ(c18_value_2(1), 0.0f);
  EXPECT_EQ(c18_value_4(1), 0.0f);
  EXPECT_EQ(fresh_salt_keyword(1).str(), kept + "     ");
}

TEST_F(EditedLine, AFileEndingAtTheLastNameWithoutALineEndIsReadCompletely) {
  write_lines("vn_con.npt", f.lines);
  // Takes off the two bytes of the last line end, so the file stops right after the last file
  // name. That name must still count as a complete line and not as the end of the file.
  std::filesystem::resize_file("vn_con.npt", std::filesystem::file_size("vn_con.npt") - 2);  // no CR LF
  read_case();
  EXPECT_TRUE(mismatched_fields(f).empty());
  EXPECT_FALSE(unit_connected(10));
}

TEST_F(EditedLine, ANameLongerThan72CharactersIsCutAtColumn80) {
  // The label and 72 letters reach exactly column 80, so "overflow" lies wholly beyond it and must
  // leave no trace in the stored name.
  line_of("C175") = "CONTOUR " + std::string(72, 'n') + "overflow";
  read_edited();
  EXPECT_EQ(contour_file_name(1).str(), std::string(72, 'n'));
}

// ------------------------------------------------------------------ failures

struct BrokenFile {
  const char* name;
  std::function<void(ControlFile&)> edit;
  // The cases use 24 for a file that ends too early and 64 for text that is no number. The suites
  // further down expect 70 for a value out of range.
  int exit_status;
  const char* message;
  // An empty text means that only the report line is checked.
  const char* detail;
};

class Broken : public testing::TestWithParam<BrokenFile> {};

TEST_P(Broken, EndsTheRunWithItsReport) {
  const BrokenFile& p = GetParam();
  CaseFolder folder;
  ControlFile f = build_control_file(full_case(2));
  p.edit(f);
  write_lines("vn_con.npt", f.lines);
  // The statement runs in a child process, whose exit status and error output are checked. The
  // test process itself reads nothing, so it goes on with its own state unchanged.
  EXPECT_EXIT(read_case(), ExitedWithCode(p.exit_status), control_report(folder, p.message, p.detail));
}

// Cuts the file just before line `offset` of `card` (1: its first opening line).
std::function<void(ControlFile&)> cut_at(const char* card, int offset) {
  return [card, offset](ControlFile& f) { f.lines.resize(std::size_t(f.card_line.at(card) + offset - 2)); };
}
// Replaces the 8 columns of field `field` on line `offset` of `card`.
std::function<void(ControlFile&)> type_at(const char* card, int offset, int field, const char* text) {
  // Captures the pointers by value, which is enough because the callers pass string literals, and
  // these live as long as the program.
  return [=](ControlFile& f) {
    std::string& l = f.lines[std::size_t(f.card_line.at(card) + offset - 2)];
    // Field 1 starts behind the label, at index 8. The text has to be eight characters long, or
    // the later fields of the line would move to other columns.
    l.replace(std::size_t(8 * field), 8, text);
  };
}

const char* const end_of_file = "end-of-file during read";
const char* const conversion = "input conversion error";

// The cuts end the file in each kind of place: between opening lines, inside a list, inside a
// per-entity list and before the last name. A line holding just the substitute character is
// expected to act as the end of the file although more lines follow. A point is an error in an
// integer field, even in "2.0".
INSTANTIATE_TEST_SUITE_P(
    Files, Broken,
    testing::Values(
        BrokenFile{"ends_in_opening_lines", cut_at("C06", 2), 24, end_of_file, ""},
        BrokenFile{"ends_in_a_list", cut_at("C08", 4), 24, end_of_file, ""},
        BrokenFile{"ends_in_a_per_entity_list", cut_at("C24", 4), 24, end_of_file, ""},
        BrokenFile{"ends_in_derived_quantities", cut_at("C99", 10), 24, end_of_file, ""},
        BrokenFile{"ends_before_the_last_name", cut_at("C179", 3), 24, end_of_file, ""},
        BrokenFile{"substitute_character_line",
                   [](ControlFile& f) { f.lines[std::size_t(f.card_line.at("C100") + 3)] = "\x1a"; }, 24, end_of_file,
                   ""},
        BrokenFile{"point_in_an_integer_field", type_at("C12", 3, 1, "     2.0"), 64, conversion, ""},
        BrokenFile{"letters_in_a_real_field", type_at("C13", 3, 2, "   abc  "), 64, conversion, ""},
        BrokenFile{"letters_in_a_count", type_at("C23", 3, 1, "    x   "), 64, conversion, ""}),
    [](const testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// ----------------------------------------------- counts above their tables

struct CountTooLarge {
  const char* name;
  std::function<void(CaseDescription&)> change;
  const char* detail;
};

class CountAboveTable : public testing::TestWithParam<CountTooLarge> {};

TEST_P(CountAboveTable, EndsTheRunBeforeTheCardIsStored) {
  const CountTooLarge& p = GetParam();
  CaseFolder folder;
  CaseDescription c = full_case(2);
  p.change(c);
  write_control_file("vn_con.npt", c);
  // The detail has to name the card, the count and the number of rows, so the test also fixes
  // which entity gets the blame.
  EXPECT_EXIT(read_case(), ExitedWithCode(70), control_report(folder, "value out of range", p.detail));
}

// Most counts lie one above the limit, which pins the limit itself: 21 against 20 rows, 37 against
// 36 segments, and 433 against 36 segments times 12 layers = 432.
INSTANTIATE_TEST_SUITE_P(
    Counts, CountAboveTable,
    testing::Values(
        CountTooLarge{"structures", [](CaseDescription& c) {
                        c.branch_structure_max = 3;
                        // Branch 1 stays within the three rows, so the report has to come from
                        // branch 2 and has to give that number.
                        c.branches[0].structure_count = 1;
                        c.branches[1].structure_count = 5;
                      },
                      "card C24: structure count 5 for branch 2 exceeds 3 rows"},
        CountTooLarge{"time_steps", [](CaseDescription& c) { c.time_step_count = 21; },
                      "card C08: time-step count 21 exceeds 20 rows"},
        CountTooLarge{"contour_dates", [](CaseDescription& c) { c.waterbodies[1].date_count[5] = 21; },
                      "card C80: date count 21 for waterbody 2 exceeds 20 rows"},
        CountTooLarge{"group_1_segments",
                      [](CaseDescription& c) { c.waterbodies[0].group1_segment_count = c.segment_count + 1; },
                      "card C64: segment count 37 for waterbody 1 exceeds 36 rows"},
        CountTooLarge{"card85_items", [](CaseDescription& c) { c.card85_item_count = c.segment_count * c.layer_count + 1; },
                      "card C88: item count 433 exceeds 432 rows"},
        CountTooLarge{"restart_dates", [](CaseDescription& c) { c.restart_date_count = 99; },
                      "card C95: date count 99 exceeds 20 rows"}),
    [](const testing::TestParamInfo<CountTooLarge>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- grid check

struct GridCase {
  const char* name;
  std::function<void(CaseDescription&)> change;
  const char* detail;  // empty: the grid is sound
};

class GridCheck : public testing::TestWithParam<GridCase> {};

TEST_P(GridCheck, AfterTheControlFileIsClosed) {
  const GridCase& p = GetParam();
  CaseFolder folder;
  CaseDescription c = full_case(2);  // branches 1 and 2 in waterbody 1, 3 and 4 in waterbody 2; 36 segments
  p.change(c);
  write_control_file("vn_con.npt", c);
  // A sound grid is read in the test process itself, so that the state of unit 10 can be looked at
  // afterwards. A faulty one ends the process and needs a child.
  if (std::string(p.detail).empty()) {
    read_case();
    EXPECT_FALSE(unit_connected(10));
  } else {
    EXPECT_EXIT(read_case(), ExitedWithCode(70), control_report(folder, "value out of range", p.detail));
  }
}

// Segments 1 and 36 are kept as boundary cells, which is why branches must lie within 2 to 35.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridCheck,
    testing::Values(
        GridCase{"sound", [](CaseDescription&) {}, ""},
        GridCase{"first_branch_0", [](CaseDescription& c) { c.waterbodies[0].first_branch = 0; },
                 "card C13: branches 0 to 2 of waterbody 1 do not lie within branches 1 to 4"},
        GridCase{"last_branch_beyond", [](CaseDescription& c) { c.waterbodies[1].last_branch = 5; },
                 "card C13: branches 3 to 5 of waterbody 2 do not lie within branches 1 to 4"},
        GridCase{"branches_reversed",
                 [](CaseDescription& c) {
                   // Both numbers lie within 1 to 4 taken singly, so only a check of their order
                   // can reject the pair.
                   c.waterbodies[1].first_branch = 4;
                   c.waterbodies[1].last_branch = 3;
                 },
                 "card C13: branches 4 to 3 of waterbody 2 do not lie within branches 1 to 4"},
        GridCase{"no_upstream_boundary_cell", [](CaseDescription& c) { c.branches[0].upstream_segment = 1; },
                 "card C12: segments 1 to 8 of branch 1 do not lie within segments 2 to 35"},
        GridCase{"no_downstream_boundary_cell", [](CaseDescription& c) { c.branches[3].downstream_segment = 36; },
                 "card C12: segments 29 to 36 of branch 4 do not lie within segments 2 to 35"},
        GridCase{"segments_reversed", [](CaseDescription& c) { c.branches[2].upstream_segment = 30; },
                 "card C12: segments 30 to 26 of branch 3 do not lie within segments 2 to 35"},
        GridCase{"sloped_start_outside", [](CaseDescription& c) { c.waterbodies[1].start_branch = 1; },
                 "card C13: start branch 1 of sloped waterbody 2 is not one of its branches 3 to 4"},
        GridCase{"level_start_outside_is_sound",
                 [](CaseDescription& c) {
                   // The same start branch as in the case before, which is rejected there. With
                   // the slope of branch 4 set to 0 the waterbody counts as level, and its start
                   // branch is then not checked.
                   c.waterbodies[1].start_branch = 1;
                   c.branches[3].slope = 0.0f;
                 },
                 ""}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

}  // namespace

