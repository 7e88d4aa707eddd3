#pragma once
// Scalars of the model state set by the restart file, the initial values, the
// simulation time, the constituent lists and the run title.
// (The geometry extremes live in init/geometry_scalars.h.)
#include "state/element_types.h"

// --- Restart file -------------------------------------------------------------
inline constexpr INTEGER restart_input_unit = 11;

// Record 1: four integers that nothing reads.
inline INTEGER restart_integer_1 = 0;
inline INTEGER restart_integer_2 = 0;
inline INTEGER restart_integer_3 = 0;
inline INTEGER restart_integer_4 = 0;

// --- Simulation time (cold start: the time set-up; restart: records 2 to 4) ------
// Position in the time-step schedule and in the three single output-date lists.
inline INTEGER time_step_index = 0;
inline INTEGER card85_date_index = 0;
inline INTEGER card90_date_index = 0;
inline INTEGER restart_date_index = 0;

// Next output dates of the three single lists.
inline REAL card85_next_date = 0.0f;
inline REAL card90_next_date = 0.0f;
inline REAL restart_next_date = 0.0f;

// Clock (record 3; `year` is a card C06 field, see input/card_scalars.h).
inline REAL current_day = 0.0f;
inline INTEGER current_day_number = 0;
inline INTEGER next_day_number = 0;
inline REAL current_day_copy = 0.0f;
inline REAL elapsed_seconds = 0.0f;
inline REAL elapsed_seconds_copy = 0.0f;
inline REAL time_step = 0.0f;
inline REAL time_step_copy = 0.0f;
inline REAL time_step_2 = 0.0f;
inline REAL time_step_ratio = 0.0f;
inline REAL restart_real_1 = 0.0f;
inline REAL restart_real_2 = 0.0f;

// --- Constants of the initial values that nothing reads -------------------------
inline INTEGER start_zero_word = 0;
inline REAL start_zero_real_1 = 0.0f;
inline REAL start_zero_real_2 = 0.0f;
inline REAL start_zero_real_3 = 0.0f;
inline REAL start_zero_real_4 = 0.0f;
inline REAL start_zero_real_5 = 0.0f;
inline REAL start_zero_real_6 = 0.0f;
inline REAL start_zero_real_7 = 0.0f;
inline REAL start_zero_real_8 = 0.0f;
inline REAL start_zero_real_9 = 0.0f;
inline INTEGER cold_start_one_1 = 0;
inline INTEGER cold_start_one_2 = 0;
inline INTEGER cold_start_one_3 = 0;
inline INTEGER cold_start_one_4 = 0;
inline LOGICAL start_true_flag_1;
inline LOGICAL start_true_flag_2;
inline LOGICAL start_true_flag_3;
inline LOGICAL start_true_flag_4;
inline LOGICAL start_zero_flag_1;
inline LOGICAL start_zero_flag_2;

// --- Constituent lists ---------------------------------------------------------
// Length of active_constituent_list (the per-tributary, per-branch and
// per-waterbody lengths are arrays of the model state).
inline INTEGER active_constituent_count = 0;

// --- Run title -----------------------------------------------------------------
// The local date as CCYYMMDD in columns 1-8 and the time as hhmmss.sss, read once.
inline TEXT<12> run_date;
inline TEXT<10> run_time;
