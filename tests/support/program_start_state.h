#pragma once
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

// Releases what the last run allocated and restores every kept global.
void restore_program_start_state();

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
// leave: a model array or slice view shows whether it exists and its extents
// (not the address of its storage), a growing table its entries, the control
// file's path its text, every other global its bytes.
std::map<std::string, std::string> program_state_now();
