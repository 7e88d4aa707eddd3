// The first set-up step: the control file is connected and its title lines and
// four dimension cards are read; the constituent axis is laid out from them.
#include "app/set_up_steps.h"
#include "state/allocation.h"
#include "state/constituent_layout.h"
#include "state/model_state.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

// Three skipped lines, then ten title lines with their text in columns 9 to 80.
const RecordLayout title_card_layout("(///(8X,A72))");
// Each dimension card: a blank line and a heading, then one data line whose
// label in columns 1 to 8 is skipped.
const RecordLayout waterbody_grid_card_layout("(//8X,4I8)");
const RecordLayout flow_card_layout("(//8X,8I8)");
const RecordLayout group_card_layout("(//8X,5I8)");
const RecordLayout date_card_layout("(//8X,I8)");

}  // namespace

void read_dimension_cards() {
  connect_unit(control_file_unit, "vn_con.npt", "OLD");
  create_title_lines();

  // Card C01
  read_with_layout(control_file_unit, title_card_layout, {items(&title_lines(1), 10)});
  // Card C02: segments come before layers
  read_with_layout(control_file_unit, waterbody_grid_card_layout,
                   {item(waterbody_count), item(branch_count), item(segment_count), item(layer_count)});
  // Card C03
  read_with_layout(control_file_unit, flow_card_layout,
                   {item(tributary_count), item(branch_structure_max), item(interior_barrier_count),
                    item(withdrawal_count), item(connection_a_count), item(connection_b_count),
                    item(connection_c_count), item(connection_d_count)});
  // Card C04: the epiphyton groups come between the algal groups and the CBOD group
  read_with_layout(control_file_unit, group_card_layout,
                   {item(generic_constituent_count), item(suspended_solids_count), item(algal_group_count),
                    item(epiphyton_group_count), item(cbod_group_count)});
  // Card C05
  read_with_layout(control_file_unit, date_card_layout, {item(output_date_max)});

  lay_out_constituents();
}
