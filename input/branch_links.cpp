// Boundary and link flags of both ends of every branch, from the segment fields of
// the branch card, and the two link rules of a branch's upstream end.
#include <cstdint>

#include "app/set_up_steps.h"
#include "state/model_state.h"

namespace {

// The first branch (in ascending order) whose segments hold segment h, or 0.
INTEGER branch_holding(std::int64_t h) {
  for (INTEGER jjb = 1; jjb <= branch_count; ++jjb)
    if (branch_upstream_segment(jjb) <= h && h <= branch_downstream_segment(jjb)) return jjb;
  return 0;
}

// The first branch whose last segment is h, or 0.
INTEGER branch_ending_at(std::int64_t h) {
  for (INTEGER k = 1; k <= branch_count; ++k)
    if (branch_downstream_segment(k) == h) return k;
  return 0;
}

// A branch whose upstream head segment is the last segment of another branch is
// linked to it: end to end when that branch's downstream head is this branch's
// first segment (case a), and as a negative head segment, which becomes positive
// here, when the card gave it negative (case b). Both cases can apply.
void link_upstream_end(INTEGER jb) {
  const INTEGER uhs = branch_upstream_head_segment(jb);
  const std::int64_t h = uhs < 0 ? -std::int64_t(uhs) : std::int64_t(uhs);
  const INTEGER jjb = branch_holding(h);
  if (jjb == 0 || h != branch_downstream_segment(jjb)) return;

  if (branch_downstream_head_segment(jjb) == branch_upstream_segment(jb)) {
    branch_upstream_flow_boundary(jb) = true;
    branch_joins_upstream_end_to_end(jb) = true;
    branch_upstream_internal_flow(jb) = true;
    branch_upstream_head_boundary(jb) = false;
    branch_upstream_internal_head(jb) = false;
  }
  if (uhs < 0) {
    branch_upstream_flow_boundary(jb) = true;
    branch_negative_upstream_link(jb) = true;
    branch_upstream_internal_flow(jb) = true;
    branch_upstream_head_boundary(jb) = false;
    // h is the last segment of branch jjb, so it fits the INTEGER field.
    branch_upstream_head_segment(jb) = INTEGER(h);
    const INTEGER k = branch_ending_at(h);
    if (k != 0) branch_fed_at_end_by(k) = jb;
  }
}

void set_branch_end_flags(INTEGER jb) {
  const INTEGER dhs = branch_downstream_head_segment(jb);
  {
    const INTEGER uhs = branch_upstream_head_segment(jb);
    branch_upstream_flow_boundary(jb) = uhs == 0;
    branch_downstream_flow_boundary(jb) = dhs == 0;
    branch_upstream_head_boundary(jb) = uhs != 0;
    branch_upstream_internal_head(jb) = uhs > 0;
  }
  if (branch_upstream_head_boundary(jb)) link_upstream_end(jb);

  branch_downstream_internal_head(jb) = dhs > 0;
  branch_downstream_head_boundary(jb) = dhs != 0;

  const INTEGER uhs = branch_upstream_head_segment(jb);  // as the link rules left it
  branch_upstream_link_minus_one(jb) = uhs == -1;
  branch_downstream_link_minus_one(jb) = dhs == -1;
  branch_upstream_no_link(jb) = uhs == 0;
  branch_downstream_no_link(jb) = dhs == 0;

  branch_card_field6_positive(jb) = branch_card_field6(jb) > 0;
  branch_card_field5_positive(jb) = branch_card_field5(jb) > 0 && !branch_negative_upstream_link(jb);
}

// The branches of waterbody jw, kept inside the branch table.
struct BranchSpan {
  INTEGER first;
  INTEGER last;
};
BranchSpan branches_of(INTEGER jw) {
  const INTEGER first = waterbody_first_branch(jw) < 1 ? 1 : waterbody_first_branch(jw);
  const INTEGER last = waterbody_last_branch(jw) > branch_count ? branch_count : waterbody_last_branch(jw);
  return {first, last};
}

}  // namespace

void set_branch_links() {
  branch_fed_at_end_by.fill(0);
  for (INTEGER jb = 1; jb <= branch_count; ++jb)
    branch_downstream_head_active_segment(jb) = branch_downstream_head_segment(jb);

  for (INTEGER jb = 1; jb <= branch_count; ++jb) set_branch_end_flags(jb);

  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) {
    const BranchSpan span = branches_of(jw);
    for (INTEGER jb = span.first; jb <= span.last; ++jb) {
      if (branch_upstream_link_minus_one(jb) || branch_downstream_link_minus_one(jb)) {
        waterbody_has_minus_one_link(jw) = true;
        break;
      }
    }
    for (INTEGER jb = span.first; jb <= span.last; ++jb)
      if (branch_slope(jb) == 0.0f) waterbody_has_zero_slope(jw) = true;
  }
}
