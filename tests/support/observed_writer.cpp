/*
 * Makes observations by sampling the contour profile at a fixed segment with a small repeatable
 * scatter, and formats them as text for a file.
 */
#include "tests/support/observed_writer.h"

#include <cmath>
#include <cstdio>

#include "tests/support/contour_writer.h"

namespace test_support {

std::string observed_file_text(const std::vector<Observation>& observations) {
  std::string text;
  for (const Observation& o : observations) {
    char line[160];
    // The four middle values stand for the station's other measurements.
    std::snprintf(line, sizeof line, "%.4f %.2f 1.0 %.1f 0.5 7.2 %.2f\r\n", double(o.day), double(o.temperature),
                  double(o.day) * 0.01, double(o.oxygen));
    text += line;
  }
  return text;
}

std::vector<Observation> plausible_observations(float first_day, float last_day, float step, int surface_layer) {
  std::vector<Observation> list;
  int n = 0;
  // Each day is computed from first_day, so rounding does not build up. `step` must be positive
  // for the loop to end; 1 to 15 by 7 gives 1, 8 and 15.
  for (float day = first_day; day <= last_day; day = first_day + step * float(++n)) {
    // Zero for the first observation and at most 0.3 either way; oxygen moves the opposite way by
    // half as much.
    const float scatter = 0.3f * float(std::sin(1.7 * double(n)));
    list.push_back({day, profile_temperature(surface_layer, 32, day) + scatter,
                    profile_oxygen(surface_layer, 32, day) - 0.5f * scatter});
  }
  return list;
}

void write_observed_file(const std::string& path, const std::vector<Observation>& observations) {
  write_text_file(path, observed_file_text(observations));
}

}  // namespace test_support
