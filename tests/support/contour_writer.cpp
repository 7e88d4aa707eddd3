/*
 * Turns a described case into contour file text, held whole in memory or streamed to a file, with
 * the same layout code for both. Writer gathers formatted lines, and write_contour walks the case
 * in file order: the header, then for each record a time block followed by one block per branch.
 * Cell values come from the case's own functions or, where these are not set, from a yearly
 * profile that is also open to other callers. Text and file helpers for reading results back stand
 * at the end.
 */
#include "tests/support/contour_writer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace test_support {

namespace {

constexpr double pi = 3.14159265358979323846;

// Surface temperature over the year: coldest in late winter, warmest in summer.
double surface_temperature(float day) { return 15.0 + 10.0 * std::sin(2.0 * pi * (double(day) - 110.0) / 365.0); }
// How strongly the column is layered: 0 in winter, 1 at the height of summer.
double stratification(float day) {
  // The sine is zero at day 80, peaks near day 171 and is back at zero near day 262. The negative
  // half is cut to 0, because a value near -1 would turn the decay in profile_temperature into
  // growth with depth.
  const double s = std::sin(2.0 * pi * (double(day) - 80.0) / 365.0);
  return s > 0.0 ? s : 0.0;
}

class Writer {
 public:
  // With a `sink`, the text goes to that file piece by piece instead of being
  // kept whole: a benchmark-sized file need not fit in memory.
  explicit Writer(const std::string& line_end, std::FILE* sink = nullptr) : line_end_(line_end), sink_(sink) {}

  void line(const std::string& text) {
    out_ += text;
    out_ += line_end_;
    // With a sink, the buffer is handed over once it reaches 1 MiB (2^20 bytes), which bounds the
    // memory used. Without one it just grows until text() is called.
    if (sink_ != nullptr && out_.size() >= (std::size_t(1) << 20)) flush();
  }
  // Writes what is held to the sink; false when the file refuses it.
  bool flush() {
    // Having no sink or nothing to write counts as success, so a caller can flush at the end in
    // either mode.
    if (sink_ == nullptr || out_.empty()) return true;
    const bool written = std::fwrite(out_.data(), 1, out_.size(), sink_) == out_.size();
    out_.clear();
    return written;
  }

  // Values `per_line` to a line in fields of `format`; an empty list is one empty line.
  template <class T>
  void values(const std::vector<T>& list, int per_line, const char* format) {
    // The format has to suit T, as the value goes through a variable argument list: %d for int, %E
    // for double.
    if (list.empty()) {
      line("");
      return;
    }
    std::string text;
    for (std::size_t n = 0; n < list.size(); ++n) {
      char field[64];
      std::snprintf(field, sizeof field, format, list[n]);
      text += field;
      // A line ends when it is full or the list is. With 9 per line, 20 values give lines of 9, 9
      // and 2, and 18 values give two lines with no empty one after them.
      if ((n + 1) % std::size_t(per_line) == 0 || n + 1 == list.size()) {
        line(text);
        text.clear();
      }
    }
  }
  void integers(const std::vector<int>& list, int per_line) { values(list, per_line, "%8d  "); }
  void reals(const std::vector<float>& list, int per_line) {
    std::vector<double> wide(list.begin(), list.end());
    values(wide, per_line, "%13.6E  ");
  }

  std::string text() const { return out_; }

 private:
  std::string line_end_;
  std::FILE* sink_;
  std::string out_;
};

// Entry i (from 1) of a per-segment list, `fallback` outside it: a case may
// describe ranges that leave its grid.
template <class T>
T at_segment(const std::vector<T>& list, int i, T fallback) {
  // The lower bound matters for i = 0, which would pass the size test and then index before the
  // first entry.
  return i >= 1 && std::size_t(i) <= list.size() ? list[std::size_t(i - 1)] : fallback;
}

// Gives exactly `width` characters: longer text is cut and shorter text is filled with blanks on
// the right.
std::string fixed(const std::string& s, std::size_t width) {
  std::string t = s.substr(0, width);
  t.resize(width, ' ');
  return t;
}

}  // namespace

// Decays exponentially from the surface value towards 5.5, faster when the column is layered.
// Layers up to 2 count as depth 0. On day 110 the surface is at 15 and the stratification about
// 0.494, so layer 5 (depth 3) gets 5.5 + 9.5 * exp(-0.9 * 0.694), about 10.59, and segment 4 adds
// 0.04.
float profile_temperature(int layer, int segment, float day) {
  const double top = surface_temperature(day);
  const double bottom = 5.5;
  const double depth = layer > 2 ? double(layer - 2) : 0.0;
  const double mixed = bottom + (top - bottom) * std::exp(-0.3 * depth * (0.2 + stratification(day)));
  return float(mixed + 0.01 * segment);
}

float profile_oxygen(int layer, int segment, float day) {
  const double depth = layer > 2 ? double(layer - 2) : 0.0;
  const double top = 14.6 - 0.3 * surface_temperature(day);
  // Warm surface water holds less oxygen: on day 110 the top value is 14.6 - 0.3 * 15 = 10.1.
  // Depth lowers it only while the column is layered, and the floor of 0.2 keeps deep layers
  // positive.
  const double value = top - 0.55 * depth * stratification(day) - 0.005 * segment;
  return float(value > 0.2 ? value : 0.2);
}

float profile_concentration(int constituent, int layer, int segment, float day) {
  // Constituent 1 equals the oxygen profile and each further one lies 0.5 higher, so constituent
  // 14 is 6.5 above it.
  return profile_oxygen(layer, segment, day) + 0.5f * float(constituent - 1);
}

namespace {

// Names are right-aligned in 9 characters, so the 9-column month field takes them unchanged.
const char* const month_names[] = {"  January", " February", "    March", "    April", "      May", "     June",
                                   "     July", "   August", "September", "  October", " November", " December"};

bool leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

void add_daily_records(ContourCase& c, float first_day, int count, int year, int surface_layer) {
  for (int n = 0; n < count; ++n) {
    ContourRecord r;
    r.day = first_day + float(n);
    // The fraction is dropped for the calendar only: r.day keeps it and goes on counting from the
    // first year. Whole years are taken off before months, so day 366 of 2001 becomes 1 January
    // 2002.
    int day = int(r.day);
    int y = year;
    while (day > (leap(y) ? 366 : 365)) day -= leap(y++) ? 366 : 365;
    // Built after y is settled, since February depends on it: day 60 is 29 February in 2000 but 1
    // March in 2001.
    const int month_days[] = {31, leap(y) ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 0;
    while (month < 11 && day > month_days[month]) day -= month_days[month++];
    r.month = month_names[month];
    r.day_of_month = day;
    r.year = y;
    r.surface_layer = surface_layer;
    c.records.push_back(r);
  }
}

float as_written(float value) {
  char field[32];
  // Seven significant digits do not identify every float, so the result can differ slightly from
  // `value`. Expected values need this same rounding before an exact comparison.
  std::snprintf(field, sizeof field, "%13.6E", double(value));
  return std::strtof(field, nullptr);
}

ContourCase simple_contour_case(int segments, int layers) {
  ContourCase c;
  c.segment_count = segments;
  c.layer_count = layers;
  // The first and last segments stay outside the branch, so at least 3 segments are needed for it
  // to hold any.
  c.branches = {{2, segments - 1}};
  c.bottom_layer.assign(std::size_t(segments), layers - 1);
  c.segment_length.assign(std::size_t(segments), 1000.0f);
  c.layer_thickness.assign(std::size_t(layers), 1.0f);
  return c;
}

namespace {

void write_contour(const ContourCase& c, Writer& w) {
  for (int n = 1; n <= 11; ++n) w.line(fixed("contour output title line " + std::to_string(n), 72));
  w.integers({int(c.branches.size())}, 8);
  w.integers({c.segment_count, c.layer_count}, 8);
  for (const ContourBranch& b : c.branches) {
    w.integers({b.upstream, b.downstream}, 9);
    std::vector<int> bottoms;
    for (int i = b.upstream; i <= b.downstream; ++i) bottoms.push_back(at_segment(c.bottom_layer, i, 0));
    w.integers(bottoms, 9);
  }
  w.reals(c.segment_length, 8);
  w.reals(c.layer_thickness, 8);
  w.integers({int(c.active_constituents.size())}, 8);
  // An empty name list still takes up one line, as empty number lists do in Writer::values.
  if (c.active_constituents.empty()) w.line("");
  for (int jc : c.active_constituents) w.line(fixed("constituent " + std::to_string(jc), 18));

  auto temperature = [&](int k, int i, const ContourRecord& r) {
    return c.temperature ? c.temperature(k, i, r) : profile_temperature(k, i, r.day);
  };
  auto concentration = [&](int jc, int k, int i, const ContourRecord& r) {
    return c.concentration ? c.concentration(jc, k, i, r) : profile_concentration(jc, k, i, r.day);
  };

  for (const ContourRecord& r : c.records) {
    char time_line[80];
    // The fields add up to 42 characters for ordinary dates, well inside the buffer. The string
    // made by fixed lives until the call is over, so its c_str() stays valid.
    std::snprintf(time_line, sizeof time_line, "%12.4f     %s     %2d     %4d", double(r.day), fixed(r.month, 9).c_str(),
                  r.day_of_month, r.year);
    w.line(time_line);
    w.integers({r.surface_layer}, 9);
    // Without tributaries both lists are empty and each still writes its one empty line.
    std::vector<float> inflow_a, inflow_b;
    for (int jt = 1; jt <= c.tributary_count; ++jt) {
      inflow_a.push_back(1.5f * float(jt));
      inflow_b.push_back(10.0f + float(jt));
    }
    w.reals(inflow_a, 9);
    w.reals(inflow_b, 9);
    for (const std::vector<int>& list : c.tributary_output_constituents)
      for (int jc : list) w.reals({0.25f * float(jc)}, 9);
    const int kt = r.surface_layer;
    for (std::size_t b = 0; b < c.branches.size(); ++b) {
      // A non-empty first_active needs an entry for each branch; at() throws when it is too short.
      const int first = r.first_active.empty() ? c.branches[b].upstream : r.first_active.at(b);
      const int last = c.branches[b].downstream;
      auto per_segment = [&](auto value) {
        std::vector<float> list;
        for (int i = first; i <= last; ++i) list.push_back(value(i));
        w.reals(list, 9);
      };
      auto per_layer = [&](int i, int top, auto value) {
        std::vector<float> list;
        // Runs from `top` down to the segment's bottom layer. With bottom layer 9 and surface
        // layer 6 that is four values from kt and three from kt + 1. If `top` lies below the
        // bottom, one empty line is written for the segment.
        for (int k = top; k <= at_segment(c.bottom_layer, i, 0); ++k) list.push_back(value(k));
        w.reals(list, 9);
      };
      w.integers({first}, 9);
      w.reals({2.0f, 3.0f}, 9);
      per_segment([](int i) { return 100.0f * float(i); });
      // Made-up values that show their place: layer 7 of segment 3 reads 73.
      for (int i = first; i <= last; ++i) per_layer(i, kt + 1, [&](int k) { return float(10 * k + i); });
      for (int i = first; i <= last; ++i) per_layer(i, kt, [&](int k) { return 0.01f * float(k + i); });
      per_segment([](int i) { return 0.5f * float(i); });
      per_segment([&](int i) {
        return r.surface_depth.empty() ? 0.1f * float(i) : at_segment(r.surface_depth, i, 0.0f);
      });
      for (int i = first; i <= last; ++i) per_layer(i, kt, [&](int k) { return temperature(k, i, r); });
      for (int jc : c.output_constituents)
        for (int i = first; i <= last; ++i) per_layer(i, kt, [&](int k) { return concentration(jc, k, i, r); });
    }
  }
}

}  // namespace

std::string contour_file_text(const ContourCase& c) {
  Writer w(c.line_end);
  write_contour(c, w);
  return w.text();
}

void write_text_file(const std::string& path, const std::string& text) {
  // Binary mode keeps the line ends as given, without translation on platforms that would change
  // them.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << text;
}

bool write_contour_file(const std::string& path, const ContourCase& c) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  Writer w(c.line_end, f);
  write_contour(c, w);
  const bool written = w.flush();
  // fclose stands first so that the file is closed even when the last flush has failed.
  return std::fclose(f) == 0 && written;
}

std::string read_text_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {};
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A line end at the very end adds no empty entry, while one in the middle does: "a", "", "b" come
// from a text with two line ends in a row. `line_end` must not be empty, or `start` would never
// advance.
std::vector<std::string> split_lines(const std::string& text, const std::string& line_end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find(line_end, start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + line_end.size();
  }
  return lines;
}

}  // namespace test_support
