// The program as a process on a complete case broken in one way per row: every
// failure an input or output file can cause, on each file where it applies.
// Each row checks the report line (number, message, unit and full path), the
// exit status, and what the files hold afterwards: the logs, which the run
// connects and never writes, keep their former contents; "cpl.dat" keeps its
// former contents until the run writes to it, and then holds only complete
// records of this run.
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/run_program.h"
#include "state/model_state.h"
#include "tests/support/contour_writer.h"
#include "tests/support/restart_writer.h"
#include "tests/support/runnable_case.h"

namespace {

namespace fs = std::filesystem;

// The catalogue's messages as a modeller reads them; %d is the unit, %s the file.
std::string catalogue_message(int number) {
  switch (number) {
    case 9: return "permission to access file denied, unit %d, file %s";
    case 24: return "end-of-file during read, unit %d, file %s";
    case 29: return "file not found, unit %d, file %s";
    case 30: return "open failure, unit %d, file %s";
    case 43: return "file name specification error, unit %d, file %s";
    case 47: return "write to READONLY file, unit %d, file %s";
    case 59: return "list-directed I/O syntax error, unit %d, file %s";
    case 64: return "input conversion error, unit %d, file %s";
    case 70: return "value out of range, unit %d, file %s";
    default: return "?";
  }
}

std::string report_line(int number, int unit, const std::string& full_path) {
  std::string message = catalogue_message(number);
  message.replace(message.find("%d"), 2, std::to_string(unit));
  message.replace(message.find("%s"), 2, full_path);
  return "runlib: severe (" + std::to_string(number) + "): " + message;
}

constexpr int control_unit = 10;
constexpr int restart_unit = 11;
constexpr int plot_unit = 21;
constexpr int observed_unit = 25;
constexpr int comparison_unit = 31;
constexpr int error_log_unit = 33;
constexpr int bathymetry_unit = 40;
constexpr int graph_unit = 40;  // after the bathymetry file is closed
constexpr int contour_unit = 46;

const std::string former_plot = "former plot line\r\nformer plot line\r\nformer plot line\r\n";
const std::string former_error_log = "former error log\r\n";
const std::string former_warning_log = "former warning log\r\n";

// What "cpl.dat" holds after the run.
constexpr int plot_keeps_former = -1;  // its contents before the run
constexpr int plot_not_a_file = -2;    // no regular file (absent, or a folder)

struct BadInput {
  const char* name;
  bool restart;                                       // the case reads a restart file
  std::function<void(CaseDescription&)> describe;     // a change to the case before it is written
  std::function<void(const fs::path&)> spoil;         // a change to the written files
  int status;                                         // 0: the run ends normally
  int unit;
  const char* file;                                   // in the case folder; "" names the folder itself
  int plot_zones;                                     // zones of "cpl.dat", or plot_keeps_former / plot_not_a_file
  bool needs_permissions = false;                     // run as an ordinary user: the row relies on file modes
};

void PrintTo(const BadInput& row, std::ostream* os) { *os << row.name; }

// --- changes to the written files -------------------------------------------

std::vector<std::string> lines_of(const fs::path& path) {
  return test_support::split_lines(test_support::read_text_file(path.string()));
}

void write_lines_to(const fs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  test_support::write_text_file(path.string(), text);
}

// Keeps the first `kept` lines of a file.
std::function<void(const fs::path&)> cut_to(const char* file, std::function<std::size_t(std::size_t)> kept) {
  return [=](const fs::path& folder) {
    std::vector<std::string> lines = lines_of(folder / file);
    lines.resize(kept(lines.size()));
    write_lines_to(folder / file, lines);
  };
}

// Replaces columns first .. first + text length - 1 of line `line` (from 0).
std::function<void(const fs::path&)> overwrite(const char* file, std::size_t line, std::size_t first_column,
                                               std::string text) {
  return [=](const fs::path& folder) {
    std::vector<std::string> lines = lines_of(folder / file);
    ASSERT_LT(line, lines.size()) << file;
    std::string& l = lines[line];
    if (l.size() < first_column - 1 + text.size()) l.resize(first_column - 1 + text.size(), ' ');
    l.replace(first_column - 1, text.size(), text);
    write_lines_to(folder / file, lines);
  };
}

// Replaces the first value of a free-form file.
std::function<void(const fs::path&)> first_value_becomes(const char* file, std::string value) {
  return [=](const fs::path& folder) {
    std::string text = test_support::read_text_file((folder / file).string());
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    const std::size_t end = text.find_first_of(" \t,\r\n", start);
    ASSERT_NE(start, std::string::npos) << file;
    text.replace(start, end - start, value);
    test_support::write_text_file((folder / file).string(), text);
  };
}

std::function<void(const fs::path&)> remove_file(const char* file) {
  return [=](const fs::path& folder) { fs::remove(folder / file); };
}

std::function<void(const fs::path&)> folder_in_place_of(const char* file) {
  return [=](const fs::path& folder) {
    fs::remove(folder / file);
    fs::create_directory(folder / file);
  };
}

std::function<void(const fs::path&)> mode_of(const char* file, mode_t mode) {
  return [=](const fs::path& folder) { ::chmod((folder / file).c_str(), mode); };
}

// The index of the first line of a file that starts with `start`.
std::size_t line_starting(const fs::path& path, const std::string& start) {
  const std::vector<std::string> lines = lines_of(path);
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].compare(0, start.size(), start) == 0) return i;
  ADD_FAILURE() << "no line starts with \"" << start << "\" in " << path;
  return 0;
}

// Replaces the line of the contour file that starts with `start` (a record's time line).
std::function<void(const fs::path&)> contour_line_becomes(std::string start, std::string text) {
  return [=](const fs::path& folder) {
    std::vector<std::string> lines = lines_of(folder / "cpl.opt");
    lines[line_starting(folder / "cpl.opt", start)] = text;
    write_lines_to(folder / "cpl.opt", lines);
  };
}

// Cuts the contour file a few lines after the time line that starts with `start`.
std::function<void(const fs::path&)> contour_cut_after(std::string start, std::size_t more) {
  return [=](const fs::path& folder) {
    std::vector<std::string> lines = lines_of(folder / "cpl.opt");
    lines.resize(line_starting(folder / "cpl.opt", start) + 1 + more);
    write_lines_to(folder / "cpl.opt", lines);
  };
}

const std::string blank_name(72, ' ');
// The time lines of the second record of the runnable case.
const std::string second_time_line = "     61.5000";

// --- running as an ordinary user ---------------------------------------------

constexpr uid_t ordinary_user = 65534;
constexpr int cannot_run_as_ordinary_user = 125;

// As run_program, but as the ordinary user when the test itself runs as root, so
// that file modes are obeyed. The program runs from a copy beside the case
// folder, which that user may reach wherever the build folder lies.
ProgramRun run_program_as_ordinary_user(const std::string& built_program, const fs::path& work,
                                        const fs::path& capture) {
  if (::geteuid() != 0) return run_program(built_program, work, capture);
  const std::string program = (work.parent_path() / "postprocessor").string();
  fs::copy_file(built_program, program, fs::copy_options::overwrite_existing);
  ::chmod(program.c_str(), 0755);
  const std::string out_path = (capture / "stdout").string();
  const std::string err_path = (capture / "stderr").string();
  const pid_t child = ::fork();
  if (child == 0) {
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int no_input = ::open("/dev/null", O_RDONLY);
    if (out < 0 || err < 0 || no_input < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0 || ::dup2(no_input, 0) < 0)
      _exit(127);
    if (::setgroups(0, nullptr) != 0 || ::setgid(ordinary_user) != 0 || ::setuid(ordinary_user) != 0 ||
        ::chdir(work.c_str()) != 0 || ::access(program.c_str(), X_OK) != 0)
      _exit(cannot_run_as_ordinary_user);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(cannot_run_as_ordinary_user);
  }
  ProgramRun run;
  int status = 0;
  if (child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) run.exit_status = WEXITSTATUS(status);
  run.out = whole_file(out_path);
  run.err = whole_file(err_path);
  return run;
}

// Gives the folder and everything in it to the ordinary user.
void hand_over(const fs::path& folder) {
  if (::geteuid() != 0) return;
  ::chmod(folder.parent_path().c_str(), 0755);
  ::lchown(folder.c_str(), ordinary_user, ordinary_user);
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
    ::lchown(e.path().c_str(), ordinary_user, ordinary_user);
}

// --- the table -----------------------------------------------------------------

std::size_t half(std::size_t n) { return n / 2; }

const BadInput bad_inputs[] = {
    // The unbroken case, read from a cold start and from a restart file.
    {"whole_case", false, nullptr, nullptr, 0, 0, "", 3},
    {"whole_case_from_restart", true, nullptr, nullptr, 0, 0, "", 3},

    // The control file.
    {"control_file_is_folder", false, nullptr, folder_in_place_of("vn_con.npt"), 30, control_unit, "vn_con.npt",
     plot_keeps_former},
    {"control_file_ends_early", false, nullptr, cut_to("vn_con.npt", half), 24, control_unit, "vn_con.npt",
     plot_keeps_former},
    {"control_number_with_letters", false, nullptr, [](const fs::path& folder) {
       const ControlFile f = build_control_file(runnable_case());
       overwrite("vn_con.npt", std::size_t(f.card_line.at("C06") + 1), 9, "   abcde")(folder);
     },
     64, control_unit, "vn_con.npt", plot_keeps_former},
    {"control_branch_without_boundary_cell", false,
     [](CaseDescription& c) { c.branches[0].upstream_segment = 1; }, nullptr, 70, control_unit, "vn_con.npt",
     plot_keeps_former},
    {"control_structure_count_beyond_table", false, [](CaseDescription& c) { c.branches[0].structure_count = 2; },
     nullptr, 70, control_unit, "vn_con.npt", plot_keeps_former},

    // The bathymetry file of waterbody 1.
    {"bathymetry_missing", false, nullptr, remove_file("bth.npt"), 29, bathymetry_unit, "bth.npt", plot_keeps_former},
    {"bathymetry_is_folder", false, nullptr, folder_in_place_of("bth.npt"), 30, bathymetry_unit, "bth.npt",
     plot_keeps_former},
    {"bathymetry_name_blank", false, [](CaseDescription& c) { c.field_text["C148:1:1"] = blank_name; }, nullptr,
     43, bathymetry_unit, "", plot_keeps_former},
    {"bathymetry_ends_early", false, nullptr, cut_to("bth.npt", [](std::size_t) { return std::size_t(5); }), 24,
     bathymetry_unit, "bth.npt", plot_keeps_former},
    {"bathymetry_number_with_letters", false, nullptr, overwrite("bth.npt", 3, 1, "     abc"), 64, bathymetry_unit,
     "bth.npt", plot_keeps_former},

    // The plot-definition file.
    {"graph_missing", false, nullptr, remove_file("graph.npt"), 29, graph_unit, "graph.npt", plot_keeps_former},
    {"graph_ends_early", false, nullptr, cut_to("graph.npt", [](std::size_t n) { return n - 10; }), 24, graph_unit,
     "graph.npt", plot_keeps_former},
    {"graph_number_with_letters", false, nullptr, overwrite("graph.npt", 3, 46, "     abc"), 64, graph_unit,
     "graph.npt", plot_keeps_former},
    {"graph_unreadable", false, nullptr, mode_of("graph.npt", 0), 9, graph_unit, "graph.npt", plot_keeps_former,
     true},

    // The restart file.
    {"restart_missing", true, nullptr, remove_file("rsi.npt"), 29, restart_unit, "rsi.npt", plot_keeps_former},
    {"restart_ends_early", true, nullptr, cut_to("rsi.npt", half), 24, restart_unit, "rsi.npt", plot_keeps_former},
    {"restart_value_not_a_number", true, nullptr, first_value_becomes("rsi.npt", "1.2.3"), 59, restart_unit,
     "rsi.npt", plot_keeps_former},
    {"restart_integer_too_large", true, nullptr, first_value_becomes("rsi.npt", "99999999999"), 64, restart_unit,
     "rsi.npt", plot_keeps_former},
    {"restart_surface_layer_beyond_grid", true, nullptr,
     [](const fs::path& folder) {
       const CaseDescription c = runnable_case(true);
       build_fresh_model_state(dimensions_of(c));
       fill_restart_items_with_pattern();
       segment_top_layer(7) = c.layer_count + 1;
       test_support::write_text_file((folder / "rsi.npt").string(), restart_file_text(restart_record_values()));
     },
     70, restart_unit, "rsi.npt", plot_keeps_former},

    // The contour output of waterbody 1: failures in the header keep the former
    // plot file; failures in record 2 leave zone 1 complete.
    {"contour_missing", false, nullptr, remove_file("cpl.opt"), 29, contour_unit, "cpl.opt", plot_keeps_former},
    {"contour_name_blank", false, [](CaseDescription& c) { c.field_text["C175:1:1"] = blank_name; }, nullptr, 43,
     contour_unit, "", plot_keeps_former},
    {"contour_ends_inside_record", false, nullptr, contour_cut_after(second_time_line, 3), 24, contour_unit,
     "cpl.opt", 1},
    {"contour_time_with_letters", false, nullptr, contour_line_becomes(second_time_line, "  61.5abcde"), 64,
     contour_unit, "cpl.opt", 1},
    {"contour_branch_beyond_grid", false, nullptr,
     [](const fs::path& folder) {
       test_support::ContourCase k = runnable_contour(runnable_case(), 3);
       k.branches[0].downstream = k.segment_count + 1;
       test_support::write_contour_file((folder / "cpl.opt").string(), k);
     },
     70, contour_unit, "cpl.opt", plot_keeps_former},
    {"contour_surface_layer_0", false, nullptr,
     [](const fs::path& folder) {
       test_support::ContourCase k = runnable_contour(runnable_case(), 3);
       k.records[1].surface_layer = 0;
       test_support::write_contour_file((folder / "cpl.opt").string(), k);
     },
     70, contour_unit, "cpl.opt", 1},

    // The observed data, read before "cpl.dat" is connected.
    {"observed_missing", false, nullptr, remove_file("pnv95.dat"), 29, observed_unit, "pnv95.dat", plot_keeps_former},
    {"observed_is_folder", false, nullptr, folder_in_place_of("pnv95.dat"), 30, observed_unit, "pnv95.dat",
     plot_keeps_former},
    {"observed_value_not_a_number", false, nullptr, first_value_becomes("pnv95.dat", "12.5.5"), 59, observed_unit,
     "pnv95.dat", plot_keeps_former},
    {"observed_truth_value_for_day", false, nullptr, first_value_becomes("pnv95.dat", "T"), 64, observed_unit,
     "pnv95.dat", plot_keeps_former},
    {"observed_unreadable", false, nullptr, mode_of("pnv95.dat", 0), 9, observed_unit, "pnv95.dat", plot_keeps_former,
     true},

    // Output files.
    {"error_log_is_folder", false, nullptr, folder_in_place_of("vn.err"), 30, error_log_unit, "vn.err",
     plot_keeps_former},
    {"plot_file_is_folder", false, nullptr, folder_in_place_of("cpl.dat"), 30, plot_unit, "cpl.dat", plot_not_a_file},
    {"plot_file_read_only", false, nullptr, mode_of("cpl.dat", 0444), 47, plot_unit, "cpl.dat", plot_keeps_former,
     true},
    {"comparison_file_cannot_be_created", false, nullptr, [](const fs::path& folder) { ::chmod(folder.c_str(), 0555); },
     9, comparison_unit, "pnvdo.dat", plot_keeps_former, true},
};

class BadInputRuns : public ProgramFolderTest, public testing::WithParamInterface<BadInput> {
 protected:

};

// The records of "cpl.dat" after a run that wrote it: two heading lines, then
// per zone a ZONE line and one point line per segment of branch 1 and layer 2
// to layer_count - 1; every line complete, nothing of the former contents.
void expect_complete_zones(const std::string& text, int zones, const CaseDescription& c) {
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last record is complete";
  EXPECT_EQ(text.find("former plot line"), std::string::npos);
  const std::vector<std::string> lines = test_support::split_lines(text);
  for (const std::string& line : lines) EXPECT_EQ(line.find('\n'), std::string::npos) << "a bare line end";
  const std::size_t points = std::size_t(c.branches[0].downstream_segment - c.branches[0].upstream_segment + 1) *
                             std::size_t(c.layer_count - 2);
  int zone_lines = 0;
  std::size_t i = 2;
  while (i < lines.size() && lines[i].compare(0, 5, "ZONE ") == 0) {
    ++zone_lines;
    i += 1 + points;
  }
  EXPECT_EQ(zone_lines, zones);
  EXPECT_LE(i, lines.size()) << "the last zone is cut short";
}

TEST_P(BadInputRuns, EndWithTheReportAndKeepCompleteRecords) {
  const BadInput& row = GetParam();
  CaseDescription c = runnable_case(row.restart);
  if (row.describe) row.describe(c);
  write_runnable_case(work_, c);
  test_support::write_text_file((work_ / "vn.err").string(), former_error_log);
  test_support::write_text_file((work_ / "vn.wrn").string(), former_warning_log);
  test_support::write_text_file((work_ / "cpl.dat").string(), former_plot);
  if (row.needs_permissions) hand_over(work_);
  if (row.spoil) row.spoil(work_);

  const ProgramRun r = row.needs_permissions ? run_program_as_ordinary_user(POSTPROCESSOR_EXE, work_, capture_)
                                             : run();
  ::chmod(work_.c_str(), 0755);
  if (r.exit_status == cannot_run_as_ordinary_user) GTEST_SKIP() << "the program cannot be run as an ordinary user";

  EXPECT_EQ(r.exit_status, row.status) << r.err;
  EXPECT_EQ(r.out, "");
  if (row.status == 0) {
    EXPECT_EQ(r.err, "");
  } else {
    const std::string path = *row.file == '\0' ? work_.string() + "/" : (work_ / row.file).string();
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), report_line(row.status, row.unit, path)) << r.err;
  }

  for (const auto& [name, former] : {std::pair{"vn.err", former_error_log}, std::pair{"vn.wrn", former_warning_log}})
    if (fs::is_regular_file(work_ / name)) {
      EXPECT_EQ(test_support::read_text_file((work_ / name).string()), former) << name << " is never written";
    }
  if (row.plot_zones == plot_not_a_file) {
    EXPECT_FALSE(fs::is_regular_file(work_ / "cpl.dat"));
    return;
  }
  ASSERT_TRUE(fs::is_regular_file(work_ / "cpl.dat"));
  const std::string plot = test_support::read_text_file((work_ / "cpl.dat").string());
  if (row.plot_zones == plot_keeps_former)
    EXPECT_EQ(plot, former_plot);
  else
    expect_complete_zones(plot, row.plot_zones, c);
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputRuns, testing::ValuesIn(bad_inputs),
                         [](const testing::TestParamInfo<BadInput>& info) { return std::string(info.param.name); });

}  // namespace
