// Option flags: every keyword field of the control file and of "graph.npt" turned
// into a truth value of the same extents, and the presence flags of seven counts.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "app/set_up_steps.h"
#include "input/card_scalars.h"
#include "input/constituent_active.h"
#include "input/flag_scalars.h"
#include "input/keyword.h"
#include "state/model_state.h"

namespace {

// flag := (field = keyword) and gate, element by element over the whole field.
void match_keyword(Array<LOGICAL>& flag, const Array<TEXT<8>>& field, std::string_view keyword,
                   bool gate = true) {
  // Elements pair up by storage position, so both arrays need the same extents for a flag to
  // belong to its field. The smaller size bounds the walk, and flags past it keep their earlier
  // value. A closed gate writes false instead of skipping, which clears whatever the flag held
  // before.
  const std::int64_t n = std::min(flag.size(), field.size());
  for (std::int64_t e = 0; e < n; ++e) flag.data()[e] = gate && field.data()[e] == keyword;
}

// flag := field is not the DOWN keyword.
void differ_from_down(Array<LOGICAL>& flag, const Array<TEXT<8>>& field) {
  // The test is negated, so a blank or misspelt field also gives true; only the exact DOWN keyword
  // gives false.
  const std::int64_t n = std::min(flag.size(), field.size());
  for (std::int64_t e = 0; e < n; ++e) flag.data()[e] = !(field.data()[e] == keyword_down);
}

// A count of 0 or below gives false. These are plain assignments, so a step that raises
// inflows_present or outflows_present has to run after this one or its result is overwritten.
void set_presence_flags() {
  interior_barriers_present = interior_barrier_count > 0;
  connection_a_present = connection_a_count > 0;
  connection_b_present = connection_b_count > 0;
  connection_c_present = connection_c_count > 0;
  connection_d_present = connection_d_count > 0;
  inflows_present = tributary_count > 0;
  outflows_present = withdrawal_count > 0;
}

void set_waterbody_card_flags() {
  match_keyword(c11_switch_1_on, c11_switch_1, keyword_on);
  match_keyword(c11_switch_2_on, c11_switch_2, keyword_on);
  // Constituent 1 has to be active as well as the constituents switch on. With this gate closed,
  // fresh_option and salt_option are both false whatever the field says, so neither may be read as
  // the opposite of the other.
  const bool salinity_modelled = constituents_on && constituent_active(1);
  match_keyword(fresh_option, fresh_salt_keyword, keyword_fresh, salinity_modelled);
  match_keyword(salt_option, fresh_salt_keyword, keyword_salt, salinity_modelled);
  match_keyword(c15_switch_1_on, c15_switch_1, keyword_on);
  match_keyword(c15_switch_2_on, c15_switch_2, keyword_on);
  // Alone among the six card C15 switches, this one is also held false when constituents are not
  // modelled.
  match_keyword(c15_switch_3_on, c15_switch_3, keyword_on, constituents_on);
  match_keyword(c15_switch_4_on, c15_switch_4, keyword_on);
  match_keyword(c15_switch_5_on, c15_switch_5, keyword_on);
  match_keyword(c15_switch_6_on, c15_switch_6, keyword_on);
  // The sense is reversed for the four card C16 switches: the flag is true when the field says
  // OFF, so a blank or ON field leaves it false.
  match_keyword(c16_switch_1_off, c16_switch_1, keyword_off);
  match_keyword(c16_switch_2_off, c16_switch_2, keyword_off);
  match_keyword(c16_switch_3_off, c16_switch_3, keyword_off);
  match_keyword(c16_switch_4_off, c16_switch_4, keyword_off);
  match_keyword(c17_switch_1_on, c17_switch_1, keyword_on);
  match_keyword(c17_switch_2_on, c17_switch_2, keyword_on);
  match_keyword(c17_switch_3_on, c17_switch_3, keyword_on);
  match_keyword(term_option, term_keyword, keyword_term);
  match_keyword(c18_switch_2_on, c18_switch_2, keyword_on);
  match_keyword(c18_switch_3_on, c18_switch_3, keyword_on);
  match_keyword(c18_switch_4_on, c18_switch_4, keyword_on);
  match_keyword(c18_switch_5_on, c18_switch_5, keyword_on);
  match_keyword(c19_switch_on, c19_switch, keyword_on);
  // The gate differs from waterbody to waterbody, while match_keyword takes one gate for the whole
  // field, hence the loop. DETAIL on a waterbody whose card C19 switch is off gives false.
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)  // after c19_switch_on
    detail_output(jw) = detail_keyword(jw) == keyword_detail && c19_switch_on(jw);
  // One field feeds both scheme flags, so at most one is true for a waterbody, and some other text
  // leaves both false.
  match_keyword(upwind_scheme, upwind_ultimate_keyword, keyword_upwind);
  match_keyword(ultimate_scheme, upwind_ultimate_keyword, keyword_ultimate);
  // The comparison is strict: a value of 0.0 gives false, as does a negative one.
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw) c20_value_positive(jw) = c20_value(jw) > 0.0f;
  match_keyword(mann_option, mann_keyword, keyword_mann);
  match_keyword(imp_option, imp_keyword, keyword_imp);
}

void set_structure_and_flow_flags() {
  match_keyword(branch_structure_switch_on, branch_structure_switch, keyword_on);
  differ_from_down(connection_c_not_down, connection_c_down_keyword);
  differ_from_down(connection_b_not_down, connection_b_down_keyword);
  differ_from_down(connection_a_not_down, connection_a_down_keyword);
  differ_from_down(connection_d_not_down, connection_d_down_keyword);
  match_keyword(withdrawal_switch_on, withdrawal_switch, keyword_on);
  // Every inflow entry, also those past the tributaries that card C52 leaves blank.
  match_keyword(specify_option, specify_density_keyword, keyword_specify);
  // Reads the same field as specify_option, so a blank entry leaves both flags false.
  match_keyword(density_option, specify_density_keyword, keyword_density);
  match_keyword(tributary_switch_on, tributary_switch, keyword_on);
  match_keyword(branch_c57_switch_on, branch_c57_switch, keyword_on);
}

void set_output_flags() {
  // One field is tested against three different texts, so at most one selector is true; all three
  // are false when it holds something else.
  selector_ii = selector_option == keyword_ii;
  selector_iii = selector_option == keyword_iii;
  selector_iv = selector_option == keyword_iv;
  match_keyword(hydro_output_on, hydro_output_option, keyword_on);
  // Takes row 1 of the option table, giving one flag per waterbody beside the full table of flags
  // set above.
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    first_hydro_output_on(jw) = hydro_output_option(1, jw) == keyword_on;
  match_keyword(output_group_1_on, output_group_1_switch, keyword_on);
  match_keyword(output_group_2_on, output_group_2_switch, keyword_on);
  match_keyword(output_group_3_on, output_group_3_switch, keyword_on);
  match_keyword(output_group_4_on, output_group_4_switch, keyword_on);
  match_keyword(output_group_5_on, output_group_5_switch, keyword_on);
  match_keyword(contour_output_on, contour_output_switch, keyword_on);
  // A format other than ASCII or BINARY leaves both flags false, as does a run without
  // constituents.
  match_keyword(ascii_output, output_group_7_file_format, keyword_ascii, constituents_on);
  match_keyword(binary_output, output_group_7_file_format, keyword_binary, constituents_on);
  card85_on = card85_switch == keyword_on;
  card90_on = card90_switch == keyword_on;
  // Field 1 of card C94, independent of restart_in, which the value-mode step takes from field 3
  // of the same card.
  restart_card_on = restart_card_switch == keyword_on;
}

void set_constituent_flags() {
  do_active = constituents_on && constituent_active(do_index);
  solids_active = constituents_on && constituent_active(solids_first_index);
  // The scan covers the whole option table, and one ON in it is enough. The constituents switch is
  // applied after the loop, so ON fields have no effect in a run without constituents.
  bool any_on = false;
  for (const TEXT<8>& option : derived_output_option) any_on = any_on || option == keyword_on;
  any_derived_output_on = constituents_on && any_on;
  for (INTEGER jw = 1; jw <= waterbody_count; ++jw)
    derived_20_output_on(jw) = constituents_on && derived_output_option(20, jw) == keyword_on;
  match_keyword(c107_switch_5_on, c107_switch_5, keyword_on);
  match_keyword(c107_switch_6_on, c107_switch_6, keyword_on);
  match_keyword(epiphyton_switch_a_on, epiphyton_switch_a, keyword_on, constituents_on);
  match_keyword(epiphyton_switch_b_on, epiphyton_switch_b, keyword_on, constituents_on);
  match_keyword(c139_switch_1_on, c139_switch_1, keyword_on, constituents_on);
  // The gate is the same condition as do_active: this switch counts only while dissolved oxygen is
  // active.
  match_keyword(c139_switch_2_on, c139_switch_2, keyword_on, constituents_on && constituent_active(do_index));
  // The gate depends on the constituent, so one match_keyword call cannot serve. An ON in
  // "graph.npt" for an inactive constituent still gives false.
  for (INTEGER jc = 1; jc <= constituent_count; ++jc)
    constituent_graph_on(jc) = constituents_on && constituent_active(jc) && constituent_graph_option(jc) == keyword_on;
  // Hydrodynamic plots do not depend on the constituents switch, unlike the derived plots on the
  // next line.
  match_keyword(hydro_graph_on, hydro_graph_option, keyword_on);
  match_keyword(derived_graph_on, derived_graph_option, keyword_on, constituents_on);
}

}  // namespace

// Needs constituents_on from set_value_mode_flags, and the graph options that
// read_plot_definitions fills, so both steps have to come first.
void set_option_flags() {
  set_presence_flags();
  set_waterbody_card_flags();
  set_structure_and_flow_flags();
  set_output_flags();
  set_constituent_flags();
}
