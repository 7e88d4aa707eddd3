// Cards C06 to C179, in the order of the control file. Each row: the card, its
// shape, its layout, the count that decides its lines, and the model values its
// fields fill in field order.
#include "input/card_scalars.h"
#include "input/control_cards.h"
#include "state/model_state.h"

namespace {

using Fields = std::vector<CardField>;

// A card with one data line of fixed values. No count is attached, so the row depends on no
// earlier card and its layout and field list alone decide what is taken from the line. The field
// list arrives by value and is moved into the row, which lets callers pass the result of fields()
// directly.
ControlCard single_line(const char* name, const char* layout, Fields fields) {
  ControlCard c;
  c.name = name;
  c.shape = CardShape::single_line;
  c.layout = layout;
  c.fields = std::move(fields);
  return c;
}

// A card with one record per entity. In a layout such as (//(8X,2A8)) the two slashes pass over
// two lines once, and Fortran format reversion then repeats only the inner group, giving one line
// per entity. The fields of that group must therefore match the targets one for one; with too few
// targets the next entity would take its values from the rest of the same line.
ControlCard per_entity(const char* name, const char* layout, const INTEGER& count, const char* count_name,
                       Fields fields) {
  ControlCard c;
  c.name = name;
  c.shape = CardShape::per_entity;
  c.layout = layout;
  // The address is kept, not the value, because the table can be built before the counts are read.
  // The argument must be a lasting INTEGER variable: a literal or a variable of another arithmetic
  // type would bind to a temporary and leave this pointer dangling.
  c.count = &count;
  c.count_name = count_name;
  c.fields = std::move(fields);
  return c;
}

// A card that fills one array with `count` values, packed as many to a line as the inner group has
// fields. With (//(:8X,9F8.0)) and 20 values the lines hold 9, 9 and 2, each after an 8-column
// label; the leading slashes are not repeated. The colon ends the format as soon as no value is
// left.
ControlCard list(const char* name, const char* layout, const INTEGER& count, const char* count_name, CardField f) {
  ControlCard c;
  c.name = name;
  c.shape = CardShape::list;
  c.layout = layout;
  c.count = &count;
  c.count_name = count_name;
  c.fields = {f};
  return c;
}

// A per-entity list whose entity e holds lengths(e) values.
ControlCard per_entity_list(const char* name, const char* layout, const INTEGER& entities, const char* entity_name,
                            const Array<INTEGER>& lengths, const char* length_name, CardField table) {
  // Two levels of counting: `entities` says how many lists there are, and `lengths` gives the size
  // of each one, so the lists may differ in length. Both are kept by address and must hold their
  // final values by the time the row is used. The axis member is not set here and keeps its
  // default.
  ControlCard c;
  c.name = name;
  c.shape = CardShape::per_entity_list;
  c.layout = layout;
  c.count = &entities;
  c.count_name = entity_name;
  c.lengths = &lengths;
  c.length_name = length_name;
  // The same singular noun serves as the name of the count and as the name of one entity.
  c.entity_name = entity_name;
  c.fields = {table};
  return c;
}

// A per-entity list whose every entity holds `length` values along `axis`.
ControlCard per_entity_list(const char* name, const char* layout, const INTEGER& entities, const char* entity_name,
                            const INTEGER& length, const char* length_name, ListAxis axis, Fields fields) {
  // Here both sizes are single counts, so the values form a full rectangle. The compiler picks
  // this overload by the type of the length argument, an INTEGER instead of an Array<INTEGER>.
  ControlCard c;
  c.name = name;
  c.shape = CardShape::per_entity_list;
  c.layout = layout;
  c.count = &entities;
  c.count_name = entity_name;
  c.length = &length;
  c.length_name = length_name;
  c.entity_name = entity_name;
  // The axis names the subscript that runs along an entity's values: second_index fills a(entity,
  // 1), a(entity, 2) and so on, while first_index fills a(1, entity), a(2, entity). A wrong axis
  // would transpose the table.
  c.axis = axis;
  c.fields = std::move(fields);
  return c;
}

// Turns model variables into a field list. The parameters are non-const references, so a temporary
// cannot be passed by mistake, and scalars and arrays of different element types can be mixed in
// one call.
template <class... A>
Fields fields(A&... targets) {
  // The order of the arguments is kept, and it is the only link between a target and its columns:
  // swapping two targets of the same type would go unnoticed and exchange their values.
  return {card_field(targets)...};
}

// Shared wording for the counts used most often. In the rectangular lists the same text names the
// length instead of the number of entities.
const char* const waterbodies = "waterbody count";
const char* const branches = "branch count";

// Within each group of rows, a card that supplies a count stands before the cards sized by it;
// here C07 precedes C08 to C10. The dimension counts, such as those of waterbodies and branches,
// are not filled by any row of this group and must be known beforehand.
void time_and_branch_cards(std::vector<ControlCard>& t) {
  // The label takes columns 1 to 8, the two days columns 9 to 24 and the year columns 25 to 32.
  // F8.0 implies no decimals, but a written decimal point wins, so "64.5" is read as 64.5.
  t.push_back(single_line("C06", "(//8X,2F8.0,I8)", fields(start_day, end_day, year)));
  // Only two of the layout's fields receive values; columns 25 to 80 are ignored.
  t.push_back(single_line("C07", "(//8X,I8,8F8.0)", fields(time_step_count, card07_value)));
  // C08, C09 and C10 are parallel lists under one count: entry n of each belongs to the same step
  // of the schedule. A cold start takes its first time step from entry 1 of the C09 list.
  t.push_back(list("C08", "(//(:8X,9F8.0))", time_step_count, "time-step count", card_field(time_step_day)));
  t.push_back(list("C09", "(//(:8X,9F8.0))", time_step_count, "time-step count", card_field(time_step_max)));
  // These values later serve as divisors: the time-step ratio is the C09 entry divided by the C10
  // entry at the current index, so 100 and 0.5 give 200.
  t.push_back(list("C10", "(//(:8X,9F8.0))", time_step_count, "time-step count", card_field(time_step_fraction)));
  t.push_back(per_entity("C11", "(//(8X,2A8))", waterbody_count, waterbodies, fields(c11_switch_1, c11_switch_2)));
  // The sign of the two head segments carries meaning, since set_branch_links treats zero,
  // positive, negative and -1 differently, and it may turn a negative upstream head positive. The
  // slope has three implied decimals: "10" without a point is read as 0.010, while "0.01" is taken
  // as written.
  t.push_back(per_entity("C12", "(//(8X,7I8,F8.3))", branch_count, branches,
                         fields(branch_upstream_segment, branch_downstream_segment, branch_upstream_head_segment,
                                branch_downstream_head_segment, branch_card_field5, branch_card_field6,
                                branch_min_active_layers, branch_slope)));
  // The first and last branch read here decide which branches a waterbody covers, both for its
  // link flags and for the segment range of its bathymetry file, so they must refer to branches of
  // card C12.
  t.push_back(per_entity("C13", "(//(8X,3F8.0,3I8))", waterbody_count, waterbodies,
                         fields(c13_value_1, c13_value_2, waterbody_bottom_elevation, waterbody_first_branch,
                                waterbody_last_branch, waterbody_start_branch)));
  t.push_back(per_entity("C14", "(//(8X,2F8.0,A8))", waterbody_count, waterbodies,
                         fields(c14_value, c14_value_2, fresh_salt_keyword)));
  t.push_back(per_entity("C15", "(//(8X,6A8))", waterbody_count, waterbodies,
                         fields(c15_switch_1, c15_switch_2, c15_switch_3, c15_switch_4, c15_switch_5, c15_switch_6)));
  t.push_back(per_entity("C16", "(//(8X,4A8))", waterbody_count, waterbodies,
                         fields(c16_switch_1, c16_switch_2, c16_switch_3, c16_switch_4)));
  t.push_back(per_entity("C17", "(//(8X,3A8))", branch_count, branches,
                         fields(c17_switch_1, c17_switch_2, c17_switch_3)));
  // Five words and four numbers fill columns 9 to 80 exactly, which leaves no room for another
  // field on this card.
  t.push_back(per_entity("C18", "(//(8X,5A8,4F8.0))", waterbody_count, waterbodies,
                         fields(term_keyword, c18_switch_2, c18_switch_3, c18_switch_4, c18_switch_5, c18_value_1,
                                c18_value_2, c18_value_3, c18_value_4)));
  t.push_back(per_entity("C19", "(//(8X,2A8,6F8.0))", waterbody_count, waterbodies,
                         fields(c19_switch, detail_keyword, c19_value_1, c19_value_2, c19_value_3, c19_value_4,
                                c19_value_5, c19_value_6)));
  t.push_back(per_entity("C20", "(//(8X,A8,F8.0))", waterbody_count, waterbodies,
                         fields(upwind_ultimate_keyword, c20_value)));
  // The keyword comes after the six numbers, in columns 57 to 64, unlike C18 to C20 and C22, where
  // the words come first.
  t.push_back(per_entity("C21", "(//(8X,6F8.0,A8))", waterbody_count, waterbodies,
                         fields(c21_value_1, c21_value_2, c21_value_3, c21_value_4, c21_value_5, c21_value_6,
                                mann_keyword)));
  t.push_back(per_entity("C22", "(//(8X,2A8,F8.0))", waterbody_count, waterbodies,
                         fields(c22_keyword, imp_keyword, c22_value)));
}

// C23 supplies the number of structures of each branch, and C24 to C29 are sized by it, so these
// rows cannot be moved ahead of it. The connection cards depend only on their four counts, which
// no row of this table fills.
void structure_and_connection_cards(std::vector<ControlCard>& t) {
  // A list of one value per branch whose group holds one field: one line per branch.
  t.push_back(list("C23", "(//(8X,I8))", branch_count, branches, card_field(branch_structure_count)));
  // The layout has no leading slashes because it describes the lines of one branch only, not the
  // whole card. A branch with 12 structures has nine values on its first line and three on its
  // second; the next branch starts on a new line.
  t.push_back(per_entity_list("C24", "(:8X,9A8)", branch_count, "branch", branch_structure_count, "structure count",
                              card_field(branch_structure_switch)));
  // C25 to C29 repeat the shape of C24 and share its lengths, so value n of a branch on each of
  // these cards belongs to the same structure. Only the field type changes: integers, words or
  // reals.
  t.push_back(per_entity_list("C25", "(:8X,9I8)", branch_count, "branch", branch_structure_count, "structure count",
                              card_field(branch_structure_c25_input)));
  t.push_back(per_entity_list("C26", "(:8X,9I8)", branch_count, "branch", branch_structure_count, "structure count",
                              card_field(branch_structure_c26_input)));
  t.push_back(per_entity_list("C27", "(:8X,9A8)", branch_count, "branch", branch_structure_count, "structure count",
                              card_field(branch_structure_keyword_input)));
  t.push_back(per_entity_list("C28", "(:8X,9F8.0)", branch_count, "branch", branch_structure_count,
                              "structure count", card_field(branch_structure_c28_input)));
  t.push_back(per_entity_list("C29", "(:8X,9F8.0)", branch_count, "branch", branch_structure_count,
                              "structure count", card_field(branch_structure_c29_input)));

  // Kind c first, then b, a and d, although card C03 counts them a, b, c, d.
  const char* const connections = "connection count";
  // Two segments, six values and a keyword fill columns 9 to 80, with the keyword in columns 73 to
  // 80. The keyword's place differs between the kinds because they have different numbers of
  // values.
  t.push_back(per_entity("C30", "(//(:8X,2I8,6F8.0,A8))", connection_c_count, connections,
                         fields(connection_c_upstream_segment, connection_c_downstream_segment, connection_c_value_1,
                                connection_c_value_2, connection_c_value_3, connection_c_value_4, connection_c_value_5,
                                connection_c_value_6, connection_c_down_keyword)));
  // C31 and C32 have identical layouts, so nothing in the text of a line tells them apart. Only
  // their order in the table sends the values to the right arrays.
  t.push_back(per_entity("C31", "(//(:8X,A8,2F8.0,2I8))", connection_c_count, connections,
                         fields(connection_c_c31_keyword, connection_c_c31_value_1, connection_c_c31_value_2,
                                connection_c_c31_integer_1, connection_c_c31_integer_2)));
  t.push_back(per_entity("C32", "(//(:8X,A8,2F8.0,2I8))", connection_c_count, connections,
                         fields(connection_c_c32_keyword, connection_c_c32_value_1, connection_c_c32_value_2,
                                connection_c_c32_integer_1, connection_c_c32_integer_2)));
  // Kind b has one value fewer than kind c, which moves its keyword to columns 65 to 72.
  t.push_back(per_entity("C33", "(//(:8X,2I8,5F8.0,A8))", connection_b_count, connections,
                         fields(connection_b_upstream_segment, connection_b_downstream_segment, connection_b_value_1,
                                connection_b_value_2, connection_b_value_3, connection_b_value_4, connection_b_value_5,
                                connection_b_down_keyword)));
  t.push_back(per_entity("C34", "(//(:8X,A8,2F8.0,2I8))", connection_b_count, connections,
                         fields(connection_b_c34_keyword, connection_b_c34_value_1, connection_b_c34_value_2,
                                connection_b_c34_integer_1, connection_b_c34_integer_2)));
  t.push_back(per_entity("C35", "(//(:8X,A8,2F8.0,2I8))", connection_b_count, connections,
                         fields(connection_b_c35_keyword, connection_b_c35_value_1, connection_b_c35_value_2,
                                connection_b_c35_integer_1, connection_b_c35_integer_2)));
  // The integer stands directly after the keyword here, in columns 17 to 24, not behind the reals
  // as on C34 and C35. Only kinds b and a have a card of this form; the one for kind a is C41.
  t.push_back(per_entity("C36", "(//(:8X,A8,I8,3F8.0))", connection_b_count, connections,
                         fields(connection_b_c36_keyword, connection_b_c36_integer, connection_b_c36_value_1,
                                connection_b_c36_value_2, connection_b_c36_value_3)));
  // Ten fields: the keyword stands in columns 81 to 88.
  t.push_back(per_entity("C37", "(//(:8X,2I8,7F8.0,A8))", connection_a_count, connections,
                         fields(connection_a_upstream_segment, connection_a_downstream_segment, connection_a_value_1,
                                connection_a_value_2, connection_a_value_3, connection_a_value_4, connection_a_value_5,
                                connection_a_value_6, connection_a_value_7, connection_a_down_keyword)));
  // A card that only kind a has: four reals, then a keyword in columns 41 to 48.
  t.push_back(per_entity("C38", "(//(:8X,4F8.0,A8))", connection_a_count, connections,
                         fields(connection_a_c38_value_1, connection_a_c38_value_2, connection_a_c38_value_3,
                                connection_a_c38_value_4, connection_a_c38_keyword)));
  t.push_back(per_entity("C39", "(//(:8X,A8,2F8.0,2I8))", connection_a_count, connections,
                         fields(connection_a_c39_keyword, connection_a_c39_value_1, connection_a_c39_value_2,
                                connection_a_c39_integer_1, connection_a_c39_integer_2)));
  t.push_back(per_entity("C40", "(//(:8X,A8,2F8.0,2I8))", connection_a_count, connections,
                         fields(connection_a_c40_keyword, connection_a_c40_value_1, connection_a_c40_value_2,
                                connection_a_c40_integer_1, connection_a_c40_integer_2)));
  t.push_back(per_entity("C41", "(//(:8X,A8,I8,3F8.0))", connection_a_count, connections,
                         fields(connection_a_c41_keyword, connection_a_c41_integer, connection_a_c41_value_1,
                                connection_a_c41_value_2, connection_a_c41_value_3)));
  // The same columns as C30, but sized by the kind d count and stored in the kind d arrays.
  t.push_back(per_entity("C42", "(//(:8X,2I8,6F8.0,A8))", connection_d_count, connections,
                         fields(connection_d_upstream_segment, connection_d_downstream_segment, connection_d_value_1,
                                connection_d_value_2, connection_d_value_3, connection_d_value_4, connection_d_value_5,
                                connection_d_value_6, connection_d_down_keyword)));
  // Kind d has one card of this form where the other three kinds have two.
  t.push_back(per_entity("C43", "(//(:8X,A8,2F8.0,2I8))", connection_d_count, connections,
                         fields(connection_d_c43_keyword, connection_d_c43_value_1, connection_d_c43_value_2,
                                connection_d_c43_integer_1, connection_d_c43_integer_2)));
}

// Barriers, withdrawals and tributaries are stored by property, not by entity: a card holds one
// property for the whole set, nine to a line. Position n must therefore mean the same entity on
// each card of its group.
void barrier_withdrawal_tributary_cards(std::vector<ControlCard>& t) {
  const char* const barriers = "barrier count";
  // With 12 barriers, C44, C45 and C46 each have two data lines, of nine and three values. The
  // segment, top layer and bottom layer of barrier 10 are then the first value on the second line
  // of each card.
  t.push_back(list("C44", "(//(:8X,9I8))", interior_barrier_count, barriers, card_field(interior_barrier_segment)));
  t.push_back(list("C45", "(//(:8X,9I8))", interior_barrier_count, barriers, card_field(interior_barrier_top_layer)));
  t.push_back(
      list("C46", "(//(:8X,9I8))", interior_barrier_count, barriers, card_field(interior_barrier_bottom_layer)));
  const char* const withdrawals = "withdrawal count";
  // Five parallel lists under the withdrawal count. The switches come first, and the type of each
  // later card follows its target array: integers for the segment and for C50 and C51, reals for
  // C49.
  t.push_back(list("C47", "(//(:8X,9A8))", withdrawal_count, withdrawals, card_field(withdrawal_switch)));
  t.push_back(list("C48", "(//(:8X,9I8))", withdrawal_count, withdrawals, card_field(withdrawal_segment)));
  t.push_back(list("C49", "(//(:8X,9F8.0))", withdrawal_count, withdrawals, card_field(withdrawal_c49_value)));
  t.push_back(list("C50", "(//(:8X,9I8))", withdrawal_count, withdrawals, card_field(withdrawal_c50_integer)));
  t.push_back(list("C51", "(//(:8X,9I8))", withdrawal_count, withdrawals, card_field(withdrawal_c51_integer)));
  const char* const tributaries = "tributary count";
  // Five parallel lists under the tributary count, the first two of words, then the segments and
  // two lists of reals.
  t.push_back(list("C52", "(//(:8X,9A8))", tributary_count, tributaries, card_field(specify_density_keyword)));
  t.push_back(list("C53", "(//(:8X,9A8))", tributary_count, tributaries, card_field(tributary_switch)));
  t.push_back(list("C54", "(//(:8X,9I8))", tributary_count, tributaries, card_field(tributary_segment)));
  t.push_back(list("C55", "(//(:8X,9F8.0))", tributary_count, tributaries, card_field(tributary_c55_value)));
  t.push_back(list("C56", "(//(:8X,9F8.0))", tributary_count, tributaries, card_field(tributary_c56_value)));
  // One switch per branch on a line of its own, in columns 9 to 16, although the switches of C53
  // just before are packed nine to a line.
  t.push_back(per_entity("C57", "(//(8X,A8))", branch_count, branches, fields(branch_c57_switch)));
  // Six values into a layout of nine fields: columns 57 to 80 are ignored.
  t.push_back(single_line("C58", "(//(:8X,9I8))",
                          fields(c58_value_1, c58_value_2, c58_value_3, c58_branch, c58_value_5, c58_layer)));
}

// A per-waterbody list of an output group: waterbody jw holds counts(jw) values.
ControlCard group_list(const char* name, const char* layout, const Array<INTEGER>& counts, const char* count_name,
                       CardField table) {
  // The lengths overload is used, so each waterbody may have its own number of entries, and entry
  // j of waterbody jw goes to (j, jw), the order in which the clock set-up addresses the date
  // tables.
  return per_entity_list(name, layout, waterbody_count, "waterbody", counts, count_name, table);
}

// Each output group opens with a card that holds its counts, followed by the lists sized by those
// counts. A new list belongs after its group's count card; placed before it, it would be sized by
// a count that has not been read.
void output_control_cards(std::vector<ControlCard>& t) {
  t.push_back(single_line("C59", "(//8X,A8)", fields(selector_option)));
  // The entities are the outputs and the values along a line are the waterbodies, so the option is
  // addressed as (output, waterbody). With 12 waterbodies each output takes two lines.
  t.push_back(per_entity_list("C60", "(:8X,9A8)", hydro_output_count, "hydrodynamic output", waterbody_count,
                              waterbodies, ListAxis::second_index, fields(hydro_output_option)));

  const char* const dates = "date count";
  // Two independent counts per waterbody: the first sizes C62 and C63, the second sizes C64.
  t.push_back(per_entity("C61", "(//(8X,A8,2I8))", waterbody_count, waterbodies,
                         fields(output_group_1_switch, output_group_1_date_count, output_group_1_segment_count)));
  // Only the first entries of a column are filled from the card. The clock set-up later fills
  // those past the count with end_day + 1, and on a cold start raises earlier dates to the start
  // day, so these values are not final after reading.
  t.push_back(group_list("C62", "(:8X,9F8.0)", output_group_1_date_count, dates, card_field(output_group_1_dates)));
  // Sized by the same date count as C62, so value n goes with date n of the same waterbody.
  t.push_back(
      group_list("C63", "(:8X,9F8.0)", output_group_1_date_count, dates, card_field(output_group_1_date_values)));
  t.push_back(group_list("C64", "(:8X,9I8)", output_group_1_segment_count, "segment count",
                         card_field(output_group_1_segments)));

  // This group has no item list, so its card holds a single count and only two lists follow.
  t.push_back(per_entity("C65", "(//(8X,A8,I8))", waterbody_count, waterbodies,
                         fields(output_group_2_switch, output_group_2_date_count)));
  t.push_back(group_list("C66", "(:8X,9F8.0)", output_group_2_date_count, dates, card_field(output_group_2_dates)));
  t.push_back(
      group_list("C67", "(:8X,9F8.0)", output_group_2_date_count, dates, card_field(output_group_2_date_values)));

  // The third field sizes the item list C71 alone; C69 and C70 follow the date count in the second
  // field.
  t.push_back(per_entity("C68", "(//(8X,A8,2I8))", waterbody_count, waterbodies,
                         fields(output_group_3_switch, output_group_3_date_count, output_group_3_item_count)));
  t.push_back(group_list("C69", "(:8X,9F8.0)", output_group_3_date_count, dates, card_field(output_group_3_dates)));
  t.push_back(
      group_list("C70", "(:8X,9F8.0)", output_group_3_date_count, dates, card_field(output_group_3_date_values)));
  t.push_back(
      group_list("C71", "(:8X,9I8)", output_group_3_item_count, "item count", card_field(output_group_3_items)));

  t.push_back(per_entity("C72", "(//(8X,A8,2I8))", waterbody_count, waterbodies,
                         fields(output_group_4_switch, output_group_4_date_count, output_group_4_item_count)));
  t.push_back(group_list("C73", "(:8X,9F8.0)", output_group_4_date_count, dates, card_field(output_group_4_dates)));
  t.push_back(
      group_list("C74", "(:8X,9F8.0)", output_group_4_date_count, dates, card_field(output_group_4_date_values)));
  t.push_back(
      group_list("C75", "(:8X,9I8)", output_group_4_item_count, "item count", card_field(output_group_4_items)));

  t.push_back(per_entity("C76", "(//(8X,A8,I8))", waterbody_count, waterbodies,
                         fields(output_group_5_switch, output_group_5_date_count)));
  t.push_back(group_list("C77", "(:8X,9F8.0)", output_group_5_date_count, dates, card_field(output_group_5_dates)));
  t.push_back(
      group_list("C78", "(:8X,9F8.0)", output_group_5_date_count, dates, card_field(output_group_5_date_values)));

  // The contour output group.
  t.push_back(per_entity("C79", "(//(8X,A8,I8))", waterbody_count, waterbodies,
                         fields(contour_output_switch, contour_date_count)));
  // The contour dates get the same later treatment as those of the numbered groups, because they
  // stand in the same table of date lists in the clock set-up.
  t.push_back(group_list("C80", "(:8X,9F8.0)", contour_date_count, dates, card_field(contour_dates)));
  t.push_back(group_list("C81", "(:8X,9F8.0)", contour_date_count, dates, card_field(contour_date_values)));

  t.push_back(per_entity("C82", "(//(8X,A8,I8))", waterbody_count, waterbodies,
                         fields(output_group_7_file_format, output_group_7_date_count)));
  t.push_back(group_list("C83", "(:8X,9F8.0)", output_group_7_date_count, dates, card_field(output_group_7_dates)));
  t.push_back(
      group_list("C84", "(:8X,9F8.0)", output_group_7_date_count, dates, card_field(output_group_7_date_values)));

  // Global groups have one date list for the whole model, so both counts fit on a single line and
  // plain lists follow. The date count sizes C86 and C87, the item count C88 and C89.
  t.push_back(single_line("C85", "(//8X,A8,2I8)", fields(card85_switch, card85_date_count, card85_item_count)));
  t.push_back(list("C86", "(//(:8X,9F8.0))", card85_date_count, dates, card_field(card85_dates)));
  t.push_back(list("C87", "(//(:8X,9F8.0))", card85_date_count, dates, card_field(card85_date_values)));
  t.push_back(list("C88", "(//(:8X,9I8))", card85_item_count, "item count", card_field(card85_items)));
  t.push_back(list("C89", "(//(:8X,9F8.0))", card85_item_count, "item count", card_field(card85_item_values)));

  t.push_back(single_line("C90", "(//8X,A8,2I8)", fields(card90_switch, card90_date_count, card90_item_count)));
  // On a cold start these dates are left as read even when they lie before the start day, unlike
  // those of C86 and C95. The entries past the count are still set beyond the end of the run.
  t.push_back(list("C91", "(//(:8X,9F8.0))", card90_date_count, dates, card_field(card90_dates)));
  t.push_back(list("C92", "(//(:8X,9F8.0))", card90_date_count, dates, card_field(card90_date_values)));
  // Without a colon the format reaches its first integer field before it stops when there are no
  // items. For input this makes no difference, since no value is taken. This group has no card of
  // item values to match C89.
  t.push_back(list("C93", "(//(8X,9I8))", card90_item_count, "item count", card_field(card90_items)));

  // The date count stands between two words, in columns 17 to 24, and sizes C95 and C96. Both
  // words are only stored here; flags such as restart_in are separate variables.
  t.push_back(single_line("C94", "(//8X,A8,I8,A8)", fields(restart_card_switch, restart_date_count, restart_in_option)));
  t.push_back(list("C95", "(//(:8X,9F8.0))", restart_date_count, dates, card_field(restart_dates)));
  t.push_back(list("C96", "(//(:8X,9F8.0))", restart_date_count, dates, card_field(restart_date_values)));

  t.push_back(single_line("C97", "(//8X,2A8,I8)", fields(constituents_option, algal_group_option, card97_integer)));
}

// C98 is one line per constituent. The cards after it are tables whose lines run over waterbodies,
// branches or tributaries, so a constituent may need several lines on them. The second index of
// each such table is the one that runs along the line.
void constituent_cards(std::vector<ControlCard>& t) {
  const char* const constituents = "constituent count";
  // No label field: the name is in columns 1 to 8.
  t.push_back(per_entity("C98", "(//(2A8))", constituent_count, constituents,
                         fields(constituent_short_name, constituent_active_option)));
  // The name in columns 1 to 8, then the options; continuation lines from column 1.
  t.push_back(per_entity_list("C99", "(A8,(:9A8))", derived_quantity_count, "derived quantity", waterbody_count,
                              waterbodies, ListAxis::second_index, fields(derived_short_name, derived_output_option)));
  // Unlike C99, the first eight columns are skipped on continuation lines too, so with 12
  // waterbodies the tenth option stands in columns 9 to 16 of the second line, not in columns 1 to
  // 8.
  t.push_back(per_entity_list("C100", "(:8X,9A8)", derived_flux_count, "derived flux", waterbody_count, waterbodies,
                              ListAxis::second_index, fields(flux_output_option)));
  t.push_back(per_entity_list("C101", "(:8X,9F8.0)", constituent_count, "constituent", waterbody_count, waterbodies,
                              ListAxis::second_index, fields(constituent_waterbody_value)));
  t.push_back(per_entity_list("C102", "(:8X,9A8)", constituent_count, "constituent", waterbody_count, waterbodies,
                              ListAxis::second_index, fields(constituent_output_switch)));
  // C103, C105 and C106 have one option per branch and C104 one per tributary. The four layouts
  // are the same, so only the order of the rows and the length count keep them apart.
  t.push_back(per_entity_list("C103", "(:8X,9A8)", constituent_count, "constituent", branch_count, branches,
                              ListAxis::second_index, fields(branch_constituent_option_a)));
  t.push_back(per_entity_list("C104", "(:8X,9A8)", constituent_count, "constituent", tributary_count,
                              "tributary count", ListAxis::second_index, fields(tributary_constituent_option)));
  t.push_back(per_entity_list("C105", "(:8X,9A8)", constituent_count, "constituent", branch_count, branches,
                              ListAxis::second_index, fields(branch_constituent_option_b)));
  t.push_back(per_entity_list("C106", "(:8X,9A8)", constituent_count, "constituent", branch_count, branches,
                              ListAxis::second_index, fields(branch_constituent_option_c)));
}

// These rows follow the order of the file, not that of their subjects, so waterbody, algal,
// epiphyton and CBOD cards are mixed. The number in a target's name does not show on which card it
// stands.
void parameter_cards(std::vector<ControlCard>& t) {
  const char* const algal = "algal group count";
  const char* const epiphyton = "epiphyton group count";
  const char* const cbod = "CBOD group count";
  t.push_back(per_entity("C107", "(//(8X,4F8.0,2A8))", waterbody_count, waterbodies,
                         fields(c107_parameter_1, c107_parameter_2, c107_parameter_3, c107_parameter_4, c107_switch_5,
                                c107_switch_6)));
  // One value per algal group, nine groups to a line, whereas C111 to C113 give each group a line
  // of its own. With 12 groups this card has two data lines and C111 has twelve.
  t.push_back(list("C108", "(//(8X,9F8.0))", algal_group_count, algal, card_field(algal_group_parameter_01)));
  t.push_back(per_entity("C109", "(//(8X,4F8.0))", generic_constituent_count, "generic constituent count",
                         fields(generic_constituent_parameter_1, generic_constituent_rate_2,
                                generic_constituent_rate_3, generic_constituent_rate_4)));
  t.push_back(list("C110", "(//(8X,9F8.0))", suspended_solids_count, "suspended-solids count",
                   card_field(suspended_solids_rate)));
  // Nine reals fill columns 9 to 80, so the remaining parameters of a group continue on C112 and
  // C113.
  t.push_back(per_entity("C111", "(//(8X,9F8.0))", algal_group_count, algal,
                         fields(algal_group_rate_02, algal_group_rate_03, algal_group_rate_04, algal_group_rate_05,
                                algal_group_rate_06, algal_group_parameter_07, algal_group_parameter_08,
                                algal_group_parameter_09, algal_group_parameter_10)));
  t.push_back(per_entity("C112", "(//(8X,8F8.0))", algal_group_count, algal,
                         fields(algal_group_parameter_11, algal_group_parameter_12, algal_group_parameter_13,
                                algal_group_parameter_14, algal_group_parameter_15, algal_group_parameter_16,
                                algal_group_parameter_17, algal_group_parameter_18)));
  // The seventh field is an integer among reals. The I8 in the layout and the element type of
  // algal_group_parameter_25 must agree, so neither can be changed alone.
  t.push_back(per_entity("C113", "(//(8X,6F8.0,I8,F8.0))", algal_group_count, algal,
                         fields(algal_group_parameter_19, algal_group_parameter_20, algal_group_parameter_21,
                                algal_group_parameter_22, algal_group_parameter_23, algal_group_parameter_24,
                                algal_group_parameter_25, algal_group_parameter_26)));
  // C114 to C116 are the tables with first_index: a line belongs to an epiphyton group, but the
  // array is addressed as (waterbody, group). The tables of constituents and outputs are addressed
  // the other way round.
  t.push_back(per_entity_list("C114", "(8X,9A8)", epiphyton_group_count, "epiphyton group", waterbody_count,
                              waterbodies, ListAxis::first_index, fields(epiphyton_switch_a)));
  t.push_back(per_entity_list("C115", "(8X,9A8)", epiphyton_group_count, "epiphyton group", waterbody_count,
                              waterbodies, ListAxis::first_index, fields(epiphyton_switch_b)));
  t.push_back(per_entity_list("C116", "(8X,9F8.0)", epiphyton_group_count, "epiphyton group", waterbody_count,
                              waterbodies, ListAxis::first_index, fields(epiphyton_value)));
  t.push_back(per_entity("C117", "(//(8X,8F8.0))", epiphyton_group_count, epiphyton,
                         fields(epiphyton_group_rate_01, epiphyton_group_rate_02, epiphyton_group_rate_03,
                                epiphyton_group_rate_04, epiphyton_group_rate_05, epiphyton_group_parameter_06,
                                epiphyton_group_parameter_07, epiphyton_group_parameter_08)));
  // The third field is read as an integer, so epiphyton_group_parameter_11 must keep an integer
  // element type.
  t.push_back(per_entity("C118", "(//(8X,2F8.0,I8,F8.0))", epiphyton_group_count, epiphyton,
                         fields(epiphyton_group_parameter_09, epiphyton_group_parameter_10,
                                epiphyton_group_parameter_11, epiphyton_group_parameter_12)));
  t.push_back(per_entity("C119", "(//(8X,8F8.0))", epiphyton_group_count, epiphyton,
                         fields(epiphyton_group_parameter_13, epiphyton_group_parameter_14,
                                epiphyton_group_parameter_15, epiphyton_group_parameter_16,
                                epiphyton_group_parameter_17, epiphyton_group_parameter_18,
                                epiphyton_group_parameter_19, epiphyton_group_parameter_20)));
  t.push_back(per_entity("C120", "(//(8X,6F8.0))", epiphyton_group_count, epiphyton,
                         fields(epiphyton_group_parameter_21, epiphyton_group_parameter_22,
                                epiphyton_group_parameter_23, epiphyton_group_parameter_24,
                                epiphyton_group_parameter_25, epiphyton_group_parameter_26)));
  t.push_back(per_entity("C121", "(//(8X,3F8.0))", waterbody_count, waterbodies,
                         fields(c121_rate_1, c121_rate_2, c121_rate_3)));
  t.push_back(per_entity("C122", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c122_rate_1, c122_rate_2, c122_rate_3, c122_rate_4)));
  t.push_back(per_entity("C123", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c123_parameter_1, c123_parameter_2, c123_parameter_3, c123_parameter_4)));
  t.push_back(per_entity("C124", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c124_parameter_1, c124_parameter_2, c124_parameter_3, c124_parameter_4)));
  // C125 and C126 each give a CBOD group one line of three values; together they supply its six
  // values.
  t.push_back(per_entity("C125", "(//(8X,3F8.0))", cbod_group_count, cbod,
                         fields(cbod_group_rate_1, cbod_group_parameter_2, cbod_group_parameter_3)));
  t.push_back(per_entity("C126", "(//(8X,3F8.0))", cbod_group_count, cbod,
                         fields(cbod_group_parameter_4, cbod_group_parameter_5, cbod_group_parameter_6)));
  t.push_back(per_entity("C127", "(//(8X,2F8.0))", waterbody_count, waterbodies,
                         fields(c127_parameter_1, c127_parameter_2)));
  t.push_back(per_entity("C128", "(//(8X,2F8.0))", waterbody_count, waterbodies,
                         fields(c128_parameter_1, c128_rate_2)));
  t.push_back(per_entity("C129", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c129_parameter_1, c129_parameter_2, c129_parameter_3, c129_parameter_4)));
  t.push_back(per_entity("C130", "(//(8X,2F8.0))", waterbody_count, waterbodies, fields(c130_rate_1, c130_rate_2)));
  t.push_back(per_entity("C131", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c131_parameter_1, c131_parameter_2, c131_parameter_3, c131_parameter_4)));
  t.push_back(per_entity("C132", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c132_parameter_1, c132_rate_2, c132_rate_3, c132_parameter_4)));
  t.push_back(per_entity("C133", "(//(8X,2F8.0))", waterbody_count, waterbodies,
                         fields(c133_parameter_1, c133_rate_2)));
  // A list of one value per waterbody whose group holds one field: one line per waterbody.
  t.push_back(list("C134", "(//(8X,F8.0))", waterbody_count, waterbodies, card_field(c134_parameter)));
  t.push_back(per_entity("C135", "(//(8X,2F8.0))", waterbody_count, waterbodies,
                         fields(c135_parameter_1, c135_parameter_2)));
  // Parameters 27 and 28 continue the numbering of C113 but are read only here, because the file
  // places them after the waterbody cards. C137 does the same for the epiphyton groups.
  t.push_back(per_entity("C136", "(//(8X,2F8.0))", algal_group_count, algal,
                         fields(algal_group_parameter_27, algal_group_parameter_28)));
  t.push_back(per_entity("C137", "(//(8X,2F8.0))", epiphyton_group_count, epiphyton,
                         fields(epiphyton_group_parameter_27, epiphyton_group_parameter_28)));
  // The inner parentheses would allow the group to repeat, but with a single target it is used
  // once.
  t.push_back(single_line("C138", "(//(8X,F8.0))", fields(c138_parameter)));
  t.push_back(per_entity("C139", "(//(8X,2A8,4F8.0))", waterbody_count, waterbodies,
                         fields(c139_switch_1, c139_switch_2, c139_value, c139_rate_4, c139_segment_rate_factor,
                                c139_parameter_6)));
  t.push_back(per_entity("C140", "(//(8X,4F8.0))", waterbody_count, waterbodies,
                         fields(c140_parameter_1, c140_parameter_2, c140_parameter_3, c140_parameter_4)));
  // The only card of this group sized by the number of segments, packed nine to a line: 30
  // segments take four data lines, the last with three values.
  t.push_back(list("C141", "(//(8X,9F8.0))", segment_count, "segment count", card_field(segment_rate)));
  // Fields 3 to 6 with two implied decimals.
  t.push_back(per_entity("C142", "(//(8X,A8,I8,4F8.2))", waterbody_count, waterbodies,
                         fields(c142_switch_1, c142_parameter_2, c142_parameter_3, c142_parameter_4, c142_parameter_5,
                                c142_parameter_6)));
}

// File names: 72 characters in columns 9 to 80.
void file_name_cards(std::vector<ControlCard>& t) {
  // The A72 field is as wide as the TEXT<72> targets, so a name is neither cut nor extended when
  // stored.
  const char* const layout = "(//(8X,A72))";
  // For a name that belongs to the whole model. Both helpers capture the table and the layout by
  // reference, which is sound because they are called only inside this function.
  const auto one = [&](const char* name, TEXT<72>& v) { t.push_back(single_line(name, layout, fields(v))); };
  // For one name per entity, each on its own line. The count must again be a model variable, since
  // its address passes through to the row.
  const auto each = [&](const char* name, const INTEGER& count, const char* count_name, Array<TEXT<72>>& a) {
    t.push_back(per_entity(name, layout, count, count_name, fields(a)));
  };
  const char* const tributaries = "tributary count";
  // Also used in the failure report for a restart file whose time-step index lies outside the
  // schedule.
  one("C143", restart_input_file_name);
  one("C144", global_file_name_c144);
  one("C145", global_file_name_c145);
  one("C146", global_file_name_c146);
  one("C147", global_file_name_c147);
  // These files are connected later with status OLD, which in Fortran means that the file must
  // already exist.
  each("C148", waterbody_count, waterbodies, bathymetry_file_name);
  each("C149", waterbody_count, waterbodies, waterbody_file_name_c149);
  each("C150", waterbody_count, waterbodies, waterbody_file_name_c150);
  each("C151", waterbody_count, waterbodies, waterbody_file_name_c151);
  each("C152", waterbody_count, waterbodies, waterbody_file_name_c152);
  // Branch names come in two runs, C153 to C156 and C160 to C171, with the tributary names between
  // them. The rows must keep this order, since a name line does not say what it names.
  each("C153", branch_count, branches, branch_file_name_c153);
  each("C154", branch_count, branches, branch_file_name_c154);
  each("C155", branch_count, branches, branch_file_name_c155);
  each("C156", branch_count, branches, branch_file_name_c156);
  each("C157", tributary_count, tributaries, tributary_file_name_c157);
  each("C158", tributary_count, tributaries, tributary_file_name_c158);
  each("C159", tributary_count, tributaries, tributary_file_name_c159);
  each("C160", branch_count, branches, branch_file_name_c160);
  each("C161", branch_count, branches, branch_file_name_c161);
  each("C162", branch_count, branches, branch_file_name_c162);
  each("C163", branch_count, branches, branch_file_name_c163);
  each("C164", branch_count, branches, branch_file_name_c164);
  each("C165", branch_count, branches, branch_file_name_c165);
  each("C166", branch_count, branches, branch_file_name_c166);
  each("C167", branch_count, branches, branch_file_name_c167);
  each("C168", branch_count, branches, branch_file_name_c168);
  each("C169", branch_count, branches, branch_file_name_c169);
  each("C170", branch_count, branches, branch_file_name_c170);
  each("C171", branch_count, branches, branch_file_name_c171);
  each("C172", waterbody_count, waterbodies, waterbody_file_name_c172);
  each("C173", waterbody_count, waterbodies, waterbody_file_name_c173);
  each("C174", waterbody_count, waterbodies, waterbody_file_name_c174);
  each("C175", waterbody_count, waterbodies, contour_file_name);
  each("C176", waterbody_count, waterbodies, waterbody_file_name_c176);
  each("C177", waterbody_count, waterbodies, waterbody_file_name_c177);
  one("C178", global_file_name_c178);
  one("C179", global_file_name_c179);
}

}  // namespace

// Gives callers a shared, read-only list of rows. The rows are constant but the model values they
// point to are not: reading the cards through them fills the model state.
const std::vector<ControlCard>& control_card_table() {
  // Built on the first call and kept until the program ends; later calls return the same object.
  // C++ makes this initialisation happen once even if several threads call at the same time.
  static const std::vector<ControlCard> table = [] {
    std::vector<ControlCard> t;
    // Cards C06 to C179 make 179 - 6 + 1 = 174 rows. The number only avoids reallocation while the
    // rows are added; it sets no limit.
    t.reserve(174);
    // Each function appends to the end of the table, so the order of these seven calls is the
    // order of the cards in the file. Exchanging two calls would pair layouts with the wrong
    // lines.
    time_and_branch_cards(t);
    structure_and_connection_cards(t);
    barrier_withdrawal_tributary_cards(t);
    output_control_cards(t);
    constituent_cards(t);
    parameter_cards(t);
    file_name_cards(t);
    return t;
  }();
  return table;
}
