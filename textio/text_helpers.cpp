/*
 * Handles texts as a pointer and an explicit length, with no terminating null, and builds the date
 * and time stamp from a single clock reading. Moves go through memmove, so source and destination
 * may overlap. The stamp comes from the system's local time unless a substitute clock has been
 * installed, which then stays in force for all later stamps.
 */
#include "textio/text_helpers.h"

#include <time.h>

#include <utility>

namespace {

std::function<ClockReading()> substitute_clock;

ClockReading read_local_clock() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  const time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  ClockReading r;
  // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  r.year = local.tm_year + 1900;
  r.month = local.tm_mon + 1;
  r.day = local.tm_mday;
  r.hour = local.tm_hour;
  r.minute = local.tm_min;
  r.second = local.tm_sec;
  // Truncates rather than rounds, so the result never reaches 1000.
  r.millisecond = int(now.tv_nsec / 1000000);
  return r;
}

// `width` decimal digits of `value` with leading zeros.
void put_digits(char* at, int value, int width) {
  if (value < 0) value = -value;
  for (int i = width - 1; i >= 0; --i) {
    at[i] = char('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

void assign_text(char* destination, int m, const char* source, int n) {
  if (m <= 0) return;
  // A negative n counts as an empty source. With m = 8 and n = 3, three characters are copied and
  // five blanked.
  const int copied = n < m ? (n < 0 ? 0 : n) : m;
  std::memmove(destination, source, std::size_t(copied));
  // Padding must follow the move, since it could overwrite source characters when the two overlap.
  std::memset(destination + copied, ' ', std::size_t(m - copied));
}

void move_text(char* destination, const char* source, int count) {
  if (count > 0) std::memmove(destination, source, std::size_t(count));
}

void fill_blanks(char* destination, int count) {
  if (count > 0) std::memset(destination, ' ', std::size_t(count));
}

bool texts_equal(const char* a, const char* b, int n) {
  return n <= 0 || std::memcmp(a, b, std::size_t(n)) == 0;
}

// With "  ab " and n = 5, two blanks are counted, three characters move to the front and the last
// two become blanks.
void adjust_left(char* text, int n) {
  int blanks = 0;
  while (blanks < n && text[blanks] == ' ') ++blanks;
  std::memmove(text, text + blanks, std::size_t(n - blanks));
  std::memset(text + (n - blanks), ' ', std::size_t(blanks));
}

void adjust_right(char* text, int n) {
  int blanks = 0;
  while (blanks < n && text[n - 1 - blanks] == ' ') ++blanks;
  std::memmove(text + blanks, text, std::size_t(n - blanks));
  std::memset(text, ' ', std::size_t(blanks));
}

int find_char(const char* text, int n, char c) {
  for (int i = 0; i < n; ++i)
    if (text[i] == c) return i + 1;
  return 0;
}

void local_date_time(char* date, int date_length, char* time, int time_length) {
  // One reading, so that date and time belong to the same instant.
  const ClockReading r = substitute_clock ? substitute_clock() : read_local_clock();
  char stamp[8];
  put_digits(stamp, r.year % 10000, 4);
  put_digits(stamp + 4, r.month, 2);
  put_digits(stamp + 6, r.day, 2);
  // A shorter destination receives just the start of the stamp; length 6 gets the year and month.
  move_text(date, stamp, date_length < 8 ? date_length : 8);
  // For 9:05:07 and 42 milliseconds this builds 090507.042.
  char clock[10];
  put_digits(clock, r.hour, 2);
  put_digits(clock + 2, r.minute, 2);
  put_digits(clock + 4, r.second, 2);
  clock[6] = '.';
  put_digits(clock + 7, r.millisecond, 3);
  move_text(time, clock, time_length < 10 ? time_length : 10);
}

void set_clock_for_testing(std::function<ClockReading()> clock) { substitute_clock = std::move(clock); }
