// The water-property functions against the formulas evaluated in double
// precision, and their plain IEEE results where the formulas are undefined.
#include <gtest/gtest.h>

#include <cmath>

#include "properties/water_properties.h"

namespace {

double saturation_reference(double t, double s, double p, bool salt) {
  double r = p * std::exp(7.7117 - 1.31403 * std::log(t + 45.93));
  if (salt) {
    const double tk = t + 273.15;
    // The same as r * exp(-s * bracket), so s = 0 returns the fresh-water value. At 20 C the
    // bracket is about 0.04222, and salinity 10 turns 9.0953 into 5.9631.
    r = std::exp(std::log(r) - s * (0.017674 - 0.10754 / tk + 2140.7 / (tk * tk)));
  }
  return r;
}

// Exponential through k1 at t1. At t2 it reaches k2 * (1 - k1) / (1 - k2), not k2 itself: 0.1 and
// 0.98 give 0.98 * 0.9 / 0.02 = 44.1.
double rising_reference(double t, double t1, double t2, double k1, double k2) {
  return k1 * std::exp(std::log(k2 * (1 - k1) / (k1 * (1 - k2))) / (t2 - t1) * (t - t1));
}

// Mirror image of the rising limb, anchored at the upper end: k4 at t4, growing as t drops towards
// t3.
double falling_reference(double t, double t3, double t4, double k3, double k4) {
  return k4 * std::exp(std::log(k3 * (1 - k4) / (k4 * (1 - k3))) / (t4 - t3) * (t4 - t));
}

// The tolerance is relative, so 0.1 and 44.1 are held to the same precision; it spans only a few
// steps of a float.
void expect_close(double got, double want, const char* what) {
  EXPECT_NEAR(got, want, std::fabs(want) * 1e-6) << what;
}

TEST(WaterProperties, ExampleValues) {
  const struct {
    const char* what;
    REAL got;
    double want;
  } cases[] = {
      {"fresh water at 20 C", oxygen_saturation(20.0f, 10.0f, 1.0f, false), 9.095341752},
      {"salt water at 20 C, salinity 10", oxygen_saturation(20.0f, 10.0f, 1.0f, true), 5.963094191},
      {"salinity 0 equals fresh water", oxygen_saturation(20.0f, 0.0f, 1.0f, true), 9.095341752},
      {"fresh-water factor", oxygen_saturation(20.0f, 0.0f, 0.5f, false), 0.5 * 9.095341752},
      {"rising limb at its lower end", rising_limb_factor(5.0f, 5.0f, 25.0f, 0.1f, 0.98f), 0.1},
      {"rising limb at its upper end", rising_limb_factor(25.0f, 5.0f, 25.0f, 0.1f, 0.98f), 44.1},
      {"falling limb at its upper end", falling_limb_factor(30.0f, 25.0f, 30.0f, 0.98f, 0.1f), 0.1},
      {"falling limb at its lower end", falling_limb_factor(25.0f, 25.0f, 30.0f, 0.98f, 0.1f), 44.1},
  };
  for (const auto& c : cases) expect_close(c.got, c.want, c.what);
  EXPECT_NEAR(oxygen_saturation(20.0f, 0.0f, 1.0f, false), 9.095f, 0.0005f);
  EXPECT_NEAR(oxygen_saturation(20.0f, 10.0f, 1.0f, true), 5.963f, 0.0005f);
}

TEST(WaterProperties, AgreeWithTheFormulasOverTheirRange) {
  // 0 and 35 C lie outside both limb ranges used below, so a factor clamped at its end
  // temperatures would fail here.
  const float temperatures[] = {0.0f, 4.0f, 12.5f, 20.0f, 28.3f, 35.0f};
  for (float t : temperatures) {
    expect_close(oxygen_saturation(t, 0.0f, 1.0f, false), saturation_reference(t, 0, 1, false), "fresh");
    expect_close(oxygen_saturation(t, 35.0f, 0.9f, true), saturation_reference(t, 35, 0.9f, true), "salt");
    // The reference must get the float literals too: 0.99f is off by about 1e-8, which 1 - k2 =
    // 0.01 magnifies to about 1e-6, the whole tolerance.
    expect_close(rising_limb_factor(t, 2.0f, 18.0f, 0.1f, 0.99f),
                 rising_reference(t, 2.0f, 18.0f, 0.1f, 0.99f), "rising");
    expect_close(falling_limb_factor(t, 24.0f, 30.0f, 0.99f, 0.1f),
                 falling_reference(t, 24.0f, 30.0f, 0.99f, 0.1f), "falling");
  }
}

// Salinity 30 keeps the two results apart, so bits 2 (lowest bit clear) must match false exactly
// and bits 1 must match true.
TEST(WaterProperties, SaltSwitchTestsTheLowestBitOnly) {
  EXPECT_EQ(oxygen_saturation(15.0f, 30.0f, 1.0f, LOGICAL::from_bits(2)),
            oxygen_saturation(15.0f, 30.0f, 1.0f, false));
  EXPECT_EQ(oxygen_saturation(15.0f, 30.0f, 1.0f, LOGICAL::from_bits(1)),
            oxygen_saturation(15.0f, 30.0f, 1.0f, true));
}

TEST(WaterProperties, UndefinedArgumentsGivePlainIeeeResults) {
  // Equal limb temperatures divide by zero: an infinite slope.
  EXPECT_TRUE(std::isinf(rising_limb_factor(10.0f, 5.0f, 5.0f, 0.1f, 0.98f)));
  EXPECT_TRUE(std::isnan(rising_limb_factor(5.0f, 5.0f, 5.0f, 0.1f, 0.98f)));  // 0 times infinity
  EXPECT_TRUE(std::isnan(falling_limb_factor(30.0f, 30.0f, 30.0f, 0.98f, 0.1f)));
  // K values of 0 or 1 put a zero inside or under the logarithm.
  EXPECT_TRUE(std::isnan(rising_limb_factor(10.0f, 5.0f, 25.0f, 0.0f, 0.98f)));
  // The logarithm of 0 is -infinity, and its exponential is exactly 0.
  EXPECT_EQ(rising_limb_factor(10.0f, 5.0f, 25.0f, 0.1f, 0.0f), 0.0f);
  // Here 1 - k3 = 0 divides, so the logarithm and the result are +infinity.
  EXPECT_TRUE(std::isinf(falling_limb_factor(26.0f, 25.0f, 30.0f, 1.0f, 0.1f)));
  // A temperature at or below -45.93 C leaves the logarithm's domain.
  EXPECT_TRUE(std::isinf(oxygen_saturation(-45.93f, 0.0f, 1.0f, false)));  // exp(+inf)
  // The logarithm of -4.07 is NaN, which passes through exp.
  EXPECT_TRUE(std::isnan(oxygen_saturation(-50.0f, 0.0f, 1.0f, false)));
}

}  // namespace
