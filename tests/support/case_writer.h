#pragma once
// A model case described in code, and the writer of its control file
// "vn_con.npt". The writer is built from the card descriptions, independently of
// the card reader, so that tests can check the reader against it: every field
// that the reader takes gets a distinct, recognisable value (derived from card,
// entity and field), every ignored column gets noise, and the writer records
// where each value must land in the model state.
//
// A default CaseDescription is a valid one-waterbody, one-branch case. Set the
// counts you need and call lay_out_grid() to get a valid branch and waterbody
// layout for them; then adjust single entries as the test requires.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "state/element_types.h"

struct CaseBranch {
  INTEGER upstream_segment = 2;
  INTEGER downstream_segment = 9;
  INTEGER upstream_head_segment = 0;    // 0: no link
  INTEGER downstream_head_segment = 0;  // 0: no link
  INTEGER field5 = 0;
  INTEGER field6 = 0;
  INTEGER min_active_layers = 2;
  REAL slope = 0.0f;                    // written with a decimal point, card C12 field 8
  INTEGER structure_count = 0;          // card C23
};

// Output groups 1 to 7 of cards C61 to C84; group 6 (index 5) is the contour output.
inline constexpr int output_group_count = 7;
inline constexpr int contour_output_group = 6;

struct CaseWaterbody {
  INTEGER first_branch = 1;
  INTEGER last_branch = 1;
  INTEGER start_branch = 1;
  REAL bottom_elevation = 100.0f;
  std::string bathymetry_file = "bth.npt";  // card C148
  std::string contour_file = "cpl.opt";     // card C175
  bool contour_on = false;                  // card C79 field 1 "      ON"
  INTEGER date_count[output_group_count] = {0, 0, 0, 0, 0, 0, 0};  // cards C61 ... C82 field 2
  INTEGER group1_segment_count = 0;         // card C61 field 3
  INTEGER group3_item_count = 0;            // card C68 field 3
  INTEGER group4_item_count = 0;            // card C72 field 3
};

struct CaseDescription {
  // Card C01: up to ten title lines (text from column 9).
  std::vector<std::string> title = {"case written by the test case writer"};

  // Card C02
  INTEGER waterbody_count = 1;
  INTEGER branch_count = 1;
  INTEGER segment_count = 10;
  INTEGER layer_count = 6;
  // Card C03
  INTEGER tributary_count = 0;
  INTEGER branch_structure_max = 0;
  INTEGER interior_barrier_count = 0;
  INTEGER withdrawal_count = 0;
  INTEGER connection_a_count = 0;
  INTEGER connection_b_count = 0;
  INTEGER connection_c_count = 0;
  INTEGER connection_d_count = 0;
  // Card C04 (card order: generic, solids, algal, epiphyton, CBOD)
  INTEGER generic_constituent_count = 0;
  INTEGER suspended_solids_count = 0;
  INTEGER algal_group_count = 0;
  INTEGER epiphyton_group_count = 0;
  INTEGER cbod_group_count = 0;
  // Card C05
  INTEGER output_date_max = 10;

  // Card C06
  REAL start_day = 60.0f;
  REAL end_day = 90.0f;
  INTEGER year = 1995;
  // Card C07
  INTEGER time_step_count = 0;

  std::vector<CaseBranch> branches = {CaseBranch{}};
  std::vector<CaseWaterbody> waterbodies = {CaseWaterbody{}};

  // Card C58 field 4 (0: none) and field 6
  INTEGER c58_branch = 0;
  INTEGER c58_layer = 2;

  // Cards C85, C90, C94
  INTEGER card85_date_count = 0;
  INTEGER card85_item_count = 0;
  INTEGER card90_date_count = 0;
  INTEGER card90_item_count = 0;
  INTEGER restart_date_count = 0;
  bool restart_on = false;              // card C94 field 3 "      ON"
  std::string restart_file = "rsi.npt"; // card C143

  // Card C97 field 1, and the per-constituent switches of cards C98 and C102.
  bool constituents_on = false;
  // Card C98 field 2 per constituent (index jc - 1); constituents beyond the
  // vector take `all_constituents_active`.
  std::vector<bool> constituent_active;
  bool all_constituents_active = true;
  // Card C102, per constituent for every waterbody; beyond the vector:
  // `all_constituent_output_on`.
  std::vector<bool> constituent_output;
  bool all_constituent_output_on = true;

  // Exact text for single fields, keyed "C<card>:<entity>:<field>": entity 1
  // for single-line cards; for list cards "C<card>:<element>:1"; for per-entity
  // list cards "C<card>:<entity>:<element>" (card C99's name is element 0); for
  // file-name cards "C<card>:<entity>:1". The text is the field as typed (8
  // characters, 72 for file names) and replaces whatever the writer would put;
  // the recorded expectation follows the text by the field's reading rule.
  std::map<std::string, std::string> field_text;

  // Line ends of the written file: CR LF when true, LF otherwise.
  bool crlf_line_ends = true;
  // Commas in the text of columns the reader passes over (labels, headings,
  // ignored lines and columns); when false, the only commas of the file are
  // those of `field_text`, so that lines are read as comma-free records.
  bool commas_in_noise = true;

  // Values derived from the dimensions.
  INTEGER constituent_count() const;  // 14 + generic + solids + CBOD + algal (negatives as 0)
  bool constituent_is_active(int jc) const;
  bool constituent_output_is_on(int jc) const;
};

// Resizes `branches` and `waterbodies` to the counts and lays out a valid grid:
// segments shared out among the branches, each with a boundary cell on each
// side; branches shared out among the waterbodies; every further branch of a
// waterbody flowing into its first branch. Keeps the file names and switches of
// waterbodies that already exist.
void lay_out_grid(CaseDescription& c);

// A case with every count above 0: `waterbodies` waterbodies, two branches each,
// every connection kind, tributaries, withdrawals, barriers, structures, every
// constituent group and every date and item list in use, lists longer than one
// line where it matters; every count that decides a card's lines has its own
// value. The second branch of a waterbody flows into its first branch, except
// in the last of several waterbodies, where it leaves from it.
CaseDescription full_case(int waterbodies = 2);

// The example reservoir: one waterbody, one branch of 40 segments, 20 layers,
// constituents on (one generic constituent and one suspended-solids group, so
// that output slots 10 and 14 hold LDOM and DO), contour output of waterbody 1
// on, restart off; relative file names "bth.npt" and "cpl.opt".
CaseDescription reservoir_case();

// One field written into the file and the model value it must read as.
struct WrittenField {
  std::string card;      // "C12"
  int line = 0;          // line of the file, from 1
  int field = 0;         // field number on that line, from 1
  std::string target;    // "branch_slope(2)"
  std::string expected;  // the value as the writer means it, formatted as `actual` formats
  std::function<std::string()> actual;  // the model value now, same format
};

struct ControlFile {
  std::vector<std::string> lines;           // without line ends
  std::map<std::string, int> card_line;     // "C01" ... "C179": first line of the card, from 1
  std::vector<WrittenField> fields;         // every field the reader takes, in file order
};

// Builds the control file of a case.
ControlFile build_control_file(const CaseDescription& c);
// Builds and writes it to `path`; returns what was written.
ControlFile write_control_file(const std::string& path, const CaseDescription& c);
// Writes lines (for tests that edit a built file) with the case's line ends.
void write_lines(const std::string& path, const std::vector<std::string>& lines, bool crlf = true);

// The written fields whose model value differs from the expectation, one text
// line each ("C12 line 40 field 8 -> branch_slope(2): expected 0.012, read 0").
std::vector<std::string> mismatched_fields(const ControlFile& f);
