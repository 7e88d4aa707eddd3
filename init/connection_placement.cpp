// Finds the branch and waterbody at each end of every two-ended connection, and
// re-sizes the per-branch structure tables: a connection whose keyword is the
// right-justified DOWN and which takes water at the last segment of its branch
// stands in for one more structure at that branch's downstream end.
#include <algorithm>
#include <cstdint>

#include "app/set_up_steps.h"
#include "input/flag_scalars.h"
#include "state/model_state.h"

namespace {

// The columns of one kind of connection.
struct ConnectionKind {
  const LOGICAL& present;
  const INTEGER& count;
  Array<INTEGER>& upstream_segment;
  Array<INTEGER>& downstream_segment;
  Array<LOGICAL>& not_down;
  Array<INTEGER>& upstream_branch;
  Array<INTEGER>& upstream_waterbody;
  Array<INTEGER>& downstream_branch;
  Array<INTEGER>& downstream_waterbody;
};

// The first branch whose segment range holds segment i; branch_count + 1 when none does.
INTEGER branch_of_segment(INTEGER i) {
  INTEGER jb = 1;
  while (jb <= branch_count && !(branch_upstream_segment(jb) <= i && i <= branch_downstream_segment(jb))) ++jb;
  return jb;
}

// The first waterbody whose branch range holds branch jb; waterbody_count + 1 when none does.
INTEGER waterbody_of_branch(INTEGER jb) {
  INTEGER jw = 1;
  while (jw <= waterbody_count && !(waterbody_first_branch(jw) <= jb && jb <= waterbody_last_branch(jw))) ++jw;
  return jw;
}

void place_kind(const ConnectionKind& kind) {
  if (!kind.present) return;
  for (INTEGER jc = 1; jc <= kind.count; ++jc) {
    const INTEGER up = kind.upstream_segment(jc);
    const INTEGER down = kind.downstream_segment(jc);
    if (down != 0) inflows_present = true;
    outflows_present = true;

    const INTEGER jb = branch_of_segment(up);
    kind.upstream_branch(jc) = jb;
    // A connection whose upstream segment lies in no branch never raises the maximum.
    if (!kind.not_down(jc) && jb <= branch_count && up == branch_downstream_segment(jb)) ++branch_structure_max;
    kind.upstream_waterbody(jc) = waterbody_of_branch(jb);

    if (down >= 1) {
      const INTEGER down_branch = branch_of_segment(down);
      kind.downstream_branch(jc) = down_branch;
      kind.downstream_waterbody(jc) = waterbody_of_branch(down_branch);
    }
  }
}

// Replaces the five structure input tables of cards C25 to C29 by tables with
// the raised number of rows, and adds the two further per-structure tables.
void resize_structure_tables(INTEGER input_rows) {
  create_branch_structure_c28();
  create_branch_structure_c29();
  create_branch_structure_extra();
  create_branch_structure_c25();
  create_branch_structure_c26();
  create_branch_structure_keyword();
  create_branch_structure_is_point();

  branch_structure_extra.fill(0.0f);
  for (INTEGER jb = 1; jb <= branch_count; ++jb) {
    // The card reader refuses counts above the input rows; stay inside them anyway.
    const INTEGER rows = std::min(branch_structure_count(jb), input_rows);
    for (INTEGER r = 1; r <= rows; ++r) {
      branch_structure_c28(r, jb) = branch_structure_c28_input(r, jb);
      branch_structure_c25(r, jb) = branch_structure_c25_input(r, jb);
      branch_structure_c26(r, jb) = branch_structure_c26_input(r, jb);
      branch_structure_c29(r, jb) = branch_structure_c29_input(r, jb);
      branch_structure_keyword(r, jb) = branch_structure_keyword_input(r, jb);
    }
  }
  // Rows past a branch's count were created blank, so they are not points.
  const TEXT<8> point("   POINT");
  for (std::int64_t n = 0; n < branch_structure_is_point.size(); ++n)
    branch_structure_is_point.data()[n] = branch_structure_keyword.data()[n] == point;

  branch_structure_c28_input.free();
  branch_structure_c26_input.free();
  branch_structure_c25_input.free();
  branch_structure_c29_input.free();
  branch_structure_keyword_input.free();
}

}  // namespace

void place_connections() {
  const INTEGER input_rows = branch_structure_max;
  const ConnectionKind kinds_in_order[] = {
      {connection_b_present, connection_b_count, connection_b_upstream_segment,
       connection_b_downstream_segment, connection_b_not_down, connection_b_upstream_branch,
       connection_b_upstream_waterbody, connection_b_downstream_branch,
       connection_b_downstream_waterbody},
      {connection_c_present, connection_c_count, connection_c_upstream_segment,
       connection_c_downstream_segment, connection_c_not_down, connection_c_upstream_branch,
       connection_c_upstream_waterbody, connection_c_downstream_branch,
       connection_c_downstream_waterbody},
      {connection_a_present, connection_a_count, connection_a_upstream_segment,
       connection_a_downstream_segment, connection_a_not_down, connection_a_upstream_branch,
       connection_a_upstream_waterbody, connection_a_downstream_branch,
       connection_a_downstream_waterbody},
      {connection_d_present, connection_d_count, connection_d_upstream_segment,
       connection_d_downstream_segment, connection_d_not_down, connection_d_upstream_branch,
       connection_d_upstream_waterbody, connection_d_downstream_branch,
       connection_d_downstream_waterbody},
  };
  for (const ConnectionKind& kind : kinds_in_order) place_kind(kind);
  resize_structure_tables(input_rows);
}
