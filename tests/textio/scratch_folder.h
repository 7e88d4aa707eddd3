#pragma once
// A fresh folder that a test works in (it becomes the current folder), with
// small helpers to write and read whole files there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

class ScratchFolder {
 public:
  ScratchFolder() {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "textio-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    std::filesystem::current_path(pattern);
    path_ = std::filesystem::current_path().string();  // as the platform resolves it
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string full(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::filesystem::path previous_;
  std::string path_;
};

inline void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string read_file(const std::string& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// `text` with every character that a regular expression treats specially escaped.
inline std::string regex_quoted(std::string_view text) {
  std::string quoted;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted;
}

// Matches a text (such as a death test's standard error) that begins with `start`.
inline testing::PolymorphicMatcher<testing::internal::MatchesRegexMatcher> begins_with(std::string_view start) {
  return testing::ContainsRegex("^" + regex_quoted(start));
}
