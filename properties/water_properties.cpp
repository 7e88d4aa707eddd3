#include "properties/water_properties.h"

#include <cmath>

// Every operation is one single-precision operation in the order written; the
// logarithms and exponentials are evaluated in double and rounded to single
// precision once. Undefined arguments give the plain IEEE results (infinities,
// NaNs), never a trap.
namespace {

REAL ln(REAL x) { return static_cast<REAL>(std::log(static_cast<double>(x))); }
REAL exponential(REAL x) { return static_cast<REAL>(std::exp(static_cast<double>(x))); }

}  // namespace

REAL oxygen_saturation(REAL t, REAL s, REAL p, LOGICAL salt) {
  REAL r = p * exponential(7.7117f - 1.31403f * ln(t + 45.93f));
  if (salt) {
    const REAL tk = t + 273.15f;
    const REAL salt_term = s * (0.017674f - 0.10754f / tk + 2140.7f / (tk * tk));
    r = exponential(ln(r) - salt_term);
  }
  return r;
}

REAL rising_limb_factor(REAL t, REAL t1, REAL t2, REAL k1, REAL k2) {
  const REAL g = ln(k2 * (1.0f - k1) / (k1 * (1.0f - k2))) / (t2 - t1);
  return k1 * exponential(g * (t - t1));
}

REAL falling_limb_factor(REAL t, REAL t3, REAL t4, REAL k3, REAL k4) {
  const REAL g = ln(k3 * (1.0f - k4) / (k4 * (1.0f - k3))) / (t4 - t3);
  return k4 * exponential(g * (t4 - t));
}
