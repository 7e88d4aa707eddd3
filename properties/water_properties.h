#pragma once
// Water-property functions of the model's water-quality kinetics: pure functions
// of their arguments in single precision, with no state.
#include "state/element_types.h"

// Dissolved-oxygen saturation at temperature t (degrees Celsius): the fresh-water
// value scaled by p, with the salt term of salinity s applied when `salt` is true.
REAL oxygen_saturation(REAL t, REAL s, REAL p, LOGICAL salt);

// Rate multiplier of a rising temperature limb from (t1, k1) to (t2, k2); k1 at t = t1.
REAL rising_limb_factor(REAL t, REAL t1, REAL t2, REAL k1, REAL k2);

// Rate multiplier of a falling temperature limb from (t3, k3) to (t4, k4); k4 at t = t4.
REAL falling_limb_factor(REAL t, REAL t3, REAL t4, REAL k3, REAL k4);
