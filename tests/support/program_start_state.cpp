#include "tests/support/program_start_state.h"

#include <dirent.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "input/card_scalars.h"
#include "observed/observed_data.h"
#include "postproc/plot_tables.h"
#include "state/allocation.h"
#include "state/model_state.h"
#include "state/slice_views.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

extern "C" {
// Present only under AddressSanitizer.
__attribute__((weak)) void* __asan_region_is_poisoned(void* begin, std::size_t size);
__attribute__((weak)) int __sanitizer_get_ownership(const volatile void* p);
__attribute__((weak)) int __lsan_do_recoverable_leak_check();
}

namespace {

struct KeptGlobal {
  unsigned char* at;
  std::size_t size;
  std::size_t start;  // offset of its start bytes in `start_bytes`
  std::string name;
  // A global that owns storage and is restored by value, not by its bytes.
  bool by_value = false;
};

std::vector<KeptGlobal> kept;

// The growing tables that a run fills: their storage is released between runs.
#define RUN_GROWING_TABLES(X)                                                          \
  X(observed_day) X(observed_temperature) X(observed_oxygen) X(zone_julian_day)       \
  X(zone_year) X(zone_month) X(zone_day) X(series_day) X(series_oxygen)               \
  X(series_temperature) X(series_ldom)
std::vector<unsigned char> start_bytes;

// Standard error unless the caller names another stream: the fuzz harness
// points standard error at a run's own output.
FILE* fault_stream = nullptr;

[[noreturn]] void give_up(const char* what) {
  FILE* stream = fault_stream != nullptr ? fault_stream : stderr;
  std::fprintf(stream, "program start state: %s\n", what);
  std::fflush(stream);
  std::abort();
}

[[noreturn]] void give_up(const std::string& what) { give_up(what.c_str()); }

const KeptGlobal& kept_global_of(const void* variable) {
  for (const KeptGlobal& g : kept)
    if (g.at == variable) return g;
  give_up("a model array or growing table is not among the kept globals");
}

// Every model array (slice views excluded) with the operations that need its
// element type: its storage, and creating it anew at given extents.
struct ModelArray {
  ArrayBase* array;
  std::size_t element_size;
  unsigned char* (*storage)(const ArrayBase&);
  void (*release)(ArrayBase&);
  void (*create)(ArrayBase&, int rank, const std::int64_t* extents);
};

template <class T>
ModelArray model_array(Array<T>& a) {
  return {&a, sizeof(T),
          [](const ArrayBase& b) { return reinterpret_cast<unsigned char*>(static_cast<const Array<T>&>(b).data()); },
          [](ArrayBase& b) { static_cast<Array<T>&>(b).release(); },
          [](ArrayBase& b, int rank, const std::int64_t* e) {
            Array<T>& typed = static_cast<Array<T>&>(b);
            switch (rank) {
              case 1: typed.create({e[0]}); break;
              case 2: typed.create({e[0], e[1]}); break;
              case 3: typed.create({e[0], e[1], e[2]}); break;
              default: typed.create({e[0], e[1], e[2], e[3]}); break;
            }
          }};
}

// In the order of model_array_registry(), which must list the same arrays.
const std::vector<ModelArray>& model_arrays() {
  static const std::vector<ModelArray> list = [] {
    std::vector<ModelArray> arrays;
#define LIST_MODEL_ARRAY(name, ...) arrays.push_back(model_array(name));
    OUTPUT_TITLE_ARRAY(LIST_MODEL_ARRAY)
    CONSTITUENT_VIEWED_ARRAYS(LIST_MODEL_ARRAY)
    OUTPUT_VIEWED_ARRAYS(LIST_MODEL_ARRAY)
    GRID_ARRAYS(LIST_MODEL_ARRAY)
    BRANCH_ARRAYS(LIST_MODEL_ARRAY)
    FLOW_ARRAYS(LIST_MODEL_ARRAY)
    CONSTITUENT_ARRAYS(LIST_MODEL_ARRAY)
    OUTPUT_ARRAYS(LIST_MODEL_ARRAY)
    FLOW_ARRAYS_CREATED_LATER(LIST_MODEL_ARRAY)
    OUTPUT_ARRAYS_CREATED_LATER(LIST_MODEL_ARRAY)
#undef LIST_MODEL_ARRAY
    const std::vector<ArrayBase*>& registry = model_array_registry();
    bool same = registry.size() == arrays.size();
    for (std::size_t i = 0; same && i < arrays.size(); ++i) same = registry[i] == arrays[i].array;
    if (!same) give_up("the array families listed here are not those of model_array_registry()");
    return arrays;
  }();
  return list;
}

std::size_t storage_bytes(const ModelArray& m) { return std::size_t(m.array->size()) * m.element_size; }

void release_slice_views() {
#define RELEASE_SLICE_VIEW(name, ...) name.release();
  SLICE_VIEWS(RELEASE_SLICE_VIEW)
#undef RELEASE_SLICE_VIEW
}

// Where a slice view's elements start and how many bytes they take.
struct ViewStorage {
  const ArrayBase* view;
  const unsigned char* at;
  std::size_t bytes;
};

std::vector<ViewStorage> slice_view_storage() {
  std::vector<ViewStorage> views;
#define VIEW_STORAGE(name, type, ...) \
  views.push_back({&name, reinterpret_cast<const unsigned char*>(name.data()), std::size_t(name.size()) * sizeof(type)});
  SLICE_VIEWS(VIEW_STORAGE)
#undef VIEW_STORAGE
  return views;
}

// Names the program gives its state: lower case, digits and underscores, in
// the global namespace (a C++ name in a namespace or a class is mangled, and
// the runtime's own names start with an underscore or carry a version).
bool plain_global_name(const char* name) {
  if (*name < 'a' || *name > 'z') return false;
  for (const char* p = name; *p; ++p)
    if (!((*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') || *p == '_')) return false;
  return true;
}

int load_bias_of_program(dl_phdr_info* info, std::size_t, void* bias) {
  *static_cast<std::uintptr_t*>(bias) = info->dlpi_addr;
  return 1;  // the first object is the program itself
}

// Under AddressSanitizer a global may be followed by a poisoned guard area that
// the symbol's size covers: only the bytes before it are the variable's.
std::size_t usable_size(unsigned char* at, std::size_t size) {
  if (__asan_region_is_poisoned == nullptr || size == 0) return size;
  const void* first_poisoned = __asan_region_is_poisoned(at, size);
  return first_poisoned == nullptr ? size : std::size_t(static_cast<const unsigned char*>(first_poisoned) - at);
}

// Whether a global's bytes are its start bytes. Between two runs most globals
// are compared and few copied; the comparison reads only the variable's own
// bytes (its guard area is left out by usable_size), so it needs none of the
// sanitizer's range checks of memcmp, which cost more than the comparison.
__attribute__((no_sanitize("address", "undefined"))) bool same_bytes(const unsigned char* a,
                                                                     const unsigned char* b, std::size_t size) {
  // Blocks of 64 bytes without a branch per word, so that the compiler can use
  // vector instructions: the model arrays are compared after every run.
  constexpr std::size_t word = sizeof(std::uint64_t);
  constexpr std::size_t block = 8 * word;
  std::size_t i = 0;
  for (; i + block <= size; i += block) {
    std::uint64_t differ = 0;
    for (std::size_t w = 0; w < block; w += word) {
      std::uint64_t x;
      std::uint64_t y;
      std::memcpy(&x, a + i + w, word);
      std::memcpy(&y, b + i + w, word);
      differ |= x ^ y;
    }
    if (differ != 0) return false;
  }
  // Then word by word: most globals are model array descriptors, one block
  // and three words each.
  for (; i + word <= size; i += word) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + i, word);
    std::memcpy(&y, b + i, word);
    if (x != y) return false;
  }
  for (; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

bool owns_storage(const unsigned char* at) {
  if (at == reinterpret_cast<const unsigned char*>(&control_file_path)) return true;
#define IS_TABLE(name) \
  if (at == reinterpret_cast<const unsigned char*>(&name)) return true;
  RUN_GROWING_TABLES(IS_TABLE)
#undef IS_TABLE
  return false;
}

// Storage the program keeps for a whole run in globals that own it.
void release_run_storage() {
  discard_model_state();
  disconnect_all_units();
#define RELEASE_TABLE(name) name = std::remove_reference_t<decltype(name)>();
  RUN_GROWING_TABLES(RELEASE_TABLE)
#undef RELEASE_TABLE
  std::string().swap(control_file_path);
}

// A global about to be copied back while a changed word of it still points at
// the start of live storage may own that storage: a global that owns storage
// and is not released above. Such a word may also be data that only spells an
// address (a text read from an input the fuzzer built out of the pointers it
// saw compared), so the storage counts as lost only when, with every global
// copied back, nothing reaches it any more: the leak checker's own question.
bool points_at_live_storage(const KeptGlobal& g, const unsigned char* start) {
  if (__sanitizer_get_ownership == nullptr) return false;
  for (std::size_t offset = 0; offset + sizeof(void*) <= g.size; offset += sizeof(void*)) {
    void* now;
    void* then;
    std::memcpy(&now, g.at + offset, sizeof now);
    std::memcpy(&then, start + offset, sizeof then);
    if (now != then && now != nullptr && __sanitizer_get_ownership(now)) return true;
  }
  return false;
}

// Called once the words are gone from every global (and from this frame's
// callers' locals): without a leak checker any such word counts as lost.
__attribute__((noinline)) bool storage_is_unreachable() {
  return __lsan_do_recoverable_leak_check == nullptr || __lsan_do_recoverable_leak_check() != 0;
}

// Copies every kept global that is not restored by value back to `bytes`.
void copy_back_globals(const std::vector<unsigned char>& bytes) {
  const KeptGlobal* owner = nullptr;
  for (const KeptGlobal& g : kept) {
    if (g.by_value) continue;
    const unsigned char* then = bytes.data() + g.start;
    if (same_bytes(g.at, then, g.size)) continue;
    if (owner == nullptr && points_at_live_storage(g, then)) owner = &g;
    std::memcpy(g.at, then, g.size);
  }
  if (owner != nullptr && storage_is_unreachable())
    give_up("the global \"" + owner->name +
            "\" owns storage that restoring it would lose; release it in release_run_storage and "
            "restore_checkpoint");
}

// --- the checkpoint ---

// A model array that exists at the checkpoint: where its storage was, its
// extents and the offset of its contents in `checkpoint_contents`.
struct CheckpointArray {
  bool exists = false;
  const unsigned char* storage = nullptr;
  int rank = 0;
  std::int64_t extents[4] = {0, 0, 0, 0};
  std::size_t contents = 0;
  // A slice view of the checkpoint lies in its storage: the storage cannot be
  // replaced without moving the view.
  bool viewed = false;
  const KeptGlobal* global = nullptr;
};

// A unit connected at the checkpoint, connected again before every run.
struct CheckpointUnit {
  int unit;
  std::string file;
};

bool checkpoint_on = false;
std::vector<unsigned char> checkpoint_bytes;  // every kept global, at the offsets of `start_bytes`
std::vector<CheckpointArray> checkpoint_arrays;  // parallel to model_arrays()
std::vector<unsigned char> checkpoint_contents;
std::vector<CheckpointUnit> checkpoint_units;
std::string checkpoint_control_file_path;

// Units are numbered by the program and by the control file; every open file
// of the case folder must belong to one of these.
constexpr int highest_unit_searched = 65535;

struct OpenFile {
  int fd;
  struct stat seen;
  std::string path;
  bool matched;
};

std::vector<OpenFile> open_files() {
  std::vector<OpenFile> files;
  DIR* d = ::opendir("/proc/self/fd");
  if (d == nullptr) give_up("the open files of this process cannot be listed");
  const int own = ::dirfd(d);
  while (const dirent* e = ::readdir(d)) {
    if (e->d_name[0] == '.') continue;
    const int fd = std::atoi(e->d_name);
    if (fd == own) continue;
    OpenFile f{fd, {}, {}, false};
    if (::fstat(fd, &f.seen) != 0 || !S_ISREG(f.seen.st_mode)) continue;
    char link[4096];
    const ssize_t n = ::readlink(("/proc/self/fd/" + std::string(e->d_name)).c_str(), link, sizeof link - 1);
    if (n > 0) f.path.assign(link, std::size_t(n));
    files.push_back(f);
  }
  ::closedir(d);
  return files;
}

std::string folder_now() {
  char buffer[4096];
  if (::getcwd(buffer, sizeof buffer) == nullptr) give_up("the current folder cannot be named");
  return std::string(buffer) + "/";
}

bool in_folder(const std::string& path, const std::string& folder) { return path.compare(0, folder.size(), folder) == 0; }

// A unit connected at the checkpoint can be connected again exactly only when
// nothing has been read from it or written to it yet (its file position is 0)
// and its file is one of the case folder, which the caller restores.
void keep_connected_units() {
  checkpoint_units.clear();
  std::vector<OpenFile> files = open_files();
  const std::string folder = folder_now();
  for (int unit = 0; unit <= highest_unit_searched; ++unit) {
    if (!unit_connected(unit)) continue;
    const std::string file = unit_file_name(unit);
    struct stat named{};
    if (::stat(file.c_str(), &named) != 0)
      give_up("unit " + std::to_string(unit) + " is connected at the checkpoint to " + file + ", which is gone");
    OpenFile* held = nullptr;
    for (OpenFile& f : files)
      if (!f.matched && f.seen.st_dev == named.st_dev && f.seen.st_ino == named.st_ino) held = &f;
    if (held == nullptr) give_up("unit " + std::to_string(unit) + " is connected at the checkpoint to " + file +
                                 ", but no open file of this process is that file");
    held->matched = true;
    if (!in_folder(held->path, folder))
      give_up("unit " + std::to_string(unit) + " is connected at the checkpoint to " + file +
              ", outside the case folder " + folder);
    if (::lseek(held->fd, 0, SEEK_CUR) != 0)
      give_up("unit " + std::to_string(unit) + " is connected at the checkpoint to " + file +
              " and has been read or written: its position cannot be restored");
    checkpoint_units.push_back({unit, file});
  }
  for (const OpenFile& f : files)
    if (!f.matched && in_folder(f.path, folder))
      give_up("the file " + f.path + " is open at the checkpoint, but no unit from 0 to " +
              std::to_string(highest_unit_searched) + " is connected to it");
}

// Brings the model arrays back to the checkpoint: arrays made later are
// released, and every array of the checkpoint holds its checkpoint contents
// in storage of its own; storage that a run freed is made anew.
void restore_checkpoint_arrays() {
  release_slice_views();  // they own nothing; their descriptors are copied back with the globals
  const std::vector<ModelArray>& arrays = model_arrays();
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    const ModelArray& m = arrays[i];
    CheckpointArray& c = checkpoint_arrays[i];
    if (!c.exists) {
      if (m.array->exists()) m.release(*m.array);
      continue;
    }
    bool same = m.array->exists() && !m.array->is_view() && m.array->rank() == c.rank && m.storage(*m.array) == c.storage;
    for (int d = 1; same && d <= c.rank; ++d) same = m.array->extent(d) == c.extents[d - 1];
    if (!same) {
      if (c.viewed)
        give_up(std::string("the storage of the array ") + m.array->name() +
                " was freed or replaced after the checkpoint, and slice views of the checkpoint lie in it");
      m.release(*m.array);
      m.create(*m.array, c.rank, c.extents);
      c.storage = m.storage(*m.array);
      // The descriptor now names the new storage: that is the checkpoint's from now on.
      std::memcpy(checkpoint_bytes.data() + c.global->start, c.global->at, c.global->size);
    }
    // Most arrays are only read after the set-up: comparing costs less than copying.
    unsigned char* storage = m.storage(*m.array);
    const unsigned char* then = checkpoint_contents.data() + c.contents;
    const std::size_t bytes = storage_bytes(m);
    if (!same_bytes(storage, then, bytes)) std::memcpy(storage, then, bytes);
  }
}

// Thrown by the end of a run and caught by run_in_this_process only: the
// program catches no exception, so it unwinds every frame of the run,
// destroying its locals, back to the caller.
struct RunEnded {
  int status;
};

[[noreturn]] void unwind_to_caller(int status) { throw RunEnded{status}; }

}  // namespace

int run_in_this_process(const std::function<void()>& body) {
  set_run_end(unwind_to_caller);
  try {
    try {
      body();
    } catch (const std::bad_alloc&) {
      report_failure(failure_memory);
    }
  } catch (const RunEnded& end) {
    return end.status;
  }
  return 0;
}

void keep_program_start_state() {
  if (!kept.empty()) return;
  const int fd = ::open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
  struct stat file{};
  if (fd < 0 || ::fstat(fd, &file) != 0) give_up("the program file cannot be read");
  void* const mapped = ::mmap(nullptr, std::size_t(file.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) give_up("the program file cannot be mapped");
  const auto* image = static_cast<const unsigned char*>(mapped);
  const auto* header = reinterpret_cast<const Elf64_Ehdr*>(image);
  if (std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64)
    give_up("the program file is not a 64-bit ELF file");
  const auto* sections = reinterpret_cast<const Elf64_Shdr*>(image + header->e_shoff);
  const char* section_names = reinterpret_cast<const char*>(image + sections[header->e_shstrndx].sh_offset);

  std::uintptr_t bias = 0;
  ::dl_iterate_phdr(load_bias_of_program, &bias);

  for (unsigned s = 0; s < header->e_shnum; ++s) {
    if (sections[s].sh_type != SHT_SYMTAB) continue;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image + sections[s].sh_offset);
    const std::size_t count = sections[s].sh_size / sizeof(Elf64_Sym);
    const char* names = reinterpret_cast<const char*>(image + sections[sections[s].sh_link].sh_offset);
    for (std::size_t i = 0; i < count; ++i) {
      const Elf64_Sym& sym = symbols[i];
      if (ELF64_ST_TYPE(sym.st_info) != STT_OBJECT || sym.st_size == 0 || sym.st_shndx == SHN_UNDEF ||
          sym.st_shndx >= header->e_shnum)
        continue;
      // Writable data of the program; not its read-only-after-start data,
      // thread-local data or the coverage counters.
      const char* section = section_names + sections[sym.st_shndx].sh_name;
      if (std::strcmp(section, ".data") != 0 && std::strcmp(section, ".bss") != 0) continue;
      const char* name = names + sym.st_name;
      if (!plain_global_name(name)) continue;
      auto* at = reinterpret_cast<unsigned char*>(bias + sym.st_value);
      const std::size_t size = usable_size(at, std::size_t(sym.st_size));
      if (size == 0) continue;
      kept.push_back({at, size, start_bytes.size(), name, owns_storage(at)});
      start_bytes.insert(start_bytes.end(), at, at + size);
    }
  }
  ::munmap(mapped, std::size_t(file.st_size));
  if (kept.empty()) give_up("the program file has no symbol table (it must not be stripped)");
}

void restore_program_start_state() {
  if (kept.empty()) give_up("restored before the start state was kept");
  release_run_storage();
  copy_back_globals(start_bytes);
  checkpoint_on = false;
}

void keep_checkpoint() {
  if (kept.empty()) give_up("a checkpoint kept before the start state");
#define CHECK_TABLE_UNUSED(name)                                                      \
  if (!same_bytes(reinterpret_cast<const unsigned char*>(&name),                     \
                  start_bytes.data() + kept_global_of(&name).start, sizeof name))    \
    give_up("the growing table " #name " has been used before the checkpoint");
  RUN_GROWING_TABLES(CHECK_TABLE_UNUSED)
#undef CHECK_TABLE_UNUSED
  keep_connected_units();
  checkpoint_control_file_path = control_file_path;

  const std::vector<ModelArray>& arrays = model_arrays();
  const std::vector<ViewStorage> views = slice_view_storage();
  checkpoint_arrays.assign(arrays.size(), CheckpointArray{});
  checkpoint_contents.clear();
  for (std::size_t i = 0; i < arrays.size(); ++i) {
    const ModelArray& m = arrays[i];
    CheckpointArray& c = checkpoint_arrays[i];
    if (!m.array->exists()) continue;
    c.exists = true;
    c.storage = m.storage(*m.array);
    c.rank = m.array->rank();
    for (int d = 1; d <= c.rank; ++d) c.extents[d - 1] = m.array->extent(d);
    c.contents = checkpoint_contents.size();
    const std::size_t bytes = storage_bytes(m);
    checkpoint_contents.insert(checkpoint_contents.end(), c.storage, c.storage + bytes);
    for (const ViewStorage& v : views)
      c.viewed = c.viewed || (v.view->exists() && v.bytes > 0 && v.at >= c.storage && v.at < c.storage + bytes);
    c.global = &kept_global_of(m.array);
  }
  checkpoint_bytes = start_bytes;
  for (const KeptGlobal& g : kept) std::memcpy(checkpoint_bytes.data() + g.start, g.at, g.size);
  checkpoint_on = true;
}

bool checkpoint_kept() { return checkpoint_on; }

void restore_checkpoint() {
  if (!checkpoint_on) give_up("a checkpoint restored that was never kept");
  disconnect_all_units();
#define RELEASE_TABLE(name) name = std::remove_reference_t<decltype(name)>();
  RUN_GROWING_TABLES(RELEASE_TABLE)
#undef RELEASE_TABLE
  if (control_file_path != checkpoint_control_file_path) control_file_path = checkpoint_control_file_path;
  restore_checkpoint_arrays();
  copy_back_globals(checkpoint_bytes);
  // The folder holds the unit's file as at the checkpoint: "unknown" finds it.
  for (const CheckpointUnit& u : checkpoint_units)
    if (run_in_this_process([&] { connect_unit(u.unit, u.file, "unknown"); }) != 0)
      give_up("unit " + std::to_string(u.unit) + " cannot be connected again to " + u.file);
}

int kept_global_count() { return int(kept.size()); }

void send_state_faults_to(FILE* stream) { fault_stream = stream; }

namespace {

std::string array_description(const ArrayBase& a) {
  std::string text = a.exists() ? (a.is_view() ? "view" : "array") : "none";
  for (int d = 1; d <= a.rank(); ++d) text += " " + std::to_string(a.extent(d));
  return text;
}

// Where in which array a view's elements start (the storage addresses
// themselves differ from run to run).
std::string view_position(const ViewStorage& v) {
  if (!v.view->exists() || v.bytes == 0) return "";
  for (const ModelArray& m : model_arrays()) {
    const unsigned char* at = m.array->exists() ? m.storage(*m.array) : nullptr;
    if (at != nullptr && v.at >= at && v.at < at + storage_bytes(m))
      return std::string(" of ") + m.array->name() + " from byte " + std::to_string(v.at - at);
  }
  return " outside every array";
}

template <class T>
std::string table_entries(const GrowingTable<T>& table) {
  std::string text;
  for (std::int64_t i = 1; i <= table.size(); ++i) {
    const T v = table.value(i);
    text.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  return text;
}

}  // namespace

std::map<std::string, std::string> program_state_now() {
  std::map<std::string, std::string> state;
  for (const KeptGlobal& g : kept) state[g.name] = std::string(reinterpret_cast<const char*>(g.at), g.size);
  for (const ModelArray& m : model_arrays()) {
    std::string& text = state[m.array->name()];
    text = array_description(*m.array);
    if (m.array->exists()) {
      text += ": ";
      text.append(reinterpret_cast<const char*>(m.storage(*m.array)), storage_bytes(m));
    }
  }
  for (const ViewStorage& v : slice_view_storage()) state[v.view->name()] = array_description(*v.view) + view_position(v);
#define DESCRIBE_TABLE(name) state[#name] = table_entries(name);
  RUN_GROWING_TABLES(DESCRIBE_TABLE)
#undef DESCRIBE_TABLE
  state["control_file_path"] = control_file_path;
  return state;
}
