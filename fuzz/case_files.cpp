/*
 * Builds the case folder that file fuzzing starts from and passes each fuzz input through one file
 * of it. The case is written in a forked child, because the full case needs the real set-up to
 * run, which fills the global model state and needs a change of current folder; the parent keeps
 * neither effect and learns the result from the exit status. Only after that is the folder's name
 * stored for the later runs, each of which writes its input over one named file. A case that
 * cannot be built aborts the process.
 */
#include "fuzz/case_files.h"

#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>

#include "app/postprocessor_main.h"
#include "app/set_up_steps.h"
#include "fuzz/in_process_run.h"
#include "init/init_scalars.h"
#include "state/model_state.h"
#include "tests/support/runnable_case.h"
#include "tests/support/observed_writer.h"
#include "tests/support/setup_file_writer.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

namespace {

namespace fs = std::filesystem;

// The contour file of waterbody 1 for the model state the set-up built: its
// branch ranges, the active constituents and, per tributary, the constituents
// of its list whose output is on; two daily records.
test_support::ContourCase contour_of_model_state() {
  test_support::ContourCase k;
  k.segment_count = segment_count;
  k.layer_count = layer_count;
  k.waterbody_count = waterbody_count;
  for (INTEGER jb = waterbody_first_branch(1); jb <= waterbody_last_branch(1); ++jb)
    k.branches.push_back({branch_upstream_segment(jb), branch_downstream_segment(jb)});
  // With five layers each segment gets bottom layer 4, which leaves the last layer below the
  // bottom.
  k.bottom_layer.assign(std::size_t(segment_count), layer_count - 1);
  k.segment_length.assign(std::size_t(segment_count), 1000.0f);
  // One thickness per layer and waterbody, so 5 layers and 2 waterbodies take 10 values.
  k.layer_thickness.assign(std::size_t(layer_count) * std::size_t(waterbody_count), 1.0f);
  for (INTEGER j = 1; j <= active_constituent_count; ++j) {
    const INTEGER jc = active_constituent_list(j);
    k.active_constituents.push_back(jc);
    if (constituent_output_on(jc, 1)) k.output_constituents.push_back(jc);
  }
  k.tributary_count = tributary_count;
  for (INTEGER jt = 1; jt <= tributary_count; ++jt) {
    std::vector<int> list;
    for (INTEGER j = 1; j <= tributary_constituent_count(jt); ++j) {
      const INTEGER jc = tributary_constituent_list(j, jt);
      if (constituent_output_on(jc, 1)) list.push_back(jc);
    }
    // Pushed even when empty, so that the position in the outer list still matches the tributary
    // number.
    k.tributary_output_constituents.push_back(list);
  }
  for (int r = 0; r < 2; ++r) {
    test_support::ContourRecord record;
    // January and February 1995 take 59 days, so 60.5 is noon on 1 March and the second record,
    // 61.5, is noon on 2 March. Day and date must move together.
    record.day = 60.5f + float(r);
    record.month = "    March";
    record.day_of_month = 1 + r;
    record.year = 1995;
    k.records.push_back(record);
  }
  return k;
}

// Works in two stages: the control file and its side files come first, then the set-up reads them,
// and the contour file is written last because its header is taken from the state the set-up
// leaves. Call it only in a process that may lose its current folder and model state.
void write_full_case(const fs::path& folder) {
  CaseDescription c = fuzz_full_case();
  write_control_file((folder / "vn_con.npt").string(), c);
  setup_files::write_case_side_files(c, folder);
  test_support::write_observed_file((folder / "pnv95.dat").string(),
                                    test_support::plausible_observations(60.0f, 63.0f, 0.5f));
  if (::chdir(folder.c_str()) != 0) std::_Exit(1);
  set_up_model();
  disconnect_all_units();
  test_support::write_contour_file((folder / c.waterbodies[0].contour_file).string(), contour_of_model_state());
}

// The threads of this process, from its task folder.
int thread_count() {
  // Each thread has one entry there, so leaving out the dot names gives the number of threads; 0
  // means the folder could not be opened.
  int count = 0;
  if (DIR* tasks = ::opendir("/proc/self/task")) {
    while (const dirent* entry = ::readdir(tasks))
      if (entry->d_name[0] != '.') ++count;
    ::closedir(tasks);
  }
  return count;
}

// The case folder of this process, once prepare_case_fuzzing has written it.
const std::string* prepared_case = nullptr;

}  // namespace

CaseDescription fuzz_full_case() {
  CaseDescription c = full_case(2);
  // Four segments a branch and two more: 3 branches give 14.
  c.segment_count = 4 * c.branch_count + 2;
  c.layer_count = 5;
  c.connection_c_count = 2;
  c.interior_barrier_count = 2;
  c.withdrawal_count = 2;
  c.connection_a_count = 2;
  c.connection_d_count = 2;
  c.tributary_count = 3;
  c.branch_structure_max = 3;
  c.generic_constituent_count = 2;
  c.suspended_solids_count = 2;
  c.algal_group_count = 2;
  c.epiphyton_group_count = 2;
  c.cbod_group_count = 2;
  c.commas_in_noise = false;
  // The layout works on the branch list, so the full case's records are copied first. The loop
  // below puts them back and keeps just the four segment numbers of the new grid.
  const std::vector<CaseBranch> branches = c.branches;
  lay_out_grid(c);
  for (std::size_t jb = 0; jb < branches.size(); ++jb) {
    CaseBranch& r = c.branches[jb];
    const CaseBranch grid = r;
    r = branches[jb];
    r.upstream_segment = grid.upstream_segment;
    r.downstream_segment = grid.downstream_segment;
    r.upstream_head_segment = grid.upstream_head_segment;
    r.downstream_head_segment = grid.downstream_head_segment;
    // The first branch gets the maximum of 3 structures, the following ones 2, 1, 2, 1 in turn.
    r.structure_count = jb == 0 ? c.branch_structure_max : INTEGER(jb % 2) + 1;
  }
  CaseBranch& leaving = c.branches.back();
  // The downstream head must be copied before the next line clears it.
  leaving.upstream_head_segment = leaving.downstream_head_segment;
  leaving.downstream_head_segment = 0;
  return c;
}

CaseDescription fuzz_small_case(bool restart) {
  CaseDescription c = runnable_case(restart);
  c.segment_count = 4;
  c.layer_count = 4;
  c.commas_in_noise = false;
  lay_out_grid(c);
  return c;
}

void write_fuzz_case(const std::string& named_folder, FuzzCase kind) {
  // The full case is written from inside its folder: a relative name would no
  // longer lead there.
  const std::string folder = fs::absolute(named_folder).string();
  fs::create_directories(folder);
  // Only the forking thread goes on in the child: a lock another thread holds
  // (the sanitizer's allocator's, say) would stay held there for ever.
  if (const int threads = thread_count(); threads > 1) {
    std::fprintf(stderr, "the fuzz case is written by a fork, which needs a process of one thread; this has %d\n",
                 threads);
    std::abort();
  }
  // Text still buffered here would be copied into the child and written a second time by its own
  // flush.
  std::fflush(nullptr);
  const pid_t writer = ::fork();
  if (writer == 0) {
    try {
      if (kind == FuzzCase::full)
        write_full_case(folder);
      else
        write_runnable_case(folder, fuzz_small_case(kind == FuzzCase::small_restart), 2);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      std::_Exit(1);
    }
    // _Exit skips the exit handlers and static destructors inherited from the parent, and the
    // flushing of streams with them, so the flush is done by hand.
    std::fflush(nullptr);
    std::_Exit(0);
  }
  const int fork_error = writer < 0 ? errno : 0;
  int status = -1;
  pid_t waited = -1;
  if (writer > 0) {
    // A signal with a handler may interrupt the wait.
    while ((waited = ::waitpid(writer, &status, 0)) < 0 && errno == EINTR) {
    }
  }
  if (waited == writer && WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
  // Saved before the first fprintf, which may change errno; it has a meaning only when waitpid
  // itself failed.
  const int wait_error = errno;
  std::fprintf(stderr, "the fuzz case could not be written into %s: ", folder.c_str());
  if (writer < 0)
    std::fprintf(stderr, "fork: %s\n", std::strerror(fork_error));
  else if (waited != writer)
    std::fprintf(stderr, "waitpid: %s\n", std::strerror(wait_error));
  else if (WIFSIGNALED(status))
    std::fprintf(stderr, "its writer was ended by signal %d\n", WTERMSIG(status));
  else
    std::fprintf(stderr, "its writer ended with exit status %d\n", WEXITSTATUS(status));
  std::abort();
}

void prepare_case_fuzzing(int* argc, char*** argv, FuzzCase kind) {
  prepare_fuzzing(argc, argv);
  // Static, because prepared_case keeps a pointer to it after this function returns. It is first
  // set after prepare_fuzzing has run.
  static const std::string folder = scratch_folder() + "/case";
  write_fuzz_case(folder, kind);
  prepared_case = &folder;
}

// Needs prepare_case_fuzzing first. The result is -1 for an input that was set aside and 0 for
// other outcomes.
int fuzz_case_file(const char* file, SetUpStep first_step, const std::uint8_t* data, std::size_t size) {
  if (prepared_case == nullptr) {
    std::fprintf(stderr, "fuzz_case_file without prepare_case_fuzzing\n");
    std::abort();
  }
  const std::string& folder = *prepared_case;
  start_case_runs_at(folder, file, first_step);
  write_input_file(folder + "/" + file, data, size);
  return run_case_input(folder, file) == ChildOutcome::set_aside ? -1 : 0;
}
