#include "state/constituent_layout.h"

#include <cstdint>
#include <limits>

#include "state/dimensions.h"

namespace {

// A count read from a card takes no room when it is negative.
std::int64_t room(INTEGER count) { return count < 0 ? 0 : count; }

// Counts read from a file are summed in 64 bits; a sum beyond the INTEGER range
// keeps the largest INTEGER, which no array can be created with anyway.
INTEGER to_integer(std::int64_t v) {
  return v > std::numeric_limits<INTEGER>::max() ? std::numeric_limits<INTEGER>::max() : INTEGER(v);
}

}  // namespace

void lay_out_constituents() {
  // Each position follows from the one before it; the CBOD group lies before the
  // algal groups although card C04 lists them the other way round, and the
  // epiphyton groups take no position at all.
  std::int64_t next = 1;
  auto single = [&next](INTEGER& index) { index = to_integer(next++); };
  auto group = [&next](INTEGER& first, INTEGER& last, INTEGER size) {
    first = to_integer(next);
    next += room(size);
    last = to_integer(next - 1);
  };
  single(leading_constituent_index);
  group(generic_first_index, generic_last_index, generic_constituent_count);
  group(solids_first_index, solids_last_index, suspended_solids_count);
  single(po4_index);
  single(nh4_index);
  single(no3_index);
  single(dsi_index);
  single(pbsi_index);
  single(fe_index);
  single(ldom_index);
  single(rdom_index);
  single(lpom_index);
  single(rpom_index);
  group(cbod_first_index, cbod_last_index, cbod_group_count);
  group(algae_first_index, algae_last_index, algal_group_count);
  single(do_index);
  single(tic_index);
  single(trailing_constituent_index);
  constituent_count = trailing_constituent_index;

  const std::int64_t connections =
      room(connection_a_count) + room(connection_b_count) + room(connection_c_count) + room(connection_d_count);
  inflow_total_count = to_integer(room(tributary_count) + connections);
  outflow_total_count = to_integer(room(withdrawal_count) + connections);
}
