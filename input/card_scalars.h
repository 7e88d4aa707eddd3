#pragma once
// Single-valued fields of control-file cards C06 to C179, as read. The reader
// only stores them; later set-up steps test, convert or replace a few of them.
// (Dimension scalars and the item counts of cards C85 and C90 live in
// state/dimensions.h; every per-entity field is a model array.)
#include <string>

#include "state/element_types.h"

// Card C06, time card
inline REAL start_day = 0.0f;
inline REAL end_day = 0.0f;
inline INTEGER year = 0;  // replaced on a restart and by every contour time record

// Card C07, time-step count (count of cards C08 to C10)
inline INTEGER time_step_count = 0;
inline REAL card07_value = 0.0f;

// Card C58
inline INTEGER c58_value_1 = 0;
inline INTEGER c58_value_2 = 0;
inline INTEGER c58_value_3 = 0;
inline INTEGER c58_branch = 0;
inline INTEGER c58_value_5 = 0;
inline INTEGER c58_layer = 0;  // may be lowered by the initial water surface

// Card C59, selector word
inline TEXT<8> selector_option;

// Card C85, first global output group (its item count is card85_item_count)
inline TEXT<8> card85_switch;
inline INTEGER card85_date_count = 0;

// Card C90, second global output group (its item count is card90_item_count)
inline TEXT<8> card90_switch;
inline INTEGER card90_date_count = 0;

// Card C94, restart card
inline TEXT<8> restart_card_switch;
inline INTEGER restart_date_count = 0;
inline TEXT<8> restart_in_option;

// Card C97, constituent switches
inline TEXT<8> constituents_option;
inline TEXT<8> algal_group_option;
inline INTEGER card97_integer = 0;

// Card C138
inline REAL c138_parameter = 0.0f;

// Cards C143 to C147, whole-model file names
inline TEXT<72> restart_input_file_name;
inline TEXT<72> global_file_name_c144;
inline TEXT<72> global_file_name_c145;
inline TEXT<72> global_file_name_c146;
inline TEXT<72> global_file_name_c147;

// Cards C178 and C179, whole-model file names
inline TEXT<72> global_file_name_c178;
inline TEXT<72> global_file_name_c179;

// Full path of the control file while it was connected; failure reports about
// card values use it after the file is closed.
inline std::string control_file_path;
