// The point lines of "cpl.dat" come from an editor of their own; the general
// write statement with the point layout must give the very same lines, also
// when consecutive lines repeat a value in a column or differ only in its bits.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "postproc/point_lines.h"
#include "tests/textio/edit_value_table.h"
#include "tests/textio/layout_test_lines.h"

namespace {

std::string general_line(const RecordLayout& layout, const float (&v)[5]) {
  LineSink sink;
  const OutItem list[] = {out(v[0]), out(v[1]), out(v[2]), out(v[3]), out(v[4])};
  const StatementResult r = write_statement(layout.parsed(), list, RecordSink{LineSink::put, &sink});
  EXPECT_EQ(r.outcome, StatementOutcome::complete);
  return sink.lines.size() == 1 ? sink.lines[0] : std::string();
}

TEST(PointLines, AgreeWithTheGeneralStatement) {
  const RecordLayout layout(point_line_layout);
  const std::vector<float> values = edit_value_table(300000);
  const std::size_t n = values.size();
  PointLineEditor editor;
  char line[point_line_length + 2];
  for (std::size_t j = 0; j < n; ++j) {
    // Columns that hold a value over runs of lines, as the distance over the
    // layers of a segment and the empty cells below the bottom do, next to
    // columns that change on every line; lines of 7 layers, whose elevations
    // change at every 13th visit of a layer.
    const std::size_t layer = j % 7;
    const float v[5] = {values[j / 13], values[(j / 91 * 7 + layer) % n], values[j],
                        j % 5 < 3 ? -99.0f : values[(j / 3 + 11) % n], values[(j / 2 + 5) % n]};
    editor.edit(line, layer, v[0], v[1], v[2], v[3], v[4]);
    ASSERT_EQ(std::string(line, point_line_length), general_line(layout, v))
        << "line " << j << " of " << std::hexfloat << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << " "
        << v[4];
  }
}

// Zeros of both signs, and NaNs that differ in their bits only, one after the
// other in the same column: the text kept for a column follows the value's bits.
TEST(PointLines, ValuesThatCompareEqualOrUnequalInTheirBits) {
  const RecordLayout layout(point_line_layout);
  const float nan_a = std::bit_cast<float>(std::uint32_t(0x7fc00000));
  const float nan_b = std::bit_cast<float>(std::uint32_t(0xffc00001));
  const float rows[][5] = {
      {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},           {-0.0f, -0.0f, -0.0f, -0.0f, -0.0f},
      {-0.04f, -0.04f, -0.04f, -0.04f, -0.04f}, {0.04f, 0.04f, 0.04f, 0.04f, 0.04f},
      {nan_a, nan_a, nan_a, nan_a, nan_a},      {nan_b, nan_b, nan_b, nan_b, nan_b},
      {750.0f, 101.25f, 12.5f, -99.0f, 8.2f},   {750.0f, 101.25f, 12.5f, -99.0f, 8.2f},
  };
  PointLineEditor editor;
  char line[point_line_length + 2];
  for (const auto& v : rows) {
    editor.edit(line, 2, v[0], v[1], v[2], v[3], v[4]);
    EXPECT_EQ(std::string(line, point_line_length), general_line(layout, v));
  }
  EXPECT_EQ(std::string(line, point_line_length), "   750.0  101.25   12.5      -99.0       8.20    ");
}

}  // namespace
