// Built without coverage instrumentation, like the rest of the harness.
#include "fuzz/value_mutator.h"

#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "fuzz/reused_blocks.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t max_size);

namespace {

bool is_separator(std::uint8_t c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }
bool is_letter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Counts and indices of interest: the edges of a small grid, zero, negatives,
// and the edges of the INTEGER range.
const char* const integer_values[] = {"0",  "1",  "2",   "3",    "-1",     "-2",        "4",          "5",
                                      "9",  "10", "11",  "12",   "13",     "20",        "21",         "22",
                                      "40", "99", "100", "1000", "99999",  "-99999",    "2147483647", "-2147483648",
                                      "7",  "8",  "6",   "14",   "15",     "16",        "36",         "37"};
const char* const real_values[] = {"0.0",     "-0.0",     "1.0",     "-1.0",    "0.5",    "1.0E+38", "-1.0E+38",
                                   "3.5E+38", "1.0E-45",  "1.0E-30", "100.0",   "-99.0",  "1.0E+10", "360.0",
                                   "366.0",   "0.0001",   "2.5",     "60.5",    "1.5E+02", "9.9E+09"};
const char* const keywords[] = {"ON", "OFF", "DOWN", "FRESH", "SALT", "TERM", "DETAIL", "UPWIND", "ULTIMATE",
                                "MANN", "IMP", "SPECIFY", "DENSITY", "II", "III", "IV", "ASCII", "BINARY",
                                "T", "F", "1*", "3*"};

template <std::size_t N>
const char* pick(const char* const (&values)[N], std::mt19937& rng) {
  return values[rng() % N];
}

bool is_number_char(std::uint8_t c) {
  return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'E' || c == 'e';
}

// A value to write in place of `old` (letters only: a keyword; with a decimal
// point or an exponent: a REAL; else an INTEGER), at most `room` characters.
std::string new_value(bool word, bool real, std::size_t room, std::mt19937& rng) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    std::string value;
    const unsigned choice = rng() % 8;
    if (word) {
      value = pick(keywords, rng);
    } else if (real && choice < 6) {
      value = pick(real_values, rng);
    } else if (choice == 7) {
      value = std::to_string(int(rng() % 200) - 50);
    } else {
      value = pick(integer_values, rng);
    }
    if (value.size() <= room) return value;
  }
  return std::string();
}

// Replaces the value that covers or follows `at` by another; false when there is none.
bool replace_one_value(std::uint8_t* data, std::size_t size, std::size_t at, std::mt19937& rng) {
  while (at < size && is_separator(data[at])) ++at;
  if (at >= size) return false;
  std::size_t begin = at;
  while (begin > 0 && !is_separator(data[begin - 1])) --begin;
  std::size_t end = at;
  while (end < size && !is_separator(data[end])) ++end;

  bool word = true;
  for (std::size_t i = begin; i < end; ++i) word = word && is_letter(data[i]);
  // A number may follow other characters directly (a label column runs into a
  // full-width field): only its own characters are replaced then.
  std::size_t number = end;
  if (!word) {
    while (number > begin && is_number_char(data[number - 1])) --number;
    if (number == end) return false;
  }
  std::size_t room_begin = word ? begin : number;
  if (room_begin == begin)
    while (room_begin > 0 && data[room_begin - 1] == ' ' && end - room_begin < 13) --room_begin;
  bool real = false;
  for (std::size_t i = number; i < end; ++i) real = real || data[i] == '.' || data[i] == 'E' || data[i] == 'e';

  const std::string value = new_value(word, real, end - room_begin, rng);
  if (value.empty()) return false;
  std::memset(data + room_begin, ' ', end - room_begin);
  std::memcpy(data + end - value.size(), value.data(), value.size());
  return true;
}

}  // namespace

std::size_t mutate_values(std::uint8_t* data, std::size_t size, std::size_t max_size, unsigned seed) {
  std::mt19937 rng(seed);
  if (size == 0 || rng() % 6 == 0) return LLVMFuzzerMutate(data, size, max_size);
  const unsigned edits = 1 + rng() % 3;
  bool changed = false;
  for (unsigned e = 0; e < edits; ++e) changed |= replace_one_value(data, size, rng() % size, rng);
  return changed ? size : LLVMFuzzerMutate(data, size, max_size);
}

// Every fuzz target of this folder mutates through it.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t max_size,
                                               unsigned seed) {
  // Between two runs: the one moment the storage table may grow.
  add_missed_blocks();
  return mutate_values(data, size, max_size, seed);
}
