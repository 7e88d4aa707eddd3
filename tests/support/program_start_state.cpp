#include "tests/support/program_start_state.h"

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
#include "state/slice_views.h"
#include "textio/failure.h"
#include "textio/unit_table.h"

extern "C" {
// Present only under AddressSanitizer.
__attribute__((weak)) void* __asan_region_is_poisoned(void* begin, std::size_t size);
__attribute__((weak)) int __sanitizer_get_ownership(const volatile void* p);
}

namespace {

struct KeptGlobal {
  unsigned char* at;
  std::size_t size;
  std::size_t start;  // offset of its start bytes in `start_bytes`
  std::string name;
};

std::vector<KeptGlobal> kept;

// The growing tables that a run fills: their storage is released between runs.
#define RUN_GROWING_TABLES(X)                                                          \
  X(observed_day) X(observed_temperature) X(observed_oxygen) X(zone_julian_day)       \
  X(zone_year) X(zone_month) X(zone_day) X(series_day) X(series_oxygen)               \
  X(series_temperature) X(series_ldom)
std::vector<unsigned char> start_bytes;

[[noreturn]] void give_up(const char* what) {
  std::fprintf(stderr, "program start state: %s\n", what);
  std::abort();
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
__attribute__((no_sanitize("address"))) bool same_bytes(const unsigned char* a, const unsigned char* b,
                                                        std::size_t size) {
  std::size_t i = 0;
  for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + i, sizeof x);
    std::memcpy(&y, b + i, sizeof y);
    if (x != y) return false;
  }
  for (; i < size; ++i)
    if (a[i] != b[i]) return false;
  return true;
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
// live storage would lose that storage: a global that owns storage and is not
// released above.
void check_no_storage_is_lost(const KeptGlobal& g) {
  if (__sanitizer_get_ownership == nullptr) return;
  const unsigned char* start = start_bytes.data() + g.start;
  for (std::size_t offset = 0; offset + sizeof(void*) <= g.size; offset += sizeof(void*)) {
    void* now;
    void* then;
    std::memcpy(&now, g.at + offset, sizeof now);
    std::memcpy(&then, start + offset, sizeof then);
    if (now != then && now != nullptr && __sanitizer_get_ownership(now)) {
      std::fprintf(stderr,
                   "program start state: the global \"%s\" owns storage that restoring it would lose; "
                   "release it in release_run_storage\n",
                   g.name.c_str());
      std::abort();
    }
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
      kept.push_back({at, size, start_bytes.size(), name});
      start_bytes.insert(start_bytes.end(), at, at + size);
    }
  }
  ::munmap(mapped, std::size_t(file.st_size));
  if (kept.empty()) give_up("the program file has no symbol table (it must not be stripped)");
}

void restore_program_start_state() {
  if (kept.empty()) give_up("restored before the start state was kept");
  release_run_storage();
  for (const KeptGlobal& g : kept) {
    const unsigned char* start = start_bytes.data() + g.start;
    if (same_bytes(g.at, start, g.size)) continue;
    check_no_storage_is_lost(g);
    std::memcpy(g.at, start, g.size);
  }
}

int kept_global_count() { return int(kept.size()); }

namespace {

std::string array_description(const ArrayBase& a) {
  std::string text = a.exists() ? (a.is_view() ? "view" : "array") : "none";
  for (int d = 1; d <= a.rank(); ++d) text += " " + std::to_string(a.extent(d));
  return text;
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
  for (const std::vector<ArrayBase*>* list : {&model_array_registry(), &slice_view_registry()})
    for (const ArrayBase* a : *list) state[a->name()] = array_description(*a);
#define DESCRIBE_TABLE(name) state[#name] = table_entries(name);
  RUN_GROWING_TABLES(DESCRIBE_TABLE)
#undef DESCRIBE_TABLE
  state["control_file_path"] = control_file_path;
  return state;
}
