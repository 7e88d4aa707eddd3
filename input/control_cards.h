#pragma once
// The cards of the control file after the dimension cards, as data: each card
// says its shape, the count that decides its lines, its layout and the model
// values its fields fill, in field order. One interpreter reads them all.
#include <cstdint>
#include <vector>

#include "state/array.h"
#include "state/element_types.h"
#include "textio/items.h"

enum class CardShape : std::uint8_t {
  // One data line of scalar fields.
  single_line,
  // One line per entity holding that entity's fields; one ignored line when
  // there is none. Also the one-field lists of cards C23 and C134.
  per_entity,
  // N values of one table, nine (or as many as the layout's group holds) a line.
  list,
  // Two opening lines, then one statement per entity with that entity's list of
  // n(e) values; no data line at all when there is no entity.
  per_entity_list,
};

// Where the values of one field go: a scalar, or a model array (one element per
// entity, or a run of elements for a list).
struct CardField {
  ItemKind kind;
  int text_length;      // 8 or 72 for text fields
  void* scalar;         // single-line cards
  ArrayBase* array;     // every other card
};

CardField card_field(INTEGER& v);
CardField card_field(REAL& v);
CardField card_field(TEXT<8>& v);
CardField card_field(TEXT<72>& v);
CardField card_field(Array<INTEGER>& a);
CardField card_field(Array<REAL>& a);
CardField card_field(Array<TEXT<8>>& a);
CardField card_field(Array<TEXT<72>>& a);

// The axis along which a per-entity list runs in its (two-index) table.
enum class ListAxis : std::uint8_t {
  first_index,   // entity e, value i -> (i, e): consecutive elements
  second_index,  // entity e, value i -> (e, i)
};

struct ControlCard {
  const char* name = "";               // "C24"
  CardShape shape = CardShape::single_line;
  const char* layout = "";  // for a per-entity list, the layout of one entity's statement
  const INTEGER* count = nullptr;       // entities, or the values of a list
  const char* count_name = "";          // what the count counts, for reports
  // Per-entity lists: the length of entity e's list, from a table or one value for all.
  const Array<INTEGER>* lengths = nullptr;
  const INTEGER* length = nullptr;
  const char* length_name = "";
  const char* entity_name = "";
  ListAxis axis = ListAxis::first_index;
  // In field order; for a per-entity list, the entity's own fields (card C99's
  // name) and then, last, the table its list fills.
  std::vector<CardField> fields;
};

// Cards C06 to C179 in the order they are read.
const std::vector<ControlCard>& control_card_table();

// The grid as the control file gave it: waterbody branch ranges inside the
// branches, branch segment ranges leaving a boundary cell on each side, the
// start branch of a sloped waterbody one of its branches. Failure 70 on the
// control file otherwise.
void check_grid();
