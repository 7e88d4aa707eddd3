#include "textio/unit_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "textio/failure.h"

namespace {

// Input is read in large chunks and handed out as views of whole lines, so a
// gigabyte contour file costs one copy from the kernel and nothing per line.
constexpr std::size_t read_chunk = std::size_t(1) << 20;
constexpr std::size_t longest_name = 256;

struct UnitConnection {
  int unit = 0;
  std::string file_name;  // full path, as failure reports show it
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  bool regular_file = false;
  std::size_t size_when_connected = 0;  // of a regular file, to size the input buffer
  bool read_only = false;
  bool cut_after_next_write = true;

  // Input: bytes [in_begin, in_end) of `in` are read from the file and not yet
  // handed out; `in_scanned` is where the search for the next LF goes on.
  std::vector<char> in;
  std::size_t in_begin = 0;
  std::size_t in_end = 0;
  std::size_t in_scanned = 0;
  bool file_at_end = false;

  // Output: the record being written, with its CR LF.
  std::string out;
};

// At most one connection per unit number; any number of 0 or more. Built before
// every other static object: the failure report closes the units, and it can be
// reached while other static objects are built (an allocation failing there).
__attribute__((init_priority(101))) std::unordered_map<int, std::unique_ptr<UnitConnection>> unit_table;
// Consecutive records nearly always go to the same unit.
UnitConnection* last_found = nullptr;

UnitConnection* find_connection(int unit) {
  if (last_found != nullptr && last_found->unit == unit) return last_found;
  const auto it = unit_table.find(unit);
  if (it == unit_table.end()) return nullptr;
  last_found = it->second.get();
  return last_found;
}

void close_connection(UnitConnection& c) {
  if (c.fd >= 0) {
    // Every record is already in the file; nothing is left to flush.
    while (::close(c.fd) != 0 && errno == EINTR) {
    }
    c.fd = -1;
  }
}

// The name with its blanks removed: at most its first 256 characters, leading
// blanks and trailing blanks (a NUL counting as a trailing blank) dropped.
std::string_view trimmed_name(std::string_view name) {
  if (name.size() > longest_name) name = name.substr(0, longest_name);
  std::size_t first = 0;
  while (first < name.size() && name[first] == ' ') ++first;
  std::size_t last = name.size();
  while (last > first && (name[last - 1] == ' ' || name[last - 1] == '\0')) --last;
  return name.substr(first, last - first);
}

std::string current_folder() {
  std::vector<char> buffer(4096);
  for (;;) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return std::string(buffer.data());
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

std::string full_path_of(std::string_view trimmed) {
  if (!trimmed.empty() && trimmed.front() == '/') return std::string(trimmed);
  std::string path = current_folder();
  if (path.empty() || path.back() != '/') path += '/';
  path += trimmed;
  return path;
}

bool is_status(std::string_view status, std::string_view word) {
  std::size_t n = status.size();
  while (n > 0 && status[n - 1] == ' ') --n;
  if (n != word.size()) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char ch = status[i];
    if (ch >= 'A' && ch <= 'Z') ch = char(ch - 'A' + 'a');
    if (ch != word[i]) return false;
  }
  return true;
}

// The catalogue number for a failed open.
int failure_for_open_error(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return failure_file_not_found;
    case EACCES:
    case EPERM:
      return failure_permission_denied;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
      return failure_file_name;
    default:  // a folder (EISDIR), too many open files, loops, ...
      return failure_open;
  }
}

// The platform refuses reading and writing, but reading alone may still be allowed.
bool refuses_writing(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

int open_file(const char* path, int flags) {
  for (;;) {
    const int fd = ::open(path, flags | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EINTR) return fd;
  }
}

// Drops input that was read ahead and not handed out, so that the file position
// is where the records read so far end.
void forget_read_ahead(UnitConnection& c) {
  const std::size_t unread = c.in_end - c.in_begin;
  if (unread > 0 && c.regular_file) ::lseek(c.fd, -off_t(unread), SEEK_CUR);
  c.in_begin = c.in_end = c.in_scanned = 0;
  c.file_at_end = false;
}

// Reads more of the file into the input buffer; false when the file has no more.
bool fill_input(UnitConnection& c) {
  // A small file gets a buffer of its own size: a file that stays connected
  // for the whole run keeps its buffer, and a whole chunk would be memory for nothing.
  if (c.in.empty()) {
    const std::size_t whole_file = c.size_when_connected + 1;
    c.in.resize(c.regular_file && whole_file < read_chunk ? (whole_file < 4096 ? 4096 : whole_file) : read_chunk);
  }
  if (c.in_begin > 0) {
    const std::size_t kept = c.in_end - c.in_begin;
    std::memmove(c.in.data(), c.in.data() + c.in_begin, kept);
    c.in_scanned -= c.in_begin;
    c.in_end = kept;
    c.in_begin = 0;
  }
  if (c.in_end == c.in.size()) c.in.resize(c.in.size() * 2);  // a line longer than the buffer
  for (;;) {
    const ssize_t n = ::read(c.fd, c.in.data() + c.in_end, c.in.size() - c.in_end);
    if (n > 0) {
      c.in_end += std::size_t(n);
      return true;
    }
    if (n == 0) return false;
    if (errno != EINTR) report_failure(failure_read, c.unit);
  }
}

UnitConnection& connection_for(int unit, int failure) {
  UnitConnection* c = find_connection(unit);
  if (c == nullptr)
    report_failure_for_file(failure, unit, "", "unit " + std::to_string(unit) + " is not connected");
  return *c;
}

}  // namespace

std::string resolve_file_name(std::string_view name) { return full_path_of(trimmed_name(name)); }

void connect_unit(int unit, std::string_view name, std::string_view status) {
  const std::string_view trimmed = trimmed_name(name);
  const std::string path = full_path_of(trimmed);
  if (unit < 0) report_failure_for_file(failure_open, unit, path, "unit numbers start at 0");
  const bool old = is_status(status, "old");
  if (!old && !is_status(status, "unknown"))
    report_failure_for_file(failure_open, unit, path,
                            "status \"" + std::string(status) + "\" is neither old nor unknown");

  if (UnitConnection* held = find_connection(unit)) {
    struct stat named;
    if (::stat(path.c_str(), &named) == 0 && named.st_dev == held->device && named.st_ino == held->inode)
      return;  // the very file already open: it stays at its position
    disconnect_unit(unit);
  }

  if (trimmed.empty()) report_failure_for_file(failure_file_name, unit, path, "the file name is blank");
  if (trimmed.find('\0') != std::string_view::npos)
    report_failure_for_file(failure_file_name, unit, path, "the file name holds a NUL character");

  bool read_only = false;
  int fd = open_file(path.c_str(), old ? O_RDWR : O_RDWR | O_CREAT);
  if (fd < 0) {
    const int first_error = errno;
    if (!refuses_writing(first_error)) report_failure_for_file(failure_for_open_error(first_error), unit, path);
    fd = open_file(path.c_str(), O_RDONLY);
    if (fd < 0) {
      // A file that does not exist and may not be created is a refusal too.
      const int failure = (errno == ENOENT || errno == EACCES || errno == EPERM)
                              ? int(failure_permission_denied)
                              : failure_for_open_error(errno);
      report_failure_for_file(failure, unit, path);
    }
    read_only = true;
  }

  struct stat opened;
  if (::fstat(fd, &opened) != 0 || S_ISDIR(opened.st_mode)) {
    ::close(fd);
    report_failure_for_file(failure_open, unit, path);
  }

  auto c = std::make_unique<UnitConnection>();
  c->unit = unit;
  c->file_name = path;
  c->fd = fd;
  c->device = opened.st_dev;
  c->inode = opened.st_ino;
  c->regular_file = S_ISREG(opened.st_mode);
  c->size_when_connected = c->regular_file && opened.st_size > 0 ? std::size_t(opened.st_size) : 0;
  c->read_only = read_only;
  c->cut_after_next_write = true;
  unit_table[unit] = std::move(c);
  last_found = nullptr;
}

void disconnect_unit(int unit) {
  const auto it = unit_table.find(unit);
  if (it == unit_table.end()) return;
  close_connection(*it->second);
  if (last_found == it->second.get()) last_found = nullptr;
  unit_table.erase(it);
}

void disconnect_all_units() {
  for (auto& entry : unit_table) close_connection(*entry.second);
  unit_table.clear();
  last_found = nullptr;
}

void stop_run() {
  disconnect_all_units();
  end_run(0);
}

bool unit_connected(int unit) { return find_connection(unit) != nullptr; }

std::string unit_file_name(int unit) { return std::string(connected_file_name(unit)); }

std::string_view connected_file_name(int unit) {
  const UnitConnection* c = find_connection(unit);
  return c == nullptr ? std::string_view() : std::string_view(c->file_name);
}

bool read_record(int unit, std::string_view& record) {
  UnitConnection& c = connection_for(unit, failure_read);
  for (;;) {
    const char* base = c.in.data();
    const void* lf = c.in_scanned < c.in_end
                         ? std::memchr(base + c.in_scanned, '\n', c.in_end - c.in_scanned)
                         : nullptr;
    std::size_t line_end;  // one past the record's last character
    std::size_t next;      // where the following record starts
    if (lf != nullptr) {
      line_end = std::size_t(static_cast<const char*>(lf) - base);
      next = line_end + 1;
      if (line_end > c.in_begin && base[line_end - 1] == '\r') --line_end;
    } else {
      c.in_scanned = c.in_end;
      if (!c.file_at_end) {
        if (!fill_input(c)) c.file_at_end = true;
        continue;
      }
      if (c.in_begin == c.in_end) return false;  // no character left
      line_end = next = c.in_end;                // a last line without LF
    }
    const std::string_view line(base + c.in_begin, line_end - c.in_begin);
    // A line holding only Ctrl-Z is the end of the file; it is left in place so
    // that every later read meets the same end.
    if (line.size() == 1 && line[0] == '\x1a') return false;
    record = line;
    c.in_begin = c.in_scanned = next;
    return true;
  }
}

namespace {

// A record that cannot be written whole leaves nothing of itself: the file is
// cut back to where the record began, the end of the last complete record, so
// that a reader never meets a torn last line. `written` bytes of the record are
// in the file already. Only a regular file can be cut; a record written in part
// to a pipe or a device stays as it is.
[[noreturn]] void fail_record(UnitConnection& c, int unit, std::size_t written) {
  if (written > 0 && c.regular_file) {
    const off_t end = ::lseek(c.fd, 0, SEEK_CUR);
    if (end >= off_t(written)) {
      while (::ftruncate(c.fd, end - off_t(written)) != 0 && errno == EINTR) {
      }
    }
  }
  report_failure(failure_write, unit);
}

// Writes `length` bytes that end in the record's CR LF, in one platform write.
void write_line(UnitConnection& c, int unit, const char* p, std::size_t length) {
  std::size_t written = 0;
  while (written < length) {  // one write; more only when the platform takes part of it
    const ssize_t n = ::write(c.fd, p + written, length - written);
    if (n < 0 && errno == EINTR) continue;
    // A full disk or a file-size limit: the write fails, or takes part of the
    // record and the next attempt fails. No progress at all counts as failing.
    if (n <= 0) fail_record(c, unit, written);
    written += std::size_t(n);
  }

  if (c.cut_after_next_write) {
    c.cut_after_next_write = false;
    if (c.regular_file) {
      const off_t end = ::lseek(c.fd, 0, SEEK_CUR);
      if (end < 0 || ::ftruncate(c.fd, end) != 0) report_failure(failure_write, unit);
    }
  }
}

UnitConnection& connection_for_writing(int unit) {
  UnitConnection& c = connection_for(unit, failure_write);
  if (c.read_only) report_failure(failure_read_only, unit);
  if (c.in_end > 0 || c.file_at_end) forget_read_ahead(c);
  return c;
}

}  // namespace

void write_record(int unit, std::string_view record) {
  UnitConnection& c = connection_for_writing(unit);
  c.out.assign(record);
  c.out += "\r\n";
  write_line(c, unit, c.out.data(), c.out.size());
}

void write_record_with_room(int unit, char* record, std::size_t length) {
  UnitConnection& c = connection_for_writing(unit);
  record[length] = '\r';
  record[length + 1] = '\n';
  write_line(c, unit, record, length + 2);
}
