#pragma once
// Fixed-length, blank-padded text values. Blanks are significant characters;
// comparison is over the whole length, byte for byte, with no case folding.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

template <int N>
struct Text {
  static_assert(N >= 1, "a text has at least one character");
  static constexpr int length = N;
  char c[N];

  Text() { std::memset(c, ' ', N); }
  Text(std::string_view s) { assign(s); }  // NOLINT: padded assignment is the natural conversion
  Text(const char* s) : Text(std::string_view(s)) {}

  // Padded assignment: the first min(N, len) characters, then blanks.
  void assign(std::string_view s) {
    const std::size_t n = s.size() < std::size_t(N) ? s.size() : std::size_t(N);
    if (n > 0) std::memmove(c, s.data(), n);  // an empty view may have no storage
    std::memset(c + n, ' ', N - n);
  }
  Text& operator=(std::string_view s) { assign(s); return *this; }
  Text& operator=(const char* s) { assign(std::string_view(s)); return *this; }

  std::string_view view() const { return std::string_view(c, N); }
  std::string str() const { return std::string(c, N); }
  char& operator[](int i) { return c[i]; }          // 0-based character access
  char operator[](int i) const { return c[i]; }

  bool operator==(const Text& o) const { return std::memcmp(c, o.c, N) == 0; }
  // Equal only to a text of exactly N characters with the same bytes.
  bool operator==(std::string_view s) const {
    return s.size() == std::size_t(N) && std::memcmp(c, s.data(), N) == 0;
  }
};
