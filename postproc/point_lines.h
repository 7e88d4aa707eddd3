#pragma once
// The point lines of "cpl.dat", one a point of a zone: distance, elevation,
// temperature and the ldom and doxy slots in the layout below. They are the
// bulk of the file, so they are edited here field by field into one line
// buffer rather than by walking the layout; the general statement with this
// layout writes the same characters.
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "state/element_types.h"
#include "textio/constant_width_editing.h"

// The layout of a point line, which the editor below follows.
inline constexpr const char* point_line_layout = "(F8.1,F8.2,1X,G10.3,2(1X,G10.3))";
inline constexpr int point_line_length = 49;

// Edits point lines. Consecutive lines often repeat a value in a column (the
// distance over the layers of a segment, the empty-cell value below the bottom),
// so each column keeps the value it last edited and the text that gave; the
// elevation keeps one per layer, as the layers of a zone mostly lie at the same
// elevations from segment to segment and from record to record.
class PointLineEditor {
 public:
  PointLineEditor() {
    edit_column<8, edit_f8_1>(distance_, 0.0f);
    for (Column<10>& c : values_) edit_column<10, edit_g10_3>(c, 0.0f);
  }

  // The point_line_length characters of one line of layer `layer` at `line`.
  void edit(char* line, std::size_t layer, REAL distance, REAL elevation, REAL temperature, REAL ldom, REAL doxy) {
    if (layer >= elevations_.size()) add_layers(layer + 1);
    take<8, edit_f8_1>(distance_, distance, line);
    take<8, edit_f8_2>(elevations_[layer], elevation, line + 8);
    line[16] = ' ';
    take<10, edit_g10_3>(values_[0], temperature, line + 17);
    line[27] = ' ';
    take<10, edit_g10_3>(values_[1], ldom, line + 28);
    line[38] = ' ';
    take<10, edit_g10_3>(values_[2], doxy, line + 39);
  }

 private:
  template <int width>
  struct Column {
    std::uint32_t bits = 0;
    char text[width];
  };

  template <int width, void (*editor)(char*, float)>
  static void edit_column(Column<width>& c, REAL value) {
    c.bits = std::bit_cast<std::uint32_t>(value);
    editor(c.text, value);
  }
  template <int width, void (*editor)(char*, float)>
  static void take(Column<width>& c, REAL value, char* field) {
    if (std::bit_cast<std::uint32_t>(value) != c.bits) edit_column<width, editor>(c, value);
    std::memcpy(field, c.text, width);
  }
  void add_layers(std::size_t count) {
    std::size_t n = elevations_.size();
    elevations_.resize(count);
    for (; n < count; ++n) edit_column<8, edit_f8_2>(elevations_[n], 0.0f);
  }

  Column<8> distance_;
  std::vector<Column<8>> elevations_;
  Column<10> values_[3];
};
