// Times the contour reader and the plot writer on a generated contour file:
//   postproc_throughput [segments layers records]   (default: 120 40 200)
// Prints the contour file size, the output size and the time of the record loop.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/postprocessor_main.h"
#include "init/init_scalars.h"
#include "postproc/record_loop.h"
#include "state/model_state.h"
#include "tests/support/contour_writer.h"
#include "tests/support/fresh_model_state.h"
#include "tests/support/observed_writer.h"
#include "textio/unit_table.h"

int main(int argc, char** argv) {
  // The sizes count only when all three are given; with one or two arguments every default holds.
  const int segments = argc > 3 ? std::atoi(argv[1]) : 120;
  const int layers = argc > 3 ? std::atoi(argv[2]) : 40;
  const int records = argc > 3 ? std::atoi(argv[3]) : 200;
  // The process id in the name keeps benchmarks that run at the same time out of each other's
  // files.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("postproc-throughput-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  // The files below are opened by bare name, so the working directory has to change first.
  std::filesystem::current_path(folder);

  ModelDimensions d;
  d.segments = segments;
  d.layers = layers;
  d.generic = 1;
  d.solids = 1;
  // Stands in for the set-up steps. It must run before the assignments below, which need the model
  // arrays to exist.
  build_fresh_model_state(d);
  waterbody_first_branch(1) = 1;
  waterbody_last_branch(1) = 1;
  contour_output_on(1) = true;
  contour_file_name(1) = "contour.opt";
  contour_file_unit(1) = 46;
  active_constituent_count = constituent_count;
  for (int jc = 1; jc <= constituent_count; ++jc) {
    active_constituent_list(jc) = jc;
    constituent_output_on(jc, 1) = true;
  }

  test_support::ContourCase c = test_support::simple_contour_case(segments, layers);
  // The file lists the same constituents as the model state above: all of them active and all of
  // them output.
  for (int jc = 1; jc <= constituent_count; ++jc) {
    c.active_constituents.push_back(jc);
    c.output_constituents.push_back(jc);
  }
  for (int r = 0; r < records; ++r) {
    test_support::ContourRecord record;
    record.day = 1.0f + float(r);
    c.records.push_back(record);
  }
  test_support::write_contour_file("contour.opt", c);
  test_support::write_observed_file("pnv95.dat", test_support::plausible_observations(5.0f, float(records), 7.0f));

  const auto start = std::chrono::steady_clock::now();
  // The record loop leaves its files connected, so disconnecting them belongs to the timed part
  // and comes before the sizes are read.
  const INTEGER zones = process_contour_records();
  disconnect_all_units();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const double input_mb = double(std::filesystem::file_size("contour.opt")) / 1.0e6;
  const double output_mb = double(std::filesystem::file_size("cpl.dat")) / 1.0e6;
  // The rate divides the input size alone by the time: 50 MB read in 2 s gives 25.0 MB/s, whatever
  // the output size.
  std::printf("%d records of %d x %d: contour file %.1f MB, cpl.dat %.1f MB, %.2f s (%.1f MB/s read)\n",
              zones, segments, layers, input_mb, output_mb, seconds, input_mb / seconds);
  // Steps out of the folder before deleting it, so that the process is not left in a directory
  // that no longer exists.
  std::filesystem::current_path(folder.parent_path());
  std::filesystem::remove_all(folder);
  return 0;
}
