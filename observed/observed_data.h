#pragma once
// Observations of the station read from "pnv95.dat" and the fit statistics of
// the model series against them.
#include "postproc/growing_table.h"
#include "state/element_types.h"

// Observation j, indexed from 1; as many entries as the file holds.
inline GrowingTable<REAL> observed_day;
inline GrowingTable<REAL> observed_temperature;
inline GrowingTable<REAL> observed_oxygen;
inline INTEGER observed_count = 0;  // complete records read; 0 until the file is read

// Mean absolute error and root mean square error; a NaN when no observation
// lies inside the model period.
inline REAL oxygen_ame = 0.0f;
inline REAL oxygen_rms = 0.0f;
inline REAL temperature_ame = 0.0f;
inline REAL temperature_rms = 0.0f;

// Reads "pnv95.dat" on unit 25 (left connected) into the observation tables.
void read_observed_data();
// Scores series_oxygen and series_temperature (series_count entries) against the
// observations and sets the four statistics.
void compute_fit_statistics();
