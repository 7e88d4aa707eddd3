#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>

// Runs of the program one after another in one process (the in-process fuzz
// harness, and the test that checks it): every global the program writes is
// brought back to its value at program start between two runs.
//
// The scalars, texts and array descriptors of the model are found in the
// executable's own symbol table, so a global added later needs no list of its
// own: every variable with a plain lower-case name in the global namespace
// (which is where the program declares its state) is kept at the start and
// copied back byte for byte. What owns storage is released first: every model
// array and slice view, the unit table, the growing tables and the control
// file's path. Under AddressSanitizer a global whose changed bytes still point
// at live storage when it is about to be copied back ends the process with its
// name: its storage would be lost, so it must be added to the release.

// Keeps the start values; call once, before the first run. Ends the process
// when the executable has no symbol table.
void keep_program_start_state();

// Releases what the last run allocated and restores every kept global; a
// checkpoint kept before is dropped.
void restore_program_start_state();

// A checkpoint: the state that a run has reached part way (the fuzz harness
// runs the set-up steps before the one that reads its target's file once, and
// starts every input there). It keeps every kept global's bytes, the contents
// of every model array that exists, the text of the control file's path and
// the units that are connected. Call it in the state to keep, with the case
// folder as the current folder. It ends the process with a message when that
// state cannot be restored exactly: a growing table already used, or a unit
// that has been read or written, is connected to a file outside the folder, or
// holds a file that no unit number searched leads to.
void keep_checkpoint();
bool checkpoint_kept();
// Brings the state kept by keep_checkpoint back: arrays created since are
// released, every array of the checkpoint gets its checkpoint contents (in
// storage made anew where a run freed it), every kept global its checkpoint
// bytes, and the units of the checkpoint are connected again. The case folder
// must hold the files it held at the checkpoint. Ends the process with a
// message when a run freed storage that slice views of the checkpoint lie in.
void restore_checkpoint();

// Where the report of a state that cannot be restored goes before the process
// ends (standard error when none is named).
void send_state_faults_to(FILE* stream);

// How many globals are kept (to show that the symbol table was read).
int kept_global_count();

// Runs `body` (the program entry, or a reader that ends the run itself) as one
// run of the program in this process and returns its exit status once the end
// of the run has unwound back here: 0 for a normal end (or a body that
// returns), the catalogue number after a failure report. Exhausted storage
// (std::bad_alloc) is the memory failure, as at the program's own entry; any
// other exception passes to the caller. Restoring the start state is up to the
// caller (it may first look at what the run left).
int run_in_this_process(const std::function<void()>& body);

// What every kept global holds now, by name, to compare the state that two runs
// leave: a model array shows whether it exists, its extents and its contents
// (not the address of its storage), a slice view its extents and where in
// which array it starts, a growing table its entries, the control file's path
// its text, every other global its bytes.
std::map<std::string, std::string> program_state_now();
