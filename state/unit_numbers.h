#pragma once
// Unit numbering state shared by the waterbody units and the output units.
#include "state/element_types.h"

// The next free unit number: 40 before the waterbody units are numbered, three
// further per waterbody after them; the output unit numbering goes on from there.
inline INTEGER next_unit_number = 0;

// Where the units of the waterbodies start.
inline constexpr INTEGER first_waterbody_unit = 40;
