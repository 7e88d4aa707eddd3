/*
 * Checks the fixed-length text helpers against small literal examples, then the date and time
 * stamp. Results are compared through str(), trailing blanks included, so padding counts as much
 * as the letters. Plain character arrays serve where source and destination overlap or where only
 * part of a text may change. The stamp tests can replace the clock with a fixed reading, which
 * their fixture clears again after each test.
 */
#include "textio/text_helpers.h"

#include <string>

#include <gtest/gtest.h>

#include "state/element_types.h"

namespace {

TEST(TextHelpers, AssignPadsWithBlanksOrCuts) {
  TEXT<19> label;
  // The label holds 19 characters, so the text is cut right after the m of mg/l, with no regard to
  // words.
  assign_text(label, TEXT<43>("Dissolved oxygen, mg/l^g in the water column"));
  EXPECT_EQ(label.str(), "Dissolved oxygen, m");
  assign_text(label, TEXT<6>("mg/l"));
  EXPECT_EQ(label.str(), "mg/l" + std::string(15, ' '));
  assign_text(label, std::string_view("abc"));
  EXPECT_EQ(label.str(), "abc" + std::string(16, ' '));
}

TEST(TextHelpers, OverlappingCopiesActAsThroughATemporary) {
  struct {
    int destination, m, source, n;
    const char* expected;
  } cases[] = {
      {0, 6, 2, 6, "cdefghghij"},  // destination before the source
      {2, 6, 0, 6, "ababcdefij"},  // destination after the source
      {2, 6, 0, 3, "ababc   ij"},  // shorter source: the rest becomes blanks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // A new array for each case, since the call overwrites it. With m = 6 and n = 3, abc lands at
    // indexes 2 to 4 and indexes 5 to 7 become blank.
    char text[] = "abcdefghij";
    assign_text(text + c.destination, c.m, text + c.source, c.n);
    EXPECT_EQ(std::string(text), c.expected);
  }
  char text[] = "abcdefghij";
  move_text(text + 3, text, 5);
  EXPECT_EQ(std::string(text), "abcabcdeij");
  // The array now holds abcabcdeij, so the four characters from index 4 are bcde; they replace
  // abca, and the rest stays.
  move_text(text, text + 4, 4);
  EXPECT_EQ(std::string(text), "bcdebcdeij") << "move adds no blanks";
}

TEST(TextHelpers, FillBlanksSetsExactlyCountCharacters) {
  char text[] = "run 2024 stamp";
  fill_blanks(text + 4, 4);
  EXPECT_EQ(std::string(text), "run      stamp");
  fill_blanks(text, 0);
  EXPECT_EQ(std::string(text), "run      stamp");
}

TEST(TextHelpers, ComparisonIsOverAllCharactersWithCase) {
  const TEXT<8> on("      ON");
  EXPECT_TRUE(texts_equal(on, TEXT<8>("      ON")));
  // Position counts: ON at the front differs from ON after six blanks.
  EXPECT_FALSE(texts_equal(on, TEXT<8>("ON")));
  EXPECT_FALSE(texts_equal(on, TEXT<8>("      on")));
  EXPECT_FALSE(texts_equal(TEXT<9>("January"), TEXT<9>("January ?")));
}

TEST(TextHelpers, AdjustLeftAndRight) {
  struct {
    const char* text;
    const char* left;
    const char* right;
  } cases[] = {
      {"ABC     ", "ABC     ", "     ABC"},
      {"        ", "        ", "        "},
      {"   m/s  ", "m/s     ", "     m/s"},
      {" a b    ", "a b     ", "     a b"},
      {"FULLTEXT", "FULLTEXT", "FULLTEXT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(adjust_left(TEXT<8>(c.text)).str(), c.left);
    EXPECT_EQ(adjust_right(TEXT<8>(c.text)).str(), c.right);
  }
  EXPECT_EQ(adjust_left(TEXT<9>("   m/s   ")).str(), "m/s      ");
}

TEST(TextHelpers, FindCharGivesTheFirstPositionFromOne) {
  EXPECT_EQ(find_char(TEXT<43>("Temperature"), ','), 0);
  EXPECT_EQ(find_char(TEXT<43>(",leading comma"), ','), 1);
  EXPECT_EQ(find_char(TEXT<43>("Ammonium, mg/l^N, twice"), ','), 9);
  EXPECT_EQ(find_char(TEXT<43>("Ammonium, mg/l^N"), '^'), 15);
  // A match at the last position gives the full length, 4, while 0 is kept for a character that
  // does not occur.
  EXPECT_EQ(find_char(TEXT<4>("abc,"), ','), 4);
}

class LocalDateTime : public testing::Test {
 protected:
  // The replacement clock may refer to a local variable of the test body, so it must not outlive
  // the test.
  void TearDown() override { set_clock_for_testing({}); }
};

TEST_F(LocalDateTime, StampsDateAndTimeFromOneReading) {
  int readings = 0;
  set_clock_for_testing([&readings] {
    ++readings;
    ClockReading r;
    r.year = 2007;
    r.month = 3;
    r.day = 9;
    r.hour = 9;
    r.minute = 5;
    r.second = 3;
    r.millisecond = 7;
    return r;
  });
  TEXT<12> date("............");
  TEXT<10> time;
  local_date_time(date, time);
  // Two readings could straddle midnight and pair one day's date with the next day's time.
  EXPECT_EQ(readings, 1);
  // Only the first eight characters are set; unlike assign_text, the stamp leaves the rest of a
  // longer text as it was.
  EXPECT_EQ(date.str(), "20070309....");
  EXPECT_EQ(time.str(), "090503.007");

  TEXT<12> long_time("xxxxxxxxxxxx");
  TEXT<8> short_date;
  local_date_time(short_date, long_time);
  EXPECT_EQ(short_date.str(), "20070309");
  EXPECT_EQ(long_time.str(), "090503.007xx");
}

TEST_F(LocalDateTime, RealClockGivesDigitsInPlace) {
  TEXT<8> date;
  TEXT<10> time;
  local_date_time(date, time);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(date[i] >= '0' && date[i] <= '9') << date.str();
  EXPECT_EQ(time[6], '.');
  const int hour = (time[0] - '0') * 10 + (time[1] - '0');
  const int month = (date[4] - '0') * 10 + (date[5] - '0');
  EXPECT_LE(hour, 23);
  EXPECT_GE(month, 1);
  EXPECT_LE(month, 12);
}

}  // namespace
