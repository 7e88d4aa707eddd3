#pragma once
// Runs one fuzz input through the program inside the fuzzing process. Every end
// of a run (the failure report once its lines are written and its units
// closed, or the normal end) unwinds back here instead of ending the process;
// the exit status and what the run wrote to standard output and error are
// judged as a forked child's would be, and every global of the program is
// brought back to its start value before the next input (or, for a target
// that runs the whole program, to the set-up checkpoint of start_case_runs_at). A fault (a signal, a
// sanitizer report, an exit status that is no input failure) ends the fuzzing
// process as in the forked mode, and the fuzzer keeps the input.
//
// FUZZ_FORKED=1 in the environment runs every input in a forked child instead
// (isolated_run.h): a normal end then really ends a process, with its exit
// handlers, and a replayed finding runs exactly as the program would.
#include <functional>
#include <string>

#include "app/set_up_steps.h"
#include "fuzz/isolated_run.h"

// True when the inputs run in forked children (FUZZ_FORKED=1).
bool forked_mode();

// Runs `body` with `folder` as the current folder, in process or in a forked
// child as the mode says, then brings the folder back to the files it held at
// the first run, all but `input_file` (a name in the folder), which the caller
// writes anew before every run. Aborts the calling process on a finding.
ChildOutcome run_input(const std::string& folder, const char* input_file, const std::function<void()>& body);

// The whole program on one case, with the input in `input_file` (a name in
// `folder`). In process, the set-up steps before `first_step` (nullptr: every
// step) run once, on the case as it is written now, and every input starts
// from the state they leave (tests/support/program_start_state.h, the
// checkpoint): only the later steps and the rest of the program run for it.
// Those steps must not read the input file: they run once without it too and
// must reach the same state, or the process ends with a message. Call it once,
// before the first input replaces the file. A run from the checkpoint leaves
// what the whole program leaves in a fresh process. In the forked mode the
// checkpoint is not kept: every child runs the whole program from its start.
void start_case_runs_at(const std::string& folder, const char* input_file, SetUpStep first_step);
// One input of that case, once the caller has written it (as run_input).
ChildOutcome run_case_input(const std::string& folder, const char* input_file);

// Standard LLVMFuzzerInitialize work for every target: puts the harness's
// default fuzzer options before the user's (the memory and time limits of one
// run; in the forked mode the coverage counters are shared with the children).
void prepare_fuzzing(int* argc, char*** argv);
