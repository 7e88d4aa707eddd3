// Throughput of formatted input and output through the record layout helper.
//
//   textio_bench [megabytes=200] [folder=.] [output_lines=2000000] [repeats=3]
//
// Writes <folder>/bench_input.txt: blocks of ten 10F8.2 lines and ten
// 9(E13.6,2X) lines, about `megabytes` in all. Reads it back with one statement
// per block and layout, as the contour reader does, then writes `output_lines`
// records (F8.1,F8.2,G10.3) to <folder>/bench_output_cpp.txt, one platform
// write per record. Each pass runs `repeats` times and the best time counts
// (the machine may be shared). bench/textio_bench.f90 does the same work in
// Fortran. Prints one "name value" line per figure.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "textio/layout_statements.h"
#include "textio/output_editing.h"
#include "textio/record_layout.h"
#include "textio/unit_table.h"

namespace {

constexpr int fixed_values = 100;    // ten lines of 10F8.2
constexpr int exponent_values = 90;  // ten lines of 9(E13.6,2X)

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A deterministic stream of values of varied size and sign.
struct ValueStream {
  std::uint64_t state = 88172645463325252ull;
  float next(float scale) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    const double unit = double(state >> 11) / double(std::uint64_t(1) << 53);  // [0, 1)
    return float((unit * 2.0 - 1.0) * scale);
  }
};

std::int64_t generate_input(const std::string& path, std::int64_t bytes_wanted) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::perror(path.c_str());
    std::exit(1);
  }
  ValueStream values;
  std::string chunk;
  std::int64_t written = 0;
  char field[16];
  while (written < bytes_wanted) {
    chunk.clear();
    for (int line = 0; line < 10; ++line) {
      for (int i = 0; i < 10; ++i) {
        edit_fixed(field, 8, 2, values.next(line < 5 ? 9999.0f : 99.0f));
        chunk.append(field, 8);
      }
      chunk += '\n';
    }
    for (int line = 0; line < 10; ++line) {
      for (int i = 0; i < 9; ++i) {
        const float scale = (line % 3 == 0) ? 1e-3f : (line % 3 == 1) ? 10.0f : 1e5f;
        edit_exponent(field, 13, 6, values.next(scale));
        chunk.append(field, 13);
        chunk += "  ";
      }
      chunk += '\n';
    }
    std::fwrite(chunk.data(), 1, chunk.size(), f);
    written += std::int64_t(chunk.size());
  }
  std::fclose(f);
  return written;
}

void discard_record(void*, std::string_view) {}

// One read of the whole input: the seconds taken; the check sum and the first
// block of each layout come back for the output pass.
double read_input(const std::string& input, double& checksum, std::vector<REAL>& first_f,
                  std::vector<REAL>& first_e) {
  static const RecordLayout fixed_lines("(10F8.2)");
  static const RecordLayout exponent_lines("(9(E13.6,2X))");
  std::vector<REAL> f(fixed_values), e(exponent_values);
  // Four running sums, so that the check costs little beside the reading; the
  // Fortran twin adds in the same order.
  double sums[4] = {0.0, 0.0, 0.0, 0.0};
  long blocks = 0;
  const auto start = std::chrono::steady_clock::now();
  connect_unit(10, input, "old");
  for (;;) {
    if (!read_with_layout(10, fixed_lines, {items(f.data(), fixed_values)}, true)) break;
    if (!read_with_layout(10, exponent_lines, {items(e.data(), exponent_values)}, true)) break;
    for (int k = 0; k < fixed_values; ++k) sums[k % 4] += double(f[std::size_t(k)]);
    for (int k = 0; k < exponent_values; ++k) sums[k % 4] += double(e[std::size_t(k)]);
    if (blocks++ == 0) {
      first_f = f;
      first_e = e;
    }
  }
  disconnect_unit(10);
  const double seconds = seconds_since(start);
  checksum = (sums[0] + sums[1]) + (sums[2] + sums[3]);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const double megabytes = argc > 1 ? std::atof(argv[1]) : 200.0;
  const std::string folder = argc > 2 ? argv[2] : ".";
  const long output_lines = argc > 3 ? std::atol(argv[3]) : 2000000L;
  const int repeats = argc > 4 ? std::atoi(argv[4]) : 3;  // the best of these counts
  const std::string input = folder + "/bench_input.txt";
  const std::string output = folder + "/bench_output_cpp.txt";

  const std::int64_t bytes = generate_input(input, std::int64_t(megabytes * 1e6));

  double checksum = 0.0;
  std::vector<REAL> first_f, first_e;
  double input_seconds = 1e30;
  for (int r = 0; r < repeats; ++r) input_seconds = std::min(input_seconds, read_input(input, checksum, first_f, first_e));

  static const RecordLayout point_line("(F8.1,F8.2,G10.3)");
  auto line_items = [&](long i, OutItem (&list)[3]) {
    list[0] = out(first_f[std::size_t(i % fixed_values)]);
    list[1] = out(first_e[std::size_t(i % exponent_values)]);
    list[2] = out(first_f[std::size_t(i * 7 % fixed_values)] * first_e[std::size_t(i * 3 % exponent_values)]);
  };

  double editing_seconds = 1e30;
  double output_seconds = 1e30;
  for (int r = 0; r < repeats; ++r) {
    // Editing alone: the records are built and dropped.
    auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < output_lines; ++i) {
      OutItem list[3];
      line_items(i, list);
      write_statement(point_line.parsed(), list, RecordSink{discard_record, nullptr});
    }
    editing_seconds = std::min(editing_seconds, seconds_since(start));

    start = std::chrono::steady_clock::now();
    connect_unit(20, output, "unknown");
    for (long i = 0; i < output_lines; ++i) {
      OutItem list[3];
      line_items(i, list);
      write_with_layout(20, point_line, list);
    }
    disconnect_unit(20);
    output_seconds = std::min(output_seconds, seconds_since(start));
  }

  std::printf("input_megabytes %.1f\n", double(bytes) / 1e6);
  std::printf("input_seconds %.3f\n", input_seconds);
  std::printf("input_mb_per_s %.1f\n", double(bytes) / 1e6 / input_seconds);
  std::printf("input_checksum %.17g\n", checksum);
  std::printf("output_lines %ld\n", output_lines);
  std::printf("output_seconds %.3f\n", output_seconds);
  std::printf("output_lines_per_s %.0f\n", double(output_lines) / output_seconds);
  std::printf("editing_lines_per_s %.0f\n", double(output_lines) / editing_seconds);
  return 0;
}
