#pragma once
// Runs one fuzz input through the program in a forked child. A run of this
// program ends by ending its process (a normal end or a failure report), so a
// child that exits with status 0, or with a catalogue number after a proper
// report line, is an ordinary outcome. Anything else is a finding: the parent
// shows the child's output and aborts, and the fuzzer keeps the input.
#include <cstdio>
#include <functional>
#include <string>

// What became of a child that did not reveal a fault.
enum class ChildOutcome {
  ended,        // exit status 0 or a reported failure
  set_aside,    // stopped for using more memory than a fuzz run may take
};

// Runs `body` in a child whose current folder is `folder`, with its standard
// output and error going to a log. Aborts the calling process on a finding.
ChildOutcome run_isolated(const std::string& folder, const std::function<void()>& body);

// A folder of this fuzzing process, made on first use under TMPDIR and removed
// at a normal exit.
const std::string& scratch_folder();

// Writes `size` bytes to `path` exactly (the file is replaced).
void write_input_file(const std::string& path, const unsigned char* data, std::size_t size);
void write_input_file(const std::string& path, const std::string& text);

// Judges a run that ended with exit status `status` (0: a normal end) after
// writing `output` to standard output and error: 0 with nothing written, or an
// input failure whose report line comes first, is an ordinary outcome; anything
// else is reported as a finding.
void judge_run_end(int status, const std::string& output);
// Shows the run's output and what is wrong, then aborts.
[[noreturn]] void report_finding(const std::string& output, const std::string& what);
// Where findings and the outcome counts are written (standard error by default).
void send_findings_to(FILE* stream);

// A positive number from the environment variable `name`, or `fallback`.
long limit_from_environment(const char* name, long fallback);
// At most the first `most` bytes of a file (empty when it cannot be read).
std::string file_text(const std::string& path, std::size_t most);
