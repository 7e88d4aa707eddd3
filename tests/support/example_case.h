#pragma once
// The generated inputs of the example reservoir beside its control file: the
// contour output of waterbody 1 and the observed data "pnv95.dat".
#include <vector>

#include "tests/support/case_writer.h"
#include "tests/support/contour_writer.h"
#include "tests/support/observed_writer.h"

namespace test_support {

// About a year of daily records, the length of the example's contour file.
inline constexpr int example_contour_days = 365;
// The surface layer of every record of the example.
inline constexpr int example_surface_layer = 6;

// The contour output of the case: every constituent active with its output on,
// one record at noon of every day for `days` days from the case's start day.
ContourCase example_contour_case(const CaseDescription& c, int days = example_contour_days);

// Observations at the comparison segment every seventh day of the same period.
std::vector<Observation> example_observations(const CaseDescription& c, int days = example_contour_days);

}  // namespace test_support
