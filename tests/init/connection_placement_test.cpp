/*
 * Checks place_connections(), which looks up the branch and waterbody at both ends of a
 * connection, adds a structure row for a DOWN connection at a branch's last segment, sets the
 * inflow and outflow flags, and copies the structure inputs into tables of the raised size. The
 * model state is global, so a test rebuilds it first, through make_case() or with dimensions of
 * its own. It then enters connections or input rows, calls place_connections() and reads the
 * globals back. The four kinds of connection share their expectations through Kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/set_up_steps.h"
#include "tests/init/fresh_model_state.h"

using namespace init_test;

namespace {

// One waterbody of two branches (segments 2-9 and 12-14) on a 15-segment grid,
// structure tables of 2 rows, and one connection of each kind.
void make_case() {
  ModelDimensions d;
  d.branches = 2;
  d.segments = 15;
  d.structure_max = 2;
  d.connections_a = 1;
  d.connections_b = 1;
  d.connections_c = 1;
  d.connections_d = 1;
  make_fresh_model_state(d);
  // Segments 10 and 11 lie between the branches and belong to neither, which gives the tests
  // segments that no branch holds.
  branch_upstream_segment(1) = 2;
  branch_downstream_segment(1) = 9;
  branch_upstream_segment(2) = 12;
  branch_downstream_segment(2) = 14;
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 2;
  connection_a_present = false;
  connection_b_present = false;
  connection_c_present = false;
  connection_d_present = false;
  inflows_present = false;
  outflows_present = false;
}

// The members are references, so writing through a const Kind& still changes the model state. They
// bind to the array objects and not to their elements, so a Kind made before make_case() stays
// usable after the arrays are rebuilt.
struct Kind {
  const char* name;
  LOGICAL& present;
  Array<INTEGER>& upstream_segment;
  Array<INTEGER>& downstream_segment;
  Array<TEXT<8>>& keyword;
  Array<LOGICAL>& not_down;
  Array<INTEGER>& upstream_branch;
  Array<INTEGER>& upstream_waterbody;
  Array<INTEGER>& downstream_branch;
  Array<INTEGER>& downstream_waterbody;
};

// Index 0 to 3 stands for a to d, and tests pick kinds by that index. The initialisers must follow
// the member order of Kind: several neighbours have the same type, so a swapped pair would still
// compile.
std::vector<Kind> kinds() {
  return {
      {"a", connection_a_present, connection_a_upstream_segment, connection_a_downstream_segment,
       connection_a_down_keyword, connection_a_not_down, connection_a_upstream_branch,
       connection_a_upstream_waterbody, connection_a_downstream_branch, connection_a_downstream_waterbody},
      {"b", connection_b_present, connection_b_upstream_segment, connection_b_downstream_segment,
       connection_b_down_keyword, connection_b_not_down, connection_b_upstream_branch,
       connection_b_upstream_waterbody, connection_b_downstream_branch, connection_b_downstream_waterbody},
      {"c", connection_c_present, connection_c_upstream_segment, connection_c_downstream_segment,
       connection_c_down_keyword, connection_c_not_down, connection_c_upstream_branch,
       connection_c_upstream_waterbody, connection_c_downstream_branch, connection_c_downstream_waterbody},
      {"d", connection_d_present, connection_d_upstream_segment, connection_d_downstream_segment,
       connection_d_down_keyword, connection_d_not_down, connection_d_upstream_branch,
       connection_d_upstream_waterbody, connection_d_downstream_branch, connection_d_downstream_waterbody},
  };
}

// Connection 1 of a kind, with the not-down flag as the option flags give it:
// true unless the keyword is exactly "    DOWN".
void set_connection(const Kind& k, INTEGER up, INTEGER down, const char* keyword) {
  k.present = true;
  k.upstream_segment(1) = up;
  k.downstream_segment(1) = down;
  k.keyword(1) = keyword;
  k.not_down(1) = !(k.keyword(1) == std::string_view("    DOWN"));
  // -5 is no branch or waterbody number, so a result that place_connections() did not write can be
  // told from one it did.
  k.upstream_branch(1) = -5;
  k.upstream_waterbody(1) = -5;
  k.downstream_branch(1) = -5;
  k.downstream_waterbody(1) = -5;
}

TEST(ConnectionPlacement, FindsBothEndsAndRaisesTheStructureMaximum) {
  struct Case {
    const char* what;
    INTEGER up;
    INTEGER down;
    const char* keyword;
    INTEGER raise;
    INTEGER up_branch;
    INTEGER up_waterbody;
    INTEGER down_branch;     // -5: not written
    INTEGER down_waterbody;  // -5: not written
  };
  // A raise needs the exact keyword and a branch's last segment, 9 or 14; segment 8 or a
  // left-justified DOWN leaves the maximum at 2. A segment in no branch gives one past the last
  // number: segment 10 yields branch 3 and waterbody 2. A failed downstream lookup does not
  // prevent the raise.
  const Case cases[] = {
      {"DOWN at the branch end", 9, 13, "    DOWN", 1, 1, 1, 2, 1},
      {"DOWN left-justified", 9, 13, "DOWN    ", 0, 1, 1, 2, 1},
      {"DOWN before the branch end", 8, 13, "    DOWN", 0, 1, 1, 2, 1},
      {"DOWN at the end of branch 2", 14, 3, "    DOWN", 1, 2, 1, 1, 1},
      {"other keyword at the branch end", 9, 13, "      UP", 0, 1, 1, 2, 1},
      {"upstream segment in no branch", 10, 13, "    DOWN", 0, 3, 2, 2, 1},
      {"downstream segment in no branch", 9, 11, "    DOWN", 1, 1, 1, 3, 2},
      {"no downstream segment", 9, 0, "    DOWN", 1, 1, 1, -5, -5},
      {"downstream segment -1", 9, -1, "    DOWN", 1, 1, 1, -5, -5},
  };
  for (const Kind& k : kinds()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << k.name << ": " << c.what);
      // Rebuilt for every pair, because place_connections() raises the maximum and frees the
      // inputs; otherwise the raises would add up from case to case.
      make_case();
      set_connection(k, c.up, c.down, c.keyword);
      place_connections();
      EXPECT_EQ(branch_structure_max, 2 + c.raise);
      EXPECT_EQ(k.upstream_branch(1), c.up_branch);
      EXPECT_EQ(k.upstream_waterbody(1), c.up_waterbody);
      EXPECT_EQ(k.downstream_branch(1), c.down_branch);
      EXPECT_EQ(k.downstream_waterbody(1), c.down_waterbody);
      EXPECT_TRUE(outflows_present);
      // A downstream segment of -1 counts as an inflow although no branch is looked up for it; 0
      // means no inflow.
      EXPECT_EQ(bool(inflows_present), c.down != 0);
      EXPECT_EQ(branch_structure_c25.extent(1), 2 + c.raise);
    }
  }
}

TEST(ConnectionPlacement, EveryConnectionAtABranchEndCounts) {
  make_case();
  const std::vector<Kind> all = kinds();
  // Kinds b and c both start at segment 9 and still add a row each; with kind d at segment 14 that
  // makes 2 + 3 = 5.
  set_connection(all[1], 9, 0, "    DOWN");
  set_connection(all[2], 9, 0, "    DOWN");
  set_connection(all[3], 14, 0, "    DOWN");
  place_connections();
  EXPECT_EQ(branch_structure_max, 5);
  EXPECT_FALSE(inflows_present);
}

TEST(ConnectionPlacement, KindsThatAreNotPresentAreLeftAlone) {
  make_case();
  const Kind k = kinds()[1];
  set_connection(k, 9, 13, "    DOWN");
  // set_connection() turned the kind on, so it is switched off afterwards, with its data left in
  // place to show that the flag alone decides.
  k.present = false;
  inflows_present = true;
  place_connections();
  EXPECT_EQ(branch_structure_max, 2);
  EXPECT_EQ(k.upstream_branch(1), -5);
  EXPECT_TRUE(inflows_present);
  EXPECT_FALSE(outflows_present);
}

TEST(StructureTables, AreCopiedIntoTablesOfTheRaisedSizeAndTheInputsFreed) {
  make_case();
  set_connection(kinds()[1], 9, 0, "    DOWN");
  // Branch 2 gets input values below but a count of 0, so its rows must stay out of the copy.
  branch_structure_count(1) = 2;
  branch_structure_count(2) = 0;
  const char* keywords[] = {"   POINT", "POINT   "};
  for (INTEGER jb = 1; jb <= 2; ++jb)
    for (INTEGER r = 1; r <= 2; ++r) {
      branch_structure_c25_input(r, jb) = 10 * jb + r;
      branch_structure_c26_input(r, jb) = 100 * jb + r;
      branch_structure_c28_input(r, jb) = 0.5f * REAL(10 * jb + r);
      branch_structure_c29_input(r, jb) = 0.25f * REAL(10 * jb + r);
      branch_structure_keyword_input(r, jb) = keywords[r - 1];
      branch_structure_switch(r, jb) = "      ON";
    }
  place_connections();

  ASSERT_EQ(branch_structure_max, 3);
  for (Array<INTEGER>* a : {&branch_structure_c25, &branch_structure_c26}) {
    EXPECT_EQ(a->extent(1), 3) << a->name();
    EXPECT_EQ(a->extent(2), 2) << a->name();
  }
  EXPECT_EQ(branch_structure_c28.extent(1), 3);
  EXPECT_EQ(branch_structure_c29.extent(1), 3);
  EXPECT_EQ(branch_structure_keyword.extent(1), 3);
  EXPECT_EQ(branch_structure_is_point.extent(1), 3);
  EXPECT_EQ(branch_structure_extra.size(), 6);
  for (REAL v : branch_structure_extra) EXPECT_EQ(v, 0.0f);

  for (INTEGER r = 1; r <= 2; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(branch_structure_c25(r, 1), 10 + r);
    EXPECT_EQ(branch_structure_c26(r, 1), 100 + r);
    EXPECT_EQ(branch_structure_c28(r, 1), 0.5f * REAL(10 + r));
    EXPECT_EQ(branch_structure_c29(r, 1), 0.25f * REAL(10 + r));
    EXPECT_EQ(branch_structure_keyword(r, 1).str(), keywords[r - 1]);
  }
  EXPECT_TRUE(branch_structure_is_point(1, 1));
  EXPECT_FALSE(branch_structure_is_point(2, 1));
  // Checks the stored pattern as well as the truth value: true is held as -1.
  EXPECT_EQ(branch_structure_is_point(1, 1).bits, -1);
  // The added row and the rows of a branch without structures receive nothing.
  for (INTEGER r = 1; r <= 3; ++r) {
    EXPECT_FALSE(branch_structure_is_point(r, 2));
    EXPECT_EQ(branch_structure_c25(r, 2), 0);
  }
  EXPECT_FALSE(branch_structure_is_point(3, 1));

  for (const ArrayBase* input : std::initializer_list<const ArrayBase*>{
           &branch_structure_c25_input, &branch_structure_c26_input, &branch_structure_keyword_input,
           &branch_structure_c28_input, &branch_structure_c29_input})
    EXPECT_FALSE(input->exists()) << input->name();
  // The card C24 table keeps the rows of the dimension card.
  EXPECT_EQ(branch_structure_switch.extent(1), 2);
  EXPECT_EQ(branch_structure_switch(2, 2).str(), "      ON");
  EXPECT_EQ(branch_structure_switch_on.extent(1), 2);
}

TEST(StructureTables, CopyStaysInsideTheInputRows) {
  make_case();
  set_connection(kinds()[0], 9, 0, "    DOWN");
  // The count of 7 exceeds both the 2 input rows and the 3 rows of the raised table; the copy has
  // to stop at row 2, which leaves row 3 at 0.
  branch_structure_count(1) = 7;
  branch_structure_c25_input(2, 1) = 42;
  place_connections();
  EXPECT_EQ(branch_structure_c25(2, 1), 42);
  EXPECT_EQ(branch_structure_c25(3, 1), 0);
}

TEST(StructureTables, NoStructureRowsAndNoConnections) {
  ModelDimensions d;
  d.structure_max = 0;
  make_fresh_model_state(d);
  connection_a_present = connection_b_present = connection_c_present = connection_d_present = false;
  place_connections();
  EXPECT_EQ(branch_structure_max, 0);
  // A table of zero rows still has to be created: exists() tells an allocated empty array from a
  // freed one such as the input below.
  EXPECT_TRUE(branch_structure_c28.exists());
  EXPECT_EQ(branch_structure_c28.size(), 0);
  EXPECT_FALSE(branch_structure_c28_input.exists());
}

}  // namespace
