#pragma once
// Writers of the set-up's side inputs for tests: bathymetry files and the
// plot-definition file "graph.npt". Each renders the file's lines exactly as the
// readers expect them, so a test can change single fields or drop lines.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/case_writer.h"

namespace setup_files {

// `text` right-justified in an 8-column field (cut to its last 8 characters).
std::string field8(std::string_view text);
// A number in an 8-column field, written with three decimals ("  12.500").
std::string field8(double value);
// `count` numbers from `first` up by `step`, each as field8.
std::vector<std::string> number_fields(int count, double first, double step);

// One waterbody's bathymetry file. Every list holds 8-column field texts, ten to a
// line; a block opens with a blank line and a heading.
struct BathymetryFile {
  std::string title = "test bathymetry";
  // Headings hold numbers so that a reader out of step reads wrong values.
  std::string heading = "    99.0    99.0    99.0";
  std::vector<std::string> segment_lengths;     // segments first .. last
  std::vector<std::string> surface_elevations;  // segments first .. last
  std::vector<std::string> segment_values_3;    // segments first .. last
  std::vector<std::string> segment_values_4;    // segments first .. last
  std::vector<std::string> layer_thicknesses;   // layers 1 .. K
  std::vector<std::vector<std::string>> cell_widths;  // per segment first .. last, layers 1 .. K
  std::vector<std::string> trailing_lines;      // lines after the last block, which nothing reads
};

// A file for `segments` segments and `layers` layers whose every value tells where
// it belongs (segment i counted from 1 within the file, layer k):
// length 100 + i, elevation 200 + i, block 3 300 + i, block 4 400 + i,
// thickness k + 0.5, width 10 i + k. Add `offset` to every value.
BathymetryFile numbered_bathymetry(int segments, int layers, double offset = 0.0);

// The lines of the file, without line ends.
std::vector<std::string> bathymetry_lines(const BathymetryFile& file);

// One line of "graph.npt": a display name (43 columns), plot values, an option.
struct PlotLine {
  std::string name;
  std::string unit;  // the 9-column unit text of a hydrodynamic line
  std::vector<std::string> values;  // 8-column field texts: three, or two on a hydrodynamic line
  std::string option = "      ON";
};

struct GraphFile {
  std::vector<PlotLine> constituents;  // one per constituent
  std::vector<PlotLine> hydro;         // 15
  std::vector<PlotLine> derived;       // 23
};

// A complete file for `constituent_count` constituents; line j of each group holds
// the name "<group> j", the values j + 0.25, j + 0.5 (, j + 0.75) and "      ON".
GraphFile numbered_graph_file(int constituent_count);

// The lines of "graph.npt", without line ends: three heading lines, the
// constituents, two heading lines, the hydrodynamic lines, two heading lines, the
// derived quantities.
std::vector<std::string> graph_lines(const GraphFile& file);

// A plausible bathymetry for waterbody jw (from 1) of a case: segments of 1000.0,
// layers of 1.0, the initial surface three quarters up the waterbody's layers
// above its bottom elevation, and widths that narrow with depth; the boundary
// segments and the top and bottom layers have no width.
BathymetryFile case_bathymetry(const CaseDescription& c, int jw);

// Writes every waterbody's bathymetry file of the case (under its card C148 name)
// and "graph.npt" for its constituents into `folder`, with the case's line ends.
void write_case_side_files(const CaseDescription& c, const std::filesystem::path& folder = ".");

// Writes the lines, each ended by `line_end`.
void write_file_lines(const std::filesystem::path& path, const std::vector<std::string>& lines,
                 std::string_view line_end = "\r\n");

std::string read_whole_file(const std::filesystem::path& path);
void write_whole_file(const std::filesystem::path& path, std::string_view contents);

}  // namespace setup_files
