#pragma once
// Small grids for the geometry tests, set straight into the model state.
#include "state/element_types.h"

// Sets the four grid dimensions and the tributary and withdrawal counts (every
// other count 0), frees whatever an earlier
// test created, creates the model arrays at these extents and gives the geometry
// its start values: surface layers 2, slope cosines 1, the extremes at their
// starting values.
void make_geometry_grid(INTEGER waterbodies, INTEGER branches, INTEGER segments, INTEGER layers,
                        INTEGER tributaries = 0, INTEGER withdrawals = 0);

// Branch b runs from segment up to dn with head segments uh and dh; the boundary
// and link flags follow from the head segments as the branch links set them
// for heads that join no branch end to end.
void set_branch(INTEGER b, INTEGER up, INTEGER dn, INTEGER uh = 0, INTEGER dh = 0);

// Branch b's slope, given by its sine and cosine.
void set_branch_slope(INTEGER b, REAL sine, REAL cosine);

// Waterbody w holds branches first to last.
void set_waterbody(INTEGER w, INTEGER first, INTEGER last, REAL bottom_elevation = 0.0f,
                   INTEGER start_branch = 0, bool level = false);
