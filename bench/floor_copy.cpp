// The floor of the post-processing: what reading the contour file and writing
// the plot file costs with no parsing and no formatting at all.
//
//   floor_copy INPUT OUTPUT RECORDS BYTES
//
// Reads INPUT in chunks of 1 MiB and, spread evenly over the input as it is
// read, writes RECORDS records of BYTES bytes in all to OUTPUT, one platform
// write per record (the record's bytes are taken from the input as it stands),
// the way the program writes "cpl.dat". Prints nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void fail(const char* what, const char* path) {
  std::perror(path);
  std::fprintf(stderr, "floor_copy: cannot %s %s\n", what, path);
  std::exit(1);
}

std::int64_t to_count(const char* text) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || v < 1) {
    std::fprintf(stderr, "floor_copy: bad count %s\n", text);
    std::exit(2);
  }
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s INPUT OUTPUT RECORDS BYTES\n", argv[0]);
    return 2;
  }
  const std::int64_t records = to_count(argv[3]);
  const std::int64_t bytes = to_count(argv[4]);
  const int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
  if (in < 0) fail("open", argv[1]);
  struct stat st;
  if (::fstat(in, &st) != 0) fail("look at", argv[1]);
  const std::int64_t input_size = st.st_size > 0 ? std::int64_t(st.st_size) : 1;
  const int out = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (out < 0) fail("create", argv[2]);

  constexpr std::size_t chunk = std::size_t(1) << 20;
  std::vector<char> buffer(chunk);
  std::int64_t read_so_far = 0;
  std::int64_t written_records = 0;
  std::int64_t written_bytes = 0;
  std::size_t at = 0;       // where the next record's bytes start in the buffer
  std::size_t filled = 0;   // bytes in the buffer

  auto write_records_up_to = [&](std::int64_t target) {
    for (; written_records < target; ++written_records) {
      // Record n ends at byte n * bytes / records of the output.
      const std::int64_t end = (written_records + 1) * bytes / records;
      std::size_t length = std::size_t(end - written_bytes);
      if (length > filled) length = filled;  // only from bytes really read
      if (at + length > filled) at = 0;
      for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(out, buffer.data() + at + done, length - done);
        if (n < 0) {
          if (errno == EINTR) continue;
          fail("write", argv[2]);
        }
        done += std::size_t(n);
      }
      at += length;
      written_bytes = end;
    }
  };

  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("read", argv[1]);
    }
    if (n == 0) break;
    filled = std::size_t(n);
    at = 0;
    read_so_far += n;
    write_records_up_to(records * (read_so_far < input_size ? read_so_far : input_size) / input_size);
  }
  write_records_up_to(records);
  if (::close(out) != 0) fail("close", argv[2]);
  ::close(in);
  return 0;
}
