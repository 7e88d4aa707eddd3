#pragma once
// Operations on fixed-length, blank-padded texts: padded assignment, exact
// moves, blank fills, comparison, adjustment, character search, and the local
// date and time that the run title is stamped with.
#include <cstring>
#include <functional>
#include <string_view>

#include "textio/fixed_text.h"

// Copies the first min(m, n) characters of `source` (n characters) into
// `destination` (m characters) and blanks the rest; the two may overlap.
void assign_text(char* destination, int m, const char* source, int n);
template <int M, int N>
void assign_text(Text<M>& destination, const Text<N>& source) {
  assign_text(destination.c, M, source.c, N);
}
template <int M>
void assign_text(Text<M>& destination, std::string_view source) {
  assign_text(destination.c, M, source.data(), int(source.size()));
}

// Copies exactly `count` characters, as if through a temporary; adds no blanks.
void move_text(char* destination, const char* source, int count);

// Sets `count` characters to blanks.
void fill_blanks(char* destination, int count);

// True when all n characters are equal, byte for byte, case included.
bool texts_equal(const char* a, const char* b, int n);
template <int N>
bool texts_equal(const Text<N>& a, const Text<N>& b) {
  return texts_equal(a.c, b.c, N);
}

// Leading blanks moved to the end; an all-blank text stays all blanks.
void adjust_left(char* text, int n);
template <int N>
Text<N> adjust_left(const Text<N>& text) {
  Text<N> result = text;
  adjust_left(result.c, N);
  return result;
}

// Trailing blanks moved to the front.
void adjust_right(char* text, int n);
template <int N>
Text<N> adjust_right(const Text<N>& text) {
  Text<N> result = text;
  adjust_right(result.c, N);
  return result;
}

// Position (from 1) of the first `c` in the text, 0 when there is none.
int find_char(const char* text, int n, char c);
template <int N>
int find_char(const Text<N>& text, char c) {
  return find_char(text.c, N, c);
}

// One reading of the local clock.
struct ClockReading {
  int year = 0;
  int month = 0;   // 1 to 12
  int day = 0;     // 1 to 31
  int hour = 0;    // 0 to 23
  int minute = 0;
  int second = 0;
  int millisecond = 0;
};

// Reads the clock once: the first 8 characters of `date` become CCYYMMDD and the
// first 10 of `time` hhmmss.sss; any further characters are left as they were.
void local_date_time(char* date, int date_length, char* time, int time_length);
template <int D, int T>
void local_date_time(Text<D>& date, Text<T>& time) {
  static_assert(D >= 8, "the date takes 8 characters");
  static_assert(T >= 10, "the time takes 10 characters");
  local_date_time(date.c, D, time.c, T);
}

// Replaces the local clock (tests); an empty function brings the real clock back.
void set_clock_for_testing(std::function<ClockReading()> clock);
