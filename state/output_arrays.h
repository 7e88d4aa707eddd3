/*
 * Groups the output-control tables into four macro lists by the moment at which their sizes are
 * known. The title lines have constant extents and can exist before anything is read. The unit
 * table comes next because slice views are laid over its columns, then the large group sized from
 * cards C02, C03 and C05. The last list depends on item counts from cards C85 and C90. Each list
 * is expanded with DECLARE_MODEL_ARRAY, and the last also with DECLARE_MODEL_ARRAY_CREATOR, so an
 * array must go into the list whose stage already knows every scalar in its extents.
 */
#pragma once
// Output control: output groups, dates and their positions, unit tables, file names
// and title lines.
// Each array is declared here once, with its element type and extents:
// X(name, element type, extents in index order).
#include "state/array_lists.h"
#include "state/dimensions.h"

// Created right after the control file is connected, before the dimension cards.
#define OUTPUT_TITLE_ARRAY(X) \
  X(title_lines, TEXT<72>, 11)

// The literal extent 11 lets read_dimension_cards create the titles before any count is known; it
// then fills elements 1 to 10 from card C01 and leaves the eleventh alone. In the lists below,
// date tables take the date first and the waterbody second, with room for output_date_max dates
// per waterbody. The parentheses of extent_product keep its comma from splitting the macro
// argument, so card85_items has a single extent: 30 segments and 12 layers give 360 elements, not
// a 30 by 12 table. The two later arrays need card85_item_count and card90_item_count, which are 0
// until those cards are read.
OUTPUT_TITLE_ARRAY(DECLARE_MODEL_ARRAY)

// The arrays that carry slice views, created before the views are set.
#define OUTPUT_VIEWED_ARRAYS(X) \
  X(output_unit_table, INTEGER, waterbody_count, 7)

OUTPUT_VIEWED_ARRAYS(DECLARE_MODEL_ARRAY)

// Created by the allocation stage, before card C06 is read.
#define OUTPUT_ARRAYS(X) \
  /* Output groups */ \
  X(output_group_1_switch, TEXT<8>, waterbody_count) \
  X(output_group_1_on, LOGICAL, waterbody_count) \
  X(output_group_1_date_count, INTEGER, waterbody_count) \
  X(output_group_1_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_1_date_values, REAL, output_date_max, waterbody_count) \
  X(output_group_2_switch, TEXT<8>, waterbody_count) \
  X(output_group_2_on, LOGICAL, waterbody_count) \
  X(output_group_2_date_count, INTEGER, waterbody_count) \
  X(output_group_2_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_2_date_values, REAL, output_date_max, waterbody_count) \
  X(output_group_3_switch, TEXT<8>, waterbody_count) \
  X(output_group_3_on, LOGICAL, waterbody_count) \
  X(output_group_3_date_count, INTEGER, waterbody_count) \
  X(output_group_3_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_3_date_values, REAL, output_date_max, waterbody_count) \
  X(output_group_4_switch, TEXT<8>, waterbody_count) \
  X(output_group_4_on, LOGICAL, waterbody_count) \
  X(output_group_4_date_count, INTEGER, waterbody_count) \
  X(output_group_4_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_4_date_values, REAL, output_date_max, waterbody_count) \
  X(output_group_5_switch, TEXT<8>, waterbody_count) \
  X(output_group_5_on, LOGICAL, waterbody_count) \
  X(output_group_5_date_count, INTEGER, waterbody_count) \
  X(output_group_5_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_5_date_values, REAL, output_date_max, waterbody_count) \
  X(contour_output_switch, TEXT<8>, waterbody_count) \
  X(contour_output_on, LOGICAL, waterbody_count) \
  X(contour_date_count, INTEGER, waterbody_count) \
  X(contour_dates, REAL, output_date_max, waterbody_count) \
  X(contour_date_values, REAL, output_date_max, waterbody_count) \
  X(output_group_7_file_format, TEXT<8>, waterbody_count) \
  X(ascii_output, LOGICAL, waterbody_count) \
  X(binary_output, LOGICAL, waterbody_count) \
  X(output_group_7_date_count, INTEGER, waterbody_count) \
  X(output_group_7_dates, REAL, output_date_max, waterbody_count) \
  X(output_group_7_date_values, REAL, output_date_max, waterbody_count) \
  /* Per-group position in the date list */ \
  X(output_group_1_date_index, INTEGER, waterbody_count) \
  X(output_group_1_next_date, REAL, waterbody_count) \
  X(output_group_2_date_index, INTEGER, waterbody_count) \
  X(output_group_2_next_date, REAL, waterbody_count) \
  X(output_group_3_date_index, INTEGER, waterbody_count) \
  X(output_group_3_next_date, REAL, waterbody_count) \
  X(output_group_4_date_index, INTEGER, waterbody_count) \
  X(output_group_4_next_date, REAL, waterbody_count) \
  X(output_group_5_date_index, INTEGER, waterbody_count) \
  X(output_group_5_next_date, REAL, waterbody_count) \
  X(contour_date_index, INTEGER, waterbody_count) \
  X(contour_next_date, REAL, waterbody_count) \
  X(output_group_7_date_index, INTEGER, waterbody_count) \
  X(output_group_7_next_date, REAL, waterbody_count) \
  /* Segment and item lists of the output groups */ \
  X(output_group_1_segment_count, INTEGER, waterbody_count) \
  X(output_group_1_segments, INTEGER, segment_count, waterbody_count) \
  X(output_group_3_item_count, INTEGER, waterbody_count) \
  X(output_group_4_item_count, INTEGER, waterbody_count) \
  X(output_group_3_items, INTEGER, segment_count, waterbody_count) \
  X(output_group_4_items, INTEGER, segment_count, waterbody_count) \
  /* Other output-control tables */ \
  X(card85_dates, REAL, output_date_max) \
  X(card85_date_values, REAL, output_date_max) \
  X(card85_items, INTEGER, extent_product(segment_count, layer_count)) \
  X(card85_item_values, REAL, extent_product(segment_count, layer_count)) \
  X(card90_dates, REAL, output_date_max) \
  X(card90_date_values, REAL, output_date_max) \
  X(card90_items, INTEGER, extent_product(segment_count, layer_count)) \
  X(restart_dates, REAL, output_date_max) \
  X(restart_date_values, REAL, output_date_max) \
  X(time_step_day, REAL, output_date_max) \
  X(time_step_max, REAL, output_date_max) \
  X(time_step_fraction, REAL, output_date_max) \
  X(detail_output, LOGICAL, waterbody_count) \
  X(ascii_or_binary_output, LOGICAL, waterbody_count) \
  X(ascii_or_binary_output_copy, LOGICAL, waterbody_count) \
  /* Unit tables */ \
  X(bathymetry_unit, INTEGER, waterbody_count) \
  X(waterbody_unit_2, INTEGER, waterbody_count) \
  X(waterbody_unit_3, INTEGER, waterbody_count) \
  /* File-name tables and title lines */ \
  X(bathymetry_file_name, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c149, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c150, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c151, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c152, TEXT<72>, waterbody_count) \
  X(branch_file_name_c153, TEXT<72>, branch_count) \
  X(branch_file_name_c154, TEXT<72>, branch_count) \
  X(branch_file_name_c155, TEXT<72>, branch_count) \
  X(branch_file_name_c156, TEXT<72>, branch_count) \
  X(tributary_file_name_c157, TEXT<72>, tributary_count) \
  X(tributary_file_name_c158, TEXT<72>, tributary_count) \
  X(tributary_file_name_c159, TEXT<72>, tributary_count) \
  X(branch_file_name_c160, TEXT<72>, branch_count) \
  X(branch_file_name_c161, TEXT<72>, branch_count) \
  X(branch_file_name_c162, TEXT<72>, branch_count) \
  X(branch_file_name_c163, TEXT<72>, branch_count) \
  X(branch_file_name_c164, TEXT<72>, branch_count) \
  X(branch_file_name_c165, TEXT<72>, branch_count) \
  X(branch_file_name_c166, TEXT<72>, branch_count) \
  X(branch_file_name_c167, TEXT<72>, branch_count) \
  X(branch_file_name_c168, TEXT<72>, branch_count) \
  X(branch_file_name_c169, TEXT<72>, branch_count) \
  X(branch_file_name_c170, TEXT<72>, branch_count) \
  X(branch_file_name_c171, TEXT<72>, branch_count) \
  X(waterbody_file_name_c172, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c173, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c174, TEXT<72>, waterbody_count) \
  X(contour_file_name, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c176, TEXT<72>, waterbody_count) \
  X(waterbody_file_name_c177, TEXT<72>, waterbody_count)

OUTPUT_ARRAYS(DECLARE_MODEL_ARRAY)

// Declared here, created by the set-up step that knows their size.
#define OUTPUT_ARRAYS_CREATED_LATER(X) \
  X(card85_unit_list, INTEGER, card85_item_count) \
  X(card90_unit_table, INTEGER, card90_item_count, 4)

OUTPUT_ARRAYS_CREATED_LATER(DECLARE_MODEL_ARRAY)
OUTPUT_ARRAYS_CREATED_LATER(DECLARE_MODEL_ARRAY_CREATOR)
