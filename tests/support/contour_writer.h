#pragma once
// Writes a contour output file of waterbody 1 in the model's layout from a
// described case: the header (segment ranges, bottom layers, lengths, layer
// thicknesses, constituent names) and one time record per entry of `records`.
// Values come from a plausible stratified profile unless a case supplies its own.
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The profile: warm at the surface, cold at the bottom, oxygen falling with
// depth, both changing over the days of the year.
float profile_temperature(int layer, int segment, float day);
float profile_oxygen(int layer, int segment, float day);
// Any constituent: the oxygen profile shifted by constituent, so that every
// constituent holds its own values.
float profile_concentration(int constituent, int layer, int segment, float day);

struct ContourBranch {
  int upstream = 2;
  int downstream = 2;
};

struct ContourRecord {
  float day = 1.0f;
  std::string month = "  January";  // written in 9 columns as it stands
  int day_of_month = 1;
  int year = 2000;
  int surface_layer = 2;
  std::vector<int> first_active;  // per branch of the case; empty: each branch's upstream segment
  std::vector<float> surface_depth;  // per segment (index i - 1); empty: 0.1 x segment number
};

struct ContourCase {
  int segment_count = 0;
  int layer_count = 0;
  int waterbody_count = 1;
  std::vector<ContourBranch> branches;  // the branches of waterbody 1, first to last
  std::vector<int> bottom_layer;        // per segment (index i - 1)
  std::vector<float> segment_length;    // per segment
  std::vector<float> layer_thickness;   // layer_count x waterbody_count, layer fastest
  // Active constituents (names in the header) and, of those, the ones whose
  // output is on (values in every record), both in the order the model writes them.
  std::vector<int> active_constituents;
  std::vector<int> output_constituents;
  int tributary_count = 0;
  // Per tributary: the constituents of its list whose output is on.
  std::vector<std::vector<int>> tributary_output_constituents;
  std::vector<ContourRecord> records;

  // Cell values of a record; the profile when not set.
  std::function<float(int layer, int segment, const ContourRecord&)> temperature;
  std::function<float(int constituent, int layer, int segment, const ContourRecord&)> concentration;

  std::string line_end = "\r\n";
};

// A case of `segments` segments and `layers` layers with one branch from
// segment 2 to segments - 1, bottom layer layers - 1 everywhere, segment
// lengths of 1000 and layer thicknesses of 1.
ContourCase simple_contour_case(int segments, int layers);

// Appends `count` records, one a day from Julian day `first_day` (day 1 is the
// first of January of `year`), each with the calendar date of its day (running
// into the following years past the end of `year`) and surface layer
// `surface_layer`.
void add_daily_records(ContourCase& c, float first_day, int count, int year, int surface_layer);

// The REAL that a value reads back as after the file's E13.6 editing.
float as_written(float value);

// The complete file text.
std::string contour_file_text(const ContourCase& c);
// Writes the text to `path` piece by piece, so that a file of any size can be
// made; false when the file cannot be written.
bool write_contour_file(const std::string& path, const ContourCase& c);

// Writes `text` to `path` as it stands.
void write_text_file(const std::string& path, const std::string& text);
// The file's bytes, or an empty string when it does not exist.
std::string read_text_file(const std::string& path);
// The lines of a text that ends its lines with `line_end` (the last line may
// have none).
std::vector<std::string> split_lines(const std::string& text, const std::string& line_end = "\r\n");

}  // namespace test_support
