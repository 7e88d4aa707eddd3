#pragma once
// The arrays that must read zero where later steps fill them only in part.

// Sets every element of the inflow tables and the output-date lists to zero.
void fill_zeros();
