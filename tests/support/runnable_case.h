#pragma once
// A complete case that the program runs to its end: the control file, the
// bathymetry file of every waterbody, "graph.npt", the contour output of
// waterbody 1, the observed data "pnv95.dat" and, when the case asks for a
// restart, the restart file, all written by the test case writers. Tests that
// break one input start from it.
#include <filesystem>
#include <string>

#include "tests/support/case_writer.h"
#include "tests/support/contour_writer.h"
#include "tests/support/fresh_model_state.h"

// One waterbody, one branch from segment 2 to 11 of 12, 6 layers, constituents
// on (one generic and one suspended-solids group: 16 constituents, every one
// active with its output on), contour output of waterbody 1 on in "cpl.opt",
// the restart file "rsi.npt" read when `restart` is set.
CaseDescription runnable_case(bool restart = false);

// The contour file of a case: the branches of waterbody 1 as the case lays them
// out, bottom layer layer_count - 1 everywhere, the case's active constituents
// and `records` daily records from day 60.5.
test_support::ContourCase runnable_contour(const CaseDescription& c, int records);

// Writes every input file of the case into `folder`.
void write_runnable_case(const std::filesystem::path& folder, const CaseDescription& c, int records = 3);

// The dimensions of a case, to build a model state of its shape.
ModelDimensions dimensions_of(const CaseDescription& c);

// The restart file of a case, its records sized by the case's dimensions.
std::string restart_file_text_for(const CaseDescription& c);
