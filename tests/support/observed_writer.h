#pragma once
// Writes an observed-data file "pnv95.dat": one record of seven values per
// observation (day, temperature, four further values, dissolved oxygen).
#include <string>
#include <vector>

namespace test_support {

struct Observation {
  float day = 0.0f;
  float temperature = 0.0f;
  float oxygen = 0.0f;
};

// Records one to a line, values separated by blanks, lines ended by CR LF.
std::string observed_file_text(const std::vector<Observation>& observations);

// Observations at the comparison segment, near the surface, every `step` days
// from `first_day` to `last_day`: the contour profile at `surface_layer` with a
// small measurement scatter, so that the fit statistics are small but not zero.
std::vector<Observation> plausible_observations(float first_day, float last_day, float step, int surface_layer = 2);

void write_observed_file(const std::string& path, const std::vector<Observation>& observations);

}  // namespace test_support
