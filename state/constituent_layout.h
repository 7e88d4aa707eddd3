#pragma once
// The constituent axis and the flow totals, derived from the dimension scalars.

// Sets every constituent index scalar, `constituent_count`, `inflow_total_count`
// and `outflow_total_count` from the counts of cards C03 and C04 as they stand.
// A negative count or group size acts as 0; the counts themselves keep the values read.
void lay_out_constituents();
