// A run of REAL elements read field by field at fixed columns must read as the
// general statement reads it: the same values to the bit, the same records
// taken, and for a bad file the same failure report, whatever the records hold.
#include "textio/real_runs.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/textio/scratch_folder.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

namespace {

constexpr int unit = 46;

// How a run ends inside a test: back to the test with the status.
struct RunEnded {
  int status;
};
[[noreturn]] void end_by_throwing(int status) { throw RunEnded{status}; }

struct Outcome {
  std::vector<std::uint32_t> bits;  // every element after the statement
  std::string next_record;          // the record after the statement, or "<end>"
  int status = 0;                   // the failure's exit status, 0 for none
  std::string report;               // the report line and the detail below it
};

// The report line and the detail: the traceback below them shows addresses.
std::string first_two_lines(const std::string& text) {
  const std::size_t first = text.find('\n');
  if (first == std::string::npos) return text;
  return text.substr(0, text.find('\n', first + 1));
}

template <class Read>
Outcome run_on_file(const std::string& text, std::int64_t count, Read read) {
  write_file("run.txt", text);
  std::vector<float> values(std::size_t(count) + 1, -7.25f);  // one element past the run stays
  Outcome o;
  const int saved = ::dup(STDERR_FILENO);
  const int report = ::open("report.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(report, STDERR_FILENO);
  set_run_end(end_by_throwing);
  try {
    connect_unit(unit, "run.txt", "old");
    read(values.data(), count);
    std::string_view next;
    o.next_record = read_record(unit, next) ? std::string(next) : "<end>";
  } catch (const RunEnded& e) {
    o.status = e.status;
  }
  set_run_end(nullptr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  ::close(report);
  disconnect_all_units();
  o.report = first_two_lines(read_file("report.txt"));
  for (const float v : values) o.bits.push_back(std::bit_cast<std::uint32_t>(v));
  return o;
}

// Records of fields as E13.6 output writes them, nine to a record.
std::string e13_records(const std::vector<std::string>& fields, int per_record = 9) {
  std::string text;
  for (std::size_t n = 0; n < fields.size(); ++n) {
    text += fields[n] + "  ";
    if ((n + 1) % std::size_t(per_record) == 0 || n + 1 == fields.size()) text += "\r\n";
  }
  return text;
}

std::vector<std::string> distinct_fields(int count) {
  const char* const exponents[] = {"E+01", "E+00", "E-01", "E+02", "E-02", "E+03", "E-04", "E+16"};
  std::vector<std::string> fields;
  for (int n = 0; n < count; ++n) {
    char field[16];
    std::snprintf(field, sizeof field, "%s%d.%06d%s", n % 4 == 3 ? "-" : " ", n % 10, (n * 7919 + 13) % 1000000,
                  exponents[n % 8]);
    fields.push_back(field);
  }
  return fields;
}

struct RunCase {
  const char* name;
  const char* layout;
  std::int64_t count;
  std::string text;
};

std::vector<RunCase> run_cases() {
  const std::vector<std::string> twenty = distinct_fields(20);
  // The twenty fields with some of them replaced, and a record after them.
  auto changed = [&](std::initializer_list<std::pair<std::size_t, std::string>> changes) {
    std::vector<std::string> f = twenty;
    for (const auto& [field, to] : changes) f[field] = to;
    return e13_records(f) + "after\r\n";
  };
  std::string cut = e13_records(twenty) + "after\r\n";
  const std::size_t second_end = cut.find("\r\n", cut.find("\r\n") + 2);
  cut.erase(second_end - 6, 6);  // record 2 ends inside its last field
  std::string shifted = e13_records(twenty) + "after\r\n";
  shifted.replace(shifted.find("\r\n") + 2 + 15 + 5, 1, ",");  // a field of record 2 ends early, the rest move
  std::string comma_in_gap = e13_records(twenty) + "after\r\n";
  comma_in_gap[comma_in_gap.find("\r\n") + 2 + 13] = ',';  // between two fields: no field changes
  std::string lf_only = e13_records(twenty) + "after\r\n";
  for (std::size_t at; (at = lf_only.find("\r\n")) != std::string::npos;) lf_only.erase(at, 1);
  return {
      {"whole_records", "(9(E13.6,2X))", 18, e13_records(distinct_fields(18)) + "after\r\n"},
      {"last_record_short", "(9(E13.6,2X))", 20, e13_records(twenty) + "after\r\n"},
      {"fewer_than_a_record", "(9(E13.6,2X))", 4, e13_records(twenty) + "after\r\n"},
      {"empty_run_takes_a_record", "(9(E13.6,2X))", 0, e13_records(twenty) + "after\r\n"},
      {"line_feeds_only", "(9(E13.6,2X))", 20, lf_only},
      {"eight_a_record", "(8(E13.6,2X))", 20, e13_records(twenty, 8) + "after\r\n"},
      {"long_exponents", "(9(E13.6,2X))", 20,
       changed({{3, " 1.234567E-12"}, {5, "-9.999999E+38"}, {7, " 5.000000E-05"}, {8, " 1.000000E+17"}})},
      {"beyond_the_float_range", "(9(E13.6,2X))", 20, changed({{12, " 9.999999E+39"}})},
      {"below_the_float_range", "(9(E13.6,2X))", 20, changed({{12, "-1.000000E-46"}})},
      {"zeros", "(9(E13.6,2X))", 20, changed({{1, " 0.000000E+00"}, {2, "-0.000000E+00"}})},
      {"blank_field", "(9(E13.6,2X))", 20, changed({{10, "             "}})},
      {"other_spellings", "(9(E13.6,2X))", 20, changed({{11, " 1.5e+01     "}})},
      {"implied_decimals", "(9(E13.6,2X))", 20, changed({{12, "      1234567"}})},
      {"d_exponent", "(9(E13.6,2X))", 20, changed({{13, " 1.250000D+02"}})},
      {"plus_sign", "(9(E13.6,2X))", 20, changed({{14, "+1.250000E+02"}})},
      {"comma_ends_the_last_field", "(9(E13.6,2X))", 20, changed({{17, " 1.25,       "}})},
      {"comma_shifts_the_fields", "(9(E13.6,2X))", 20, shifted},
      {"comma_between_fields", "(9(E13.6,2X))", 20, comma_in_gap},
      {"record_cut_short", "(9(E13.6,2X))", 20, cut},
      {"letter_in_a_field", "(9(E13.6,2X))", 20, changed({{15, " 1.2x4567E+01"}})},
      {"second_point", "(9(E13.6,2X))", 20, changed({{16, " 1.23.567E+01"}})},
      {"end_of_file_inside", "(9(E13.6,2X))", 20, e13_records(distinct_fields(9))},
      {"end_of_file_at_once", "(9(E13.6,2X))", 3, ""},
      {"end_of_file_by_ctrl_z", "(9(E13.6,2X))", 20, e13_records(distinct_fields(9)) + "\x1a\r\n"},
      {"fixed_fields_of_another_width", "(9(F8.3,2X))", 12,
       "   1.250     2.500    -3.125     4.000     5.500     6.750     7.000     8.125     9.250  \r\n"
       "  10.500    11.000    12.375  \r\nafter\r\n"},
  };
}

TEST(RealRuns, ReadAsTheGeneralStatementReads) {
  ScratchFolder folder;
  for (const RunCase& c : run_cases()) {
    SCOPED_TRACE(c.name);
    const RecordLayout layout(c.layout);
    const Outcome fast = run_on_file(c.text, c.count, [&](float* first, std::int64_t count) {
      read_real_run(unit, layout, first, count);
    });
    const Outcome general = run_on_file(c.text, c.count, [&](float* first, std::int64_t count) {
      read_with_layout(unit, layout, {items(count > 0 ? first : nullptr, count)});
    });
    EXPECT_EQ(fast.bits, general.bits);
    EXPECT_EQ(fast.next_record, general.next_record);
    EXPECT_EQ(fast.status, general.status);
    EXPECT_EQ(fast.report, general.report);
  }
}

// The cases above do what their names say: the runs that should fail do, with
// the report of the field or record where the general statement stops.
TEST(RealRuns, FailuresNameTheirFieldAndRecord) {
  ScratchFolder folder;
  for (const RunCase& c : run_cases()) {
    const RecordLayout layout(c.layout);
    const std::string name = c.name;
    const Outcome o = run_on_file(c.text, c.count, [&](float* first, std::int64_t count) {
      read_real_run(unit, layout, first, count);
    });
    SCOPED_TRACE(name + ": " + o.report);
    if (name == "letter_in_a_field") {
      EXPECT_EQ(o.status, 64);
      EXPECT_NE(o.report.find("item 16, record 2 of the statement, columns 91-103, field ' 1.2x4567E+01'"),
                std::string::npos);
    } else if (name == "comma_shifts_the_fields") {
      EXPECT_EQ(o.status, 64);
      EXPECT_NE(o.report.find("item 12, record 2 of the statement, columns 24-36"), std::string::npos);
    } else if (name == "second_point") {
      EXPECT_EQ(o.status, 64);
      EXPECT_NE(o.report.find("item 17, record 2 of the statement, columns 106-118"), std::string::npos);
    } else if (name == "end_of_file_inside" || name == "end_of_file_by_ctrl_z") {
      EXPECT_EQ(o.status, 24);
      EXPECT_NE(o.report.find("end of file after 1 records"), std::string::npos);
    } else if (name == "end_of_file_at_once") {
      EXPECT_EQ(o.status, 24);
      EXPECT_NE(o.report.find("end of file after 0 records"), std::string::npos);
    } else {
      EXPECT_EQ(o.status, 0);
      // A run within one record leaves the file at its second record.
      const std::size_t second = c.text.find("\r\n") + 2;
      EXPECT_EQ(o.next_record, c.count <= 9 ? c.text.substr(second, c.text.find("\r\n", second) - second)
                                            : std::string("after"));
    }
  }
}

}  // namespace
