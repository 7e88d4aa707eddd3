// "graph.npt", the model's plot definitions: one line per constituent, per
// hydrodynamic output quantity and per derived quantity.
#include <cstddef>
#include <string_view>
#include <vector>

#include "app/set_up_steps.h"
#include "state/model_state.h"
#include "textio/record_layout.h"
#include "textio/text_helpers.h"
#include "textio/unit_table.h"

namespace {

constexpr int plot_definition_unit = 40;  // free again once the bathymetry files are closed

// Constituent and derived-quantity lines share one layout; hydrodynamic lines carry
// a unit text in place of the third plot value.
const RecordLayout& constituent_lines() {
  static const RecordLayout layout("(///(A43,2X,3F8.0,A8))");
  return layout;
}
const RecordLayout& hydro_lines() {
  static const RecordLayout layout("(//(A43,1X,A9,2F8.0,A8))");
  return layout;
}
const RecordLayout& derived_lines() {
  static const RecordLayout layout("(//(A43,2X,3F8.0,A8))");
  return layout;
}

void read_constituent_group() {
  std::vector<InItem> list;
  list.reserve(std::size_t(constituent_count > 0 ? constituent_count : 0) * 5);
  for (INTEGER jc = 1; jc <= constituent_count; ++jc) {
    list.push_back(item(constituent_display_name(jc)));
    list.push_back(item(constituent_graph_value_1(jc)));
    list.push_back(item(constituent_graph_value_2(jc)));
    list.push_back(item(constituent_graph_value_3(jc)));
    list.push_back(item(constituent_graph_option(jc)));
  }
  read_with_layout(plot_definition_unit, constituent_lines(), list);
}

void read_hydro_group() {
  std::vector<InItem> list;
  list.reserve(std::size_t(hydro_output_count) * 5);
  for (INTEGER jh = 1; jh <= hydro_output_count; ++jh) {
    list.push_back(item(hydro_display_name(jh)));
    list.push_back(item(hydro_unit_text(jh)));
    list.push_back(item(hydro_graph_value_1(jh)));
    list.push_back(item(hydro_graph_value_2(jh)));
    list.push_back(item(hydro_graph_option(jh)));
  }
  read_with_layout(plot_definition_unit, hydro_lines(), list);
}

void read_derived_group() {
  std::vector<InItem> list;
  list.reserve(std::size_t(derived_quantity_count) * 5);
  for (INTEGER jd = 1; jd <= derived_quantity_count; ++jd) {
    list.push_back(item(derived_display_name(jd)));
    list.push_back(item(derived_graph_value_1(jd)));
    list.push_back(item(derived_graph_value_2(jd)));
    list.push_back(item(derived_graph_value_3(jd)));
    list.push_back(item(derived_graph_option(jd)));
  }
  read_with_layout(plot_definition_unit, derived_lines(), list);
}

// A display name such as "Dissolved oxygen, g/m^3" splits into the label before its
// first comma, the unit between that comma and the first caret after it, and the
// unit letter after that caret. A missing comma leaves the whole name as the label;
// a missing comma or caret leaves the unit and the letter blank.
void split_display_name(INTEGER jc) {
  const TEXT<43>& name = constituent_display_name(jc);
  constexpr int n = TEXT<43>::length;
  fill_blanks(constituent_unit_text(jc).c, TEXT<6>::length);
  fill_blanks(constituent_unit_letter(jc).c, TEXT<4>::length);
  const int comma = find_char(name, ',');
  if (comma == 0) {
    assign_text(constituent_label(jc), name);
    return;
  }
  assign_text(constituent_label(jc), std::string_view(name.c, comma - 1));
  const int caret_after_comma = find_char(name.c + comma, n - comma, '^');
  if (caret_after_comma == 0) return;
  const int caret = comma + caret_after_comma;
  assign_text(constituent_unit_text(jc), std::string_view(name.c + comma, caret - comma - 1));
  assign_text(constituent_unit_letter(jc), std::string_view(name.c + caret, n - caret));
}

}  // namespace

void read_plot_definitions() {
  connect_unit(plot_definition_unit, "graph.npt", "OLD");
  read_constituent_group();
  read_hydro_group();
  read_derived_group();
  disconnect_unit(plot_definition_unit);

  for (INTEGER jc = 1; jc <= constituent_count; ++jc) split_display_name(jc);
  for (INTEGER jh = 1; jh <= hydro_output_count; ++jh) adjust_left(hydro_unit_text(jh).c, TEXT<9>::length);
}
