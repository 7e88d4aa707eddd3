#pragma once
// Values for comparing two editors of the same descriptor: any bit pattern,
// values of the range the plot files show, short binary fractions, the exact
// decimal ties of one to four decimals, every power of ten with the floats on
// either side, the edges where G changes form or a field of eight columns
// overflows, the empty-cell value, zeros, subnormals, NaN and infinities.
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

inline std::vector<float> edit_value_table(int random_count) {
  std::vector<float> v;
  auto with_neighbours = [&v](float x) {
    for (const float y : {x, std::nextafter(x, 0.0f), std::nextafter(x, INFINITY)}) {
      v.push_back(y);
      v.push_back(-y);
    }
  };
  // Ties: odd multiples of 1/2, 1/4, 1/8 and 1/16 are exactly half way at one
  // to four decimals (and at three significant digits in G's fixed form).
  for (int denominator : {2, 4, 8, 16})
    for (int n = 1; n < 2100 * denominator; n += 2) with_neighbours(float(n) / float(denominator));
  for (int p = -45; p <= 38; ++p) with_neighbours(float(std::pow(10.0, p)));
  for (const float edge : {0.1f, 0.09995f, 0.9995f, 9.995f, 99.95f, 999.5f, 999.4f, 999.6f, 1000.0f, 999999.9f,
                           999999.94f, 999999.95f, 99999.99f, 99999.995f, 9999.995f, 99999.95f, 1e6f, 8388607.5f,
                           8388608.0f, 1e7f, 1e20f, 750.0f, 101.25f, 12.5f, 8.2f, 2.25f, 2.75f, 0.125f, 25.123f})
    with_neighbours(edge);
  for (const float special : {-99.0f, 0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN(),
                              -std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                              std::bit_cast<float>(std::uint32_t(0x007fffff))})
    with_neighbours(special);
  std::mt19937 rng(20261231);
  for (int n = 0; n < random_count; ++n) {
    switch (n % 3) {
      case 0:
        v.push_back(std::bit_cast<float>(std::uint32_t(rng())));  // NaNs and infinities included
        break;
      case 1:
        v.push_back(std::uniform_real_distribution<float>(-2000.0f, 2000.0f)(rng));
        break;
      default:
        v.push_back(float(int(rng() % 2000001) - 1000000) / float(1 << (rng() % 12)));
        break;
    }
  }
  return v;
}
