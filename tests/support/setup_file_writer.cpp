/*
 * Renders bathymetry files and "graph.npt" in three stages: numbers become 8-column texts held in
 * a struct, the struct becomes a list of lines, and the lines become bytes on disk. A test can
 * step in between stages to change one field or drop a line. write_case_side_files runs the whole
 * path for a case. Files are opened in binary mode, so the line ends chosen by the caller reach
 * the disk unchanged.
 */
#include "tests/support/setup_file_writer.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace setup_files {

std::string field8(std::string_view text) {
  // Cutting keeps later fields in their columns at the cost of leading digits: 12345.678 prints as
  // nine characters and becomes "2345.678". Numbers from -999.999 to 9999.999 fit whole.
  if (text.size() >= 8) return std::string(text.substr(text.size() - 8));
  return std::string(8 - text.size(), ' ') + std::string(text);
}

std::string field8(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%8.3f", value);
  return field8(std::string_view(buffer));
}

std::vector<std::string> number_fields(int count, double first, double step) {
  std::vector<std::string> fields;
  // Each value is computed from `first` rather than from its neighbour, so rounding does not build
  // up along the list. A count of zero or less gives an empty list.
  for (int j = 0; j < count; ++j) fields.push_back(field8(first + step * j));
  return fields;
}

BathymetryFile numbered_bathymetry(int segments, int layers, double offset) {
  BathymetryFile file;
  file.segment_lengths = number_fields(segments, offset + 101.0, 1.0);
  file.surface_elevations = number_fields(segments, offset + 201.0, 1.0);
  file.segment_values_3 = number_fields(segments, offset + 301.0, 1.0);
  file.segment_values_4 = number_fields(segments, offset + 401.0, 1.0);
  file.layer_thicknesses = number_fields(layers, offset + 1.5, 1.0);
  // Segment 2, layer 3 gets 20 + 1 + 2 = 23. Widths differ between segments for up to 10 layers;
  // layer 11 of segment 1 would equal layer 1 of segment 2, both 21.
  for (int i = 1; i <= segments; ++i) file.cell_widths.push_back(number_fields(layers, offset + 10.0 * i + 1.0, 1.0));
  return file;
}

namespace {

void add_block(std::vector<std::string>& lines, const std::string& heading, const std::vector<std::string>& fields) {
  lines.emplace_back();
  lines.push_back(heading);
  std::string line;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    line += fields[j];
    // Twelve fields give a line of ten and a line of two. When the count is a multiple of ten both
    // conditions hold at the last field, so no empty line follows; an empty list leaves just the
    // blank line and the heading.
    if ((j + 1) % 10 == 0 || j + 1 == fields.size()) {
      lines.push_back(line);
      line.clear();
    }
  }
}

std::string padded(std::string_view text, std::size_t width) {
  std::string s(text.substr(0, width < text.size() ? width : text.size()));
  s.resize(width, ' ');
  return s;
}

// Values start in column 46, or in column 54 on a hydrodynamic line, where the unit text takes
// nine more columns but one blank less precedes it. The value texts are joined as they are, so
// each must already be 8 columns wide.
std::string plot_line(const PlotLine& line, bool hydro) {
  std::string s = padded(line.name, 43);
  if (hydro) {
    s += ' ';
    s += padded(line.unit, 9);
  } else {
    s += "  ";
  }
  for (const std::string& v : line.values) s += v;
  s += line.option;
  return s;
}

std::vector<PlotLine> numbered_group(const char* group, int count, int values) {
  std::vector<PlotLine> lines;
  for (int j = 1; j <= count; ++j) {
    PlotLine line;
    line.name = std::string(group) + " " + std::to_string(j);
    // Set for each group, though plot_line writes it just for hydrodynamic lines.
    line.unit = "  unit   ";
    line.values = number_fields(values, j + 0.25, 0.25);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace

std::vector<std::string> bathymetry_lines(const BathymetryFile& file) {
  std::vector<std::string> lines{file.title};
  add_block(lines, file.heading, file.segment_lengths);
  add_block(lines, file.heading, file.surface_elevations);
  add_block(lines, file.heading, file.segment_values_3);
  add_block(lines, file.heading, file.segment_values_4);
  add_block(lines, file.heading, file.layer_thicknesses);
  for (const std::vector<std::string>& column : file.cell_widths) add_block(lines, file.heading, column);
  lines.insert(lines.end(), file.trailing_lines.begin(), file.trailing_lines.end());
  return lines;
}

GraphFile numbered_graph_file(int constituent_count) {
  GraphFile file;
  file.constituents = numbered_group("constituent", constituent_count, 3);
  file.hydro = numbered_group("hydro", 15, 2);
  file.derived = numbered_group("derived", 23, 3);
  return file;
}

std::vector<std::string> graph_lines(const GraphFile& file) {
  // Heading lines hold text in the value columns, which a reader out of step
  // would fail to read as numbers.
  const std::string heading = padded("heading", 45) + "   value   value   value  option";
  std::vector<std::string> lines{heading, heading, heading};
  for (const PlotLine& line : file.constituents) lines.push_back(plot_line(line, false));
  lines.push_back(heading);
  lines.push_back(heading);
  for (const PlotLine& line : file.hydro) lines.push_back(plot_line(line, true));
  lines.push_back(heading);
  lines.push_back(heading);
  for (const PlotLine& line : file.derived) lines.push_back(plot_line(line, false));
  return lines;
}

BathymetryFile case_bathymetry(const CaseDescription& c, int jw) {
  const CaseWaterbody& w = c.waterbodies.at(std::size_t(jw - 1));
  // The file also covers one boundary segment at each end: a branch from 2 to 11 gives segments 1
  // to 12.
  const int first = c.branches.at(std::size_t(w.first_branch - 1)).upstream_segment - 1;
  const int last = c.branches.at(std::size_t(w.last_branch - 1)).downstream_segment + 1;
  const int segments = last - first + 1 < 0 ? 0 : last - first + 1;
  const int layers = c.layer_count < 0 ? 0 : c.layer_count;
  // Counts the layers that have width: 6 layers give 4, each 1.0 thick, which puts the surface 3.0
  // above the bottom elevation.
  const double depth = layers > 2 ? layers - 2 : 0;
  BathymetryFile file;
  file.title = "bathymetry of waterbody " + std::to_string(jw);
  file.heading = "";
  file.segment_lengths = number_fields(segments, 1000.0, 0.0);
  file.surface_elevations = number_fields(segments, w.bottom_elevation + 0.75 * depth, 0.0);
  file.segment_values_3 = number_fields(segments, 0.0, 0.0);
  file.segment_values_4 = number_fields(segments, 0.0, 0.0);
  file.layer_thicknesses = number_fields(layers, 1.0, 0.0);
  for (int t = 1; t <= segments; ++t) {
    std::vector<std::string> column;
    for (int k = 1; k <= layers; ++k) {
      // With 6 layers an inner segment gets widths 0, 200, 195, 190, 185 and 0 from top to bottom.
      const bool wet = t > 1 && t < segments && k > 1 && k < layers;
      column.push_back(field8(wet ? 200.0 - 5.0 * (k - 2) : 0.0));
    }
    file.cell_widths.push_back(column);
  }
  return file;
}

void write_case_side_files(const CaseDescription& c, const std::filesystem::path& folder) {
  const std::string_view line_end = c.crlf_line_ends ? "\r\n" : "\n";
  for (int jw = 1; jw <= int(c.waterbodies.size()); ++jw)
    write_file_lines(folder / c.waterbodies[std::size_t(jw - 1)].bathymetry_file, bathymetry_lines(case_bathymetry(c, jw)),
                line_end);
  write_file_lines(folder / "graph.npt", graph_lines(numbered_graph_file(c.constituent_count())), line_end);
}

void write_file_lines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                 std::string_view line_end) {
  std::string contents;
  for (const std::string& line : lines) {
    contents += line;
    contents += line_end;
  }
  write_whole_file(path, contents);
}

std::string read_whole_file(const std::filesystem::path& path) {
  // A file that cannot be opened reads as empty text, the same as an empty file.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_whole_file(const std::filesystem::path& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), std::streamsize(contents.size()));
}

}  // namespace setup_files
