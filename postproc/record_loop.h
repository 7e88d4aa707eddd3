#pragma once
// The post-processing calls that the program entry drives.
#include "state/element_types.h"

// contour_output_on(1), false when there is no waterbody.
bool contour_output_of_waterbody_1_on();
// Header mode when `first_call` is true (connects the contour file of waterbody 1,
// reads its header and clears `first_call`); otherwise reads one time record and
// sets `end_of_contour` when its time line meets the end of the file.
void read_contour_record(LOGICAL& first_call, LOGICAL& end_of_contour, INTEGER record_number);
// One zone per record; the final call writes the comparison zones and TEXT lines.
void write_plot_files(INTEGER record_number, LOGICAL final_call);
// The six Tecplot macro files for `zone_count` zones.
void write_plot_macros(INTEGER zone_count);
