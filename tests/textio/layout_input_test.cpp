// Layout notation and formatted input: records consumed per statement, field
// cutting, conversion of fields to INTEGER, REAL and TEXT, end of input.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/textio/layout_test_lines.h"
#include "tests/textio/scratch_folder.h"
#include "textio/input_conversion.h"
#include "textio/layout_program.h"
#include "textio/output_editing.h"
#include "textio/unit_table.h"

namespace {

// Fields of `width` columns holding first, first+1, ... right-justified.
std::string numbered_fields(int first, int count, int width, const std::string& after = "") {
  // Every value must fit into `width` columns: the blank count is an unsigned subtraction, so a
  // number with more digits than `width` would wrap round to a huge length and make the string
  // constructor throw. `after` follows each field, the last one too; numbered_fields(1, 2, 4, "
  // ") gives "   1     2  ".
  std::string s;
  for (int v = first; v < first + count; ++v) {
    std::string digits = std::to_string(v);
    s += std::string(std::size_t(width) - digits.size(), ' ') + digits + after;
  }
  return s;
}

// Exactly eight characters, to match the 8X that steps over it in the layouts below. A change of
// its length shifts every field that follows and breaks the column numbers worked out in the cut
// tests.
const std::string label = "label   ";  // the unread label field of a card line

// parse_layout answers with an error text, and an empty text means the notation was accepted. The
// refused ones include a zero repeat count, a zero width, G and E with zero decimals, a missing
// comma between two descriptors or beside a literal, an empty place between commas, and text after
// the closing parenthesis.
TEST(LayoutNotation, RejectsMalformedNotations) {
  const char* bad[] = {
      "",           "8X,4I8",      "(I8",        "(I8))",      "(I)",        "(F8)",     "(F8.)",
      "(X)",        "(0I8)",       "(I8 2X)",    "(,I8)",      "(I8,)",      "(I8,,I8)", "(Z8)",
      "('abc)",     "(3'a')",      "(3:)",       "(G10.0)",    "(E13.0)",    "(I8)x",    "(I0)",
      "(A)",        "(2(I8)I8)",   "(I8'a')",    "(9(((((((((I8))))))))))",  "(I999999)",
  };
  for (const char* notation : bad) {
    RecordLayout::Parsed parsed;
    EXPECT_FALSE(parse_layout(notation, parsed).empty()) << notation;
  }
}

// The counterpart of the rejected list, and it marks where the rules are loose: small letters and
// blanks are accepted, a slash or colon needs no comma beside it, a slash may carry a count though
// a colon may not, a doubled quote stands for one quote inside a literal, and "()" is a complete
// layout.
TEST(LayoutNotation, AcceptsTheNotationsOfTheSystem) {
  const char* good[] = {
      "(//8X,4I8)",        "(F12.4,5X,A9,5X,I2,5X,I4)", "(//(8X,A72))", "(//(:8X,9F8.0))",
      "(:8X,9F8.0)",       "(9(I8,2X))",                "(A8,(:9A8))",  "(/)",
      "(F8.1,2(1X,G10.3))", "('ZONE T=\"Data\", I=',I4,', F=POINT')", "('it''s',A7,'''')",
      "(2x, f8.2 , e13.6)", "(I4/I4,2/I4:)",            "()",           "(2(2(I4)))",
  };
  for (const char* notation : good) {
    RecordLayout::Parsed parsed;
    EXPECT_EQ(parse_layout(notation, parsed), "") << notation;
  }
}

TEST(LayoutNotationDeath, MalformedLayoutAbortsWithItsNotation) {
  // Columns count from 1 with the opening parenthesis as the first, so the second comma of
  // "(I8,,F8.0)" is column 5. The expected text is a regular expression, which is why the
  // parentheses are escaped.
  EXPECT_DEATH(RecordLayout("(I8,,F8.0)"), "record layout \"\\(I8,,F8.0\\)\": column 5");
}

TEST(LayoutNotationDeath, LiteralInReadStatementAborts) {
  // The layout is built outside the death assertion on purpose: a literal is valid notation, and
  // only its use in a read aborts. Were the constructor to refuse it, the test would die here
  // instead of passing.
  const RecordLayout layout("('x',I4)");
  INTEGER v = 0;
  LineSource src{{"   1"}};
  const InItem list[] = {item(v)};
  EXPECT_DEATH(src.read(layout, list), "a literal in a read statement");
}

// How many records a statement consumes, and what it stores.
TEST(LayoutRead, RecordsConsumedPerLayout) {
  enum Kind { none, reals, integers, names, words };
  // One statement and its input. `consumed` counts the lines the statement takes from `lines`;
  // most cases end with a spare line, so that reading one record too many shows up in the count.
  struct Case {
    const char* layout;
    Kind kind;
    int count;
    std::vector<std::string> lines;
    std::size_t consumed;
    std::vector<std::string> texts;  // for names and words
  };
  const std::string nine_f8 = numbered_fields(1, 9, 8);
  const std::string spare = "spare line";
  // A statement takes one record at its start, one more for each slash passed, and one more at
  // each reversion. So "(/)" uses 2 lines without items. With 20 reals, "(//(:8X,9F8.0))" uses two
  // lines for the slashes, then 9 + 9 + 2 values on three more, 5 in all, since reversion returns
  // to the group and not to the slashes. Nine integers under "(9(I8,2X))" use 1 line: no further
  // record is taken once the items are used up.
  const std::vector<Case> cases = {
      {"(/)", none, 0, {"a", "b", spare}, 2, {}},
      {"(//8X,4I8)", integers, 4, {"a", "b", label + numbered_fields(1, 4, 8), spare}, 3, {}},
      {"(//(8X,A72))", none, 0, {"a", "b", label + "x.npt", spare}, 3, {}},
      {"(//(8X,A72))", names, 2, {"a", "b", label + "first.npt", label + "second.npt", spare}, 4,
       {"first.npt", "second.npt"}},
      {"(//(:8X,9F8.0))", reals, 20,
       {"a", "b", label + nine_f8, label + numbered_fields(10, 9, 8), label + numbered_fields(19, 2, 8), spare},
       5, {}},
      {"(:8X,9F8.0)", none, 0, {label + nine_f8, spare}, 1, {}},
      {"(9(I8,2X))", integers, 20,
       {numbered_fields(1, 9, 8, "  "), numbered_fields(10, 9, 8, "  "), numbered_fields(19, 2, 8, "  "), spare},
       3, {}},
      {"(9(I8,2X))", integers, 9, {numbered_fields(1, 9, 8, "  "), spare}, 1, {}},
      {"(A8,(:9A8))", words, 1 + 12,
       {"lead    w1      w2      w3      w4      w5      w6      w7      w8      w9",
        "w10     w11     w12", spare},
       2, {"lead", "w1", "w2", "w3", "w4", "w5", "w6", "w7", "w8", "w9", "w10", "w11", "w12"}},
      {"(A8,(:9A8))", words, 1, {"lead    w1", spare}, 1, {"lead"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout + std::string(" with ") + std::to_string(c.count) + " items");
    const RecordLayout layout(c.layout);
    LineSource src{c.lines};
    // The -1 start values cannot be mistaken for a result, as the numbers on the lines begin at 1.
    std::vector<REAL> r(std::size_t(c.count), -1.0f);
    std::vector<INTEGER> n(std::size_t(c.count), -1);
    std::vector<Text<72>> t72(std::size_t(c.count));
    std::vector<Text<8>> t8(std::size_t(c.count));
    std::vector<InItem> list;
    if (c.kind == reals) list.push_back(items(r.data(), c.count));
    if (c.kind == integers) list.push_back(items(n.data(), c.count));
    if (c.kind == names) list.push_back(items(t72.data(), c.count));
    // The words go in as a single item and then a run of the rest, so that one pass of the layout
    // crosses from one item to the next. With a count of 1 the run is empty and its pointer is one
    // past the end, which is valid as long as nothing is stored through it.
    if (c.kind == words) {
      list.push_back(item(t8[0]));
      list.push_back(items(t8.data() + 1, c.count - 1));
    }
    const StatementResult result = src.read(layout, list);
    ASSERT_EQ(result.outcome, StatementOutcome::complete);
    // `next` is the index of the first unread line, hence equal to the number of lines used, while
    // `record` is the number of the last record read, counted from 1. Both must come to the same
    // figure.
    EXPECT_EQ(src.next, c.consumed);
    EXPECT_EQ(result.record, std::int64_t(c.consumed));
    for (int i = 0; i < c.count; ++i) {
      const std::size_t k = std::size_t(i);
      if (c.kind == reals) {
        EXPECT_EQ(r[k], float(i + 1));
      } else if (c.kind == integers) {
        EXPECT_EQ(n[k], i + 1);
      } else if (c.kind == names) {
        // The expected word goes through the same text type first, so that both sides have the
        // full item length with the same blanks behind the word.
        EXPECT_EQ(t72[k].str(), Text<72>(c.texts[k]).str());
      } else if (c.kind == words) {
        EXPECT_EQ(t8[k].str(), Text<8>(c.texts[k]).str());
      }
    }
  }
}

TEST(LayoutRead, ReversionGoesBackToTheLastTopLevelGroupWithItsRepeatCount) {
  // The lines hold 1, 2, 3 and so on, so a reversion to the wrong place shows as a wrong value or
  // a wrong line count. In "(I2,(I2),2(I2,I2))" the first pass stores 1 + 1 + 4 = 6 values and the
  // seventh comes from a second line.
  struct Case {
    const char* layout;
    std::vector<std::string> lines;
    std::size_t consumed;
    // The default suits all cases but the last, which asks for 8. The array `v` below has 8
    // elements, so a larger count needs a larger array.
    int count = 7;
  };
  // The integers 1 to `count` each time.
  const std::vector<Case> cases = {
      {"(I8,2(I4))", {"       1   2   3", "   4   5", "   6   7"}, 3},  // 3 + 2 + 2
      {"(I2,I2)", {" 1 2", " 3 4", " 5 6", " 7"}, 4},                   // no group: from the start
      {"(/I2,(I2,I2),I2)", {"x", " 1 2 3 4", " 5 6 7"}, 3},            // only the group and after it
      {"(I2,(I2),2(I2,I2))", {" 1 2 3 4 5 6", " 7"}, 2},               // the last group, not the first
      {"(I2,(I4),2(I2,I2))", {" 1   2 3 4 5 6", " 7 8"}, 2, 8},       // the first group would read 78
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    LineSource src{c.lines};
    INTEGER v[8] = {};
    const InItem list[] = {items(v, c.count)};
    ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
    EXPECT_EQ(src.next, c.consumed);
    for (int i = 0; i < c.count; ++i) EXPECT_EQ(v[i], i + 1) << "item " << i + 1;
  }
}

TEST(LayoutRead, ShortAndEmptyLinesReadAsBlanks) {
  const RecordLayout layout("(//(:8X,9F8.0))");
  // 30 characters: label plus fields 1 and 2 and six columns of field 3.
  LineSource src{{"a", "b", label + "     1.5     2.5   3.5", ""}};
  REAL v[18];
  // Blank fields must be stored as zero, not skipped; starting from -1 tells the two apart.
  std::fill(v, v + 18, -1.0f);
  const InItem list[] = {items(v, 18)};
  ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
  // Two lines for the slashes, one for the short line and one for the empty line, which counts as
  // a record of its own.
  EXPECT_EQ(src.next, 4u);
  const float expected[9] = {1.5f, 2.5f, 3.5f, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(v[i], expected[i]) << i;
  for (int i = 9; i < 18; ++i) EXPECT_EQ(v[i], 0.0f) << i;  // the empty line
}

// The records of a statement as prefixes of one line that goes on past them:
// a field that reads beyond its record's end meets the rest of the line.
struct PrefixSource {
  // Must go on past `cut` with characters that are not blank, or a read beyond the record's end
  // would go unnoticed.
  std::string line;
  std::size_t cut;
  bool given = false;

  // A plain function with a context pointer, as RecordSource takes it. It hands out one record and
  // then reports the end of input, so a statement that asks for a second record fails. The record
  // is a view into `line`, so this object has to outlive the read.
  static bool take(void* context, std::string_view& record) {
    auto* self = static_cast<PrefixSource*>(context);
    if (self->given) return false;
    self->given = true;
    record = std::string_view(self->line).substr(0, self->cut);
    return true;
  }
};

// A record that ends inside its last field, at every column of it: the field
// holds the characters the record has, blanks after them.
TEST(LayoutRead, RecordCutInsideItsLastFieldReadsOnlyWhatItHas) {
  // `real`, `integer` and `text` are the values expected in the second field; the first field is
  // whole at every length tried and keeps the same value.
  struct Cut {
    std::size_t length;
    float real;
    INTEGER integer;
    const char* text;
  };
  // label, then 1.25 / 12 / "abcdefgh", then -6.75 / -345 / "ijklmnop", then more on the line
  const std::string real_line = label + "    1.25   -6.75" + "98765";
  const std::string integer_line = label + "      12   -3451" + "98765";
  const std::string text_line = label + "abcdefghijklmnop" + "98765";
  // The second field covers columns 17 to 24, with the sign in column 20. Length 16 leaves it no
  // characters, which gives zero or blanks. Length 20 leaves only the sign, which is -0.0 for a
  // real and 0 for an integer. Length 23 cuts one digit: -6.7, -345 and "ijklmno ".
  const Cut cuts[] = {
      {16, 0.0f, 0, "        "},      {19, 0.0f, 0, "ijk     "},      {20, -0.0f, 0, "ijkl    "},
      {21, -6.0f, -3, "ijklm   "},    {22, -6.0f, -34, "ijklmn  "},   {23, -6.7f, -345, "ijklmno "},
      {24, -6.75f, -3451, "ijklmnop"},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.length);
    REAL reals[2] = {-1.0f, -1.0f};
    PrefixSource real_source{real_line, c.length};
    const InItem real_list[] = {items(reals, 2)};
    // The temporary layout lives until the end of the full expression, so its parsed form stays
    // valid for the whole call. Storing the result of parsed() first and reading later would leave
    // it without its owner.
    ASSERT_EQ(read_statement(RecordLayout("(8X,2F8.0)").parsed(), real_list, RecordSource{PrefixSource::take, &real_source})
                  .outcome,
              StatementOutcome::complete);
    EXPECT_EQ(reals[0], 1.25f);
    // Compared by bits because 0.0f == -0.0f holds, and the cut after the sign must give the
    // negative zero.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(reals[1]), std::bit_cast<std::uint32_t>(c.real)) << reals[1];

    INTEGER integers[2] = {-1, -1};
    PrefixSource integer_source{integer_line, c.length};
    const InItem integer_list[] = {items(integers, 2)};
    ASSERT_EQ(read_statement(RecordLayout("(8X,2I8)").parsed(), integer_list,
                             RecordSource{PrefixSource::take, &integer_source})
                  .outcome,
              StatementOutcome::complete);
    EXPECT_EQ(integers[0], 12);
    EXPECT_EQ(integers[1], c.integer);

    TEXT<8> texts[2];
    PrefixSource text_source{text_line, c.length};
    const InItem text_list[] = {items(texts, 2)};
    ASSERT_EQ(read_statement(RecordLayout("(8X,2A8)").parsed(), text_list, RecordSource{PrefixSource::take, &text_source})
                  .outcome,
              StatementOutcome::complete);
    EXPECT_EQ(texts[0].view(), "abcdefgh");
    EXPECT_EQ(texts[1].view(), c.text);
  }
}

// A comma closes a numeric field before its width is used up, and the next field begins in the
// column after that comma, not where the widths alone would put it. By width, the first I8 would
// take the whole of "1,2,3". An A field has no such rule and takes its columns as they are.
TEST(LayoutRead, CommaEndsNumericFieldsButIsDataInText) {
  {
    const RecordLayout layout("(3I8)");
    LineSource src{{"1,2,3"}};
    INTEGER v[3] = {};
    const InItem list[] = {items(v, 3)};
    ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[2], 3);
  }
  {
    const RecordLayout layout("(3F8.1,I8)");
    // Field by field: "1.5" keeps its own point, the two adjacent commas enclose nothing, and "25"
    // under F8.1 has no point, so its last digit is the decimal: 2.5.
    LineSource src{{"1.5,,25,    7"}};  // an empty field between two commas is zero
    REAL r[3] = {-1, -1, -1};
    INTEGER n = 0;
    const InItem list[] = {items(r, 3), item(n)};
    ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
    EXPECT_EQ(r[0], 1.5f);
    EXPECT_EQ(r[1], 0.0f);
    EXPECT_EQ(r[2], 2.5f);  // implied decimal
    EXPECT_EQ(n, 7);        // the I8 field starts right after the comma
  }
  {
    const RecordLayout layout("(A8)");
    LineSource src{{"1,2,3"}};
    Text<8> t;
    const InItem list[] = {item(t)};
    ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
    EXPECT_EQ(t.str(), "1,2,3   ");
  }
}

// When the field is wider than the item, the rightmost characters are kept: "12345678" read with
// A8 into four characters gives "5678". When the item is longer, the text stays at the left and
// blanks fill the rest.
TEST(LayoutRead, TextFieldsKeepOrCutByItemLength) {
  const std::string thirty = "abcdefghijklmnopqrstuvwxyz0123";
  LineSource src{{"   month x", thirty, "12345678", "1234"}};
  Text<9> month;
  Text<43> long_text;
  Text<4> right_part;
  Text<8> padded;
  const RecordLayout a9("(A9)"), a43("(A43)"), a8("(A8)"), a4("(A4)");
  const InItem l1[] = {item(month)}, l2[] = {item(long_text)}, l3[] = {item(right_part)}, l4[] = {item(padded)};
  // The four statements share one source and each begins on a new record, so their order must
  // match the order of the lines.
  src.read(a9, l1);
  src.read(a43, l2);
  src.read(a8, l3);
  src.read(a4, l4);
  EXPECT_EQ(month.str(), "   month ");
  EXPECT_EQ(long_text.str(), thirty + std::string(13, ' '));
  EXPECT_EQ(right_part.str(), "5678");
  EXPECT_EQ(padded.str(), "1234    ");
}

// The value 3 of the first line is dropped: a statement starts on a fresh record even if the one
// before stopped in the middle of its line. That is why `b` begins with 4.
TEST(LayoutRead, StatementEndingMidRecordLeavesTheRestUnread) {
  const RecordLayout layout("(3I4)");
  LineSource src{{"   1   2   3", "   4   5   6"}};
  INTEGER a[2] = {}, b[3] = {};
  const InItem first[] = {items(a, 2)}, second[] = {items(b, 3)};
  ASSERT_EQ(src.read(layout, first).outcome, StatementOutcome::complete);
  ASSERT_EQ(src.read(layout, second).outcome, StatementOutcome::complete);
  EXPECT_EQ(a[1], 2);
  EXPECT_EQ(b[0], 4);
  EXPECT_EQ(b[2], 6);
}

// 20X moves far beyond the five characters of "short", and the I4 there finds only blanks, hence 0
// and no error. After the slash, columns count from 1 again: 2X passes " 1" and I2 reads " 2".
TEST(LayoutRead, PositionMayPassTheRecordEnd) {
  const RecordLayout layout("(20X,I4,/,2X,I2)");
  LineSource src{{"short", " 1 2"}};
  INTEGER v[2] = {-1, -1};
  const InItem list[] = {items(v, 2)};
  ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
  EXPECT_EQ(v[0], 0);
  EXPECT_EQ(v[1], 2);
}

// The three cases run out at the three places where a record is requested: the start, a slash and
// a reversion. In the last one, two lines supply 18 of the 20 values and the third record is not
// there.
TEST(LayoutRead, EndOfInputStopsTheStatementAndKeepsUnreadItems) {
  struct Case {
    const char* layout;
    std::vector<std::string> lines;
    int stored;  // items given new values before the end
  };
  const std::vector<Case> cases = {
      {"(I4)", {}, 0},                                   // at the statement's start
      {"(//8X,4I4)", {"a", "b"}, 0},                     // at a slash
      {"(9(I8,2X))", {numbered_fields(1, 9, 8, "  "), numbered_fields(10, 9, 8, "  ")}, 18},  // at reversion
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    LineSource src{c.lines};
    // The value -7 is not on the lines, so an element that still holds it was left alone by the
    // statement.
    std::vector<INTEGER> v(20, -7);
    const InItem list[] = {items(v.data(), 20)};
    EXPECT_EQ(src.read(layout, list).outcome, StatementOutcome::end_of_file);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(v[std::size_t(i)], i < c.stored ? i + 1 : -7) << i;
  }
}

TEST(LayoutRead, ReportsWhereAFieldFailsOrAnItemDoesNotFit) {
  // The items of the cases refer to these variables, so they have to stay in scope as long as
  // `cases` is used.
  REAL r = 0;
  INTEGER n = 0;
  LOGICAL b;
  Text<8> t;
  // The first item always reads well and the second one goes wrong. `column` is where the failing
  // field starts, counted from 1, and `field` is its full text with leading blanks, given for
  // conversion errors only. A kind that does not fit is found whatever the field holds.
  struct Case {
    const char* layout;
    std::string line;
    InItem second;
    StatementOutcome outcome;
    std::int64_t column;
    std::string field;
  };
  const std::vector<Case> cases = {
      {"(I4,I4)", "   1  x2", item(n), StatementOutcome::conversion_error, 5, "  x2"},
      {"(I4,F8.0)", "   1 1.2.3", item(r), StatementOutcome::conversion_error, 5, " 1.2.3"},
      {"(I4,I4)", "   1   2", item(r), StatementOutcome::type_mismatch, 5, ""},
      {"(I4,F4.0)", "   1   2", item(n), StatementOutcome::type_mismatch, 5, ""},
      {"(I4,A4)", "   1   2", item(n), StatementOutcome::type_mismatch, 5, ""},
      {"(I4,F4.0)", "   1   2", item(t), StatementOutcome::type_mismatch, 5, ""},
      {"(I4,I4)", "   1   2", item(b), StatementOutcome::type_mismatch, 5, ""},
      {"(I4,(1X))", "   1   2", item(n), StatementOutcome::no_data_descriptor, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    // The line is given twice so that the layout "(I4,(1X))" has another record when it reverts.
    // Its group holds no data descriptor, so repeating it could never serve the second item, and
    // this has to be reported instead of looping.
    LineSource src{{c.line, c.line}};
    INTEGER first = 0;
    const InItem list[] = {item(first), c.second};
    const StatementResult result = src.read(layout, list);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.column, c.column);
    EXPECT_EQ(std::string(result.field), c.field);
    if (c.column > 0) {
      EXPECT_EQ(result.item_element, 2);
    }
    // Values stored before the failure stay stored; a failing statement does not take them back.
    EXPECT_EQ(first, 1);
  }
}

// Nine values to a line make 111 full lines for 999 values and a last line with just one.
// Multiples of 0.25 up to 250 are exact both as floats and in the seven digits printed, so the
// comparison can be exact.
TEST(LayoutRead, LongItemRunsCrossRecords) {
  const RecordLayout layout("(9(E13.6,2X))");
  std::vector<std::string> lines;
  const int count = 1000;
  std::string line;
  for (int i = 0; i < count; ++i) {
    char field[32];
    // The number takes 13 columns and two blanks follow it, matching E13.6,2X column for column.
    std::snprintf(field, sizeof field, "%13.6E  ", (i + 1) * 0.25);
    line += field;
    if ((i + 1) % 9 == 0 || i + 1 == count) {
      lines.push_back(line);
      line.clear();
    }
  }
  LineSource src{lines};
  std::vector<REAL> v(count);
  const InItem list[] = {items(v.data(), count)};
  ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
  EXPECT_EQ(src.next, lines.size());
  for (int i = 0; i < count; ++i) ASSERT_EQ(v[std::size_t(i)], (i + 1) * 0.25f) << i;
}

TEST(LayoutRead, PassesContinueAcrossItemsAndStopAtTheFirstWrongKind) {
  const RecordLayout layout("(4(F4.0,1X))");
  // A comma after the last field changes nothing, but sends the record through
  // the step-by-step walk instead of the column list.
  for (const char* tail : {"", " ,"}) {
    SCOPED_TRACE(std::string("line end '") + tail + "'");
    LineSource src{{std::string("   1    2    3    4") + tail, std::string("   5    6    7    8") + tail}};
    REAL a[3] = {}, c[4] = {};
    // A run of zero elements in the middle of the list must take no field and must not count as an
    // element.
    REAL none[1] = {-1};
    INTEGER n = -1;
    const InItem list[] = {items(a, 3), items(none, 0), items(c, 4), item(n)};
    // Eight fields meet 3 + 0 + 4 reals and then an integer. The value 4 of the first record goes
    // to c[0], and the second record fills c[1] to c[3] with 5, 6 and 7. The field with 8 is left
    // for the integer item, which F4.0 cannot serve. It is element 8 and starts at column 1 + 3 *
    // 5 = 16.
    const StatementResult result = src.read(layout, list);
    EXPECT_EQ(result.outcome, StatementOutcome::type_mismatch);
    EXPECT_EQ(result.record, 2);
    EXPECT_EQ(result.column, 16);  // the fourth field of the second record
    EXPECT_EQ(result.item_element, 8);
    EXPECT_EQ(a[2], 3.0f);
    EXPECT_EQ(c[0], 4.0f);
    EXPECT_EQ(c[3], 7.0f);
    EXPECT_EQ(none[0], -1.0f);
    EXPECT_EQ(n, -1);
  }
}

TEST(FieldConversion, Integers) {
  struct Case {
    const char* field;
    bool ok;
    INTEGER value;
  };
  // Blanks count for nothing, even between digits or after the sign, and a field without digits is
  // 0. A tab, a point, an exponent or a second sign fails. Both ends of the 32-bit range are
  // accepted and the next value beyond each is refused rather than wrapped.
  const Case cases[] = {
      {"", true, 0},           {"        ", true, 0},   {" 1  2 3 ", true, 123},  {"   -42", true, -42},
      {"+7", true, 7},         {"- 5", true, -5},       {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<INTEGER>::min()},
      {"2147483648", false, 0}, {"-2147483649", false, 0}, {"99999999999999999999", false, 0},
      {"1.0", false, 0},       {"12a", false, 0},       {"\t1", false, 0},        {"1-", false, 0},
      {"--1", false, 0},       {"1e2", false, 0},
  };
  for (const Case& c : cases) {
    // A refused field must leave the variable as it was, which the -99 shows.
    INTEGER v = -99;
    EXPECT_EQ(field_to_integer(c.field, v), c.ok) << '"' << c.field << '"';
    EXPECT_EQ(v, c.ok ? c.value : -99) << '"' << c.field << '"';
  }
}

TEST(FieldConversion, Reals) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* field;
    int decimals;
    bool ok;
    float value;
  };
  // `decimals` applies only to a field without a point: "125" with 3 is 0.125, "12.5" with 3 stays
  // 12.5, and "125E2" with 3 is 125 * 100 / 1000 = 12.5. The exponent may start with E, D, Q or
  // just a sign, but needs digits after it. Too large a value becomes infinity and too small a one
  // becomes zero, both without an error. Tabs pass in front of the number, though not inside it.
  const Case cases[] = {
      {"   12.50", 0, true, 12.5f},      {"      12", 3, true, 0.012f},   {"1 2 3", 0, true, 123.0f},
      {"-1.5E+2", 0, true, -150.0f},   {"1.5D-1", 6, true, 0.15f},     {"1.5d-1", 6, true, 0.15f},
      {"125", 3, true, 0.125f},         {"125", 2, true, 1.25f},         {"125", 0, true, 125.0f},
      {"12.5", 3, true, 12.5f},         {"125E2", 3, true, 12.5f},       {"1.2+1", 0, true, 12.0f},
      {"1.2-1", 0, true, 0.12f},        {"1.5Q2", 0, true, 150.0f},      {"1.5e 2", 0, true, 150.0f},
      {"\t\t2.5", 0, true, 2.5f},       {" \t-2.5", 0, true, -2.5f},    {"", 2, true, 0.0f},
      {"       ", 2, true, 0.0f},       {".5", 0, true, 0.5f},           {"5.", 2, true, 5.0f},
      {"-0.0", 0, true, -0.0f},         {"0.1", 0, true, 0.1f},          {"3.4028235E38", 0, true, 3.4028235e38f},
      {"1E39", 0, true, inf},           {"-1E39", 0, true, -inf},        {"1E-50", 0, true, 0.0f},
      {"1E99999999999", 0, true, inf},  {"1E-99999999999", 0, true, 0.0f}, {"1.4E-45", 0, true, 1.4e-45f},
      {"-", 0, true, -0.0f},            {".", 0, true, 0.0f},             {"E5", 0, true, 0.0f},
      {"-.E5", 0, true, -0.0f},         {"1.5E", 0, false, 0},           {"1.5-", 0, false, 0},
      {"1.5E+", 0, false, 0},
      {"1.2.3", 0, false, 0},           {"1.5x", 0, false, 0},           {"1.5E+2E1", 0, false, 0},
      {"1\t2", 0, false, 0},            {"1.5E2.0", 0, false, 0},
      {"1+2-3", 0, false, 0},           {"abc", 0, false, 0},
  };
  for (const Case& c : cases) {
    float v = -99.0f;
    EXPECT_EQ(field_to_real(c.field, c.decimals, v), c.ok) << '"' << c.field << '"';
    const float expected = c.ok ? c.value : -99.0f;
    // The bit patterns are compared so that 0.0 and -0.0 count as different.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(expected))
        << '"' << c.field << "\" gave " << v;
  }
}

// Blanks before a number are passed over in chunks of eight while they last:
// every count of them, across and between chunk ends, reads like any other.
TEST(FieldConversion, AnyRunOfLeadingBlanksBeforeTheValue) {
  // A tail can be valid as a real and not as an integer, so each has its own flag. A lone "-"
  // passes as both, giving -0.0 and 0.
  struct Tail {
    const char* text;
    bool real_ok;
    float real;
    bool integer_ok;
    INTEGER integer;
  };
  const Tail tails[] = {
      {"-12.5", true, -12.5f, false, 0},  {"37", true, 37.0f, true, 37},    {"3 1", true, 31.0f, true, 31},
      {"\t4.25", true, 4.25f, false, 0}, {"+6E-1", true, 0.6f, false, 0}, {"", true, 0.0f, true, 0},
      {"-", true, -0.0f, true, 0},        {"9x", false, 0, false, 0},       {"- 8", true, -8.0f, true, -8},
  };
  for (const Tail& t : tails) {
    // Up to 25 blanks puts the first character of the value before, at and after the chunk ends at
    // 8, 16 and 24.
    for (int blanks = 0; blanks <= 25; ++blanks) {
      const std::string field = std::string(std::size_t(blanks), ' ') + t.text;
      SCOPED_TRACE('"' + field + '"');
      float r = -99.0f;
      EXPECT_EQ(field_to_real(field, 0, r), t.real_ok);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(r), std::bit_cast<std::uint32_t>(t.real_ok ? t.real : -99.0f));
      INTEGER i = -99;
      EXPECT_EQ(field_to_integer(field, i), t.integer_ok);
      EXPECT_EQ(i, t.integer_ok ? t.integer : -99);
    }
  }
}

// The float nearest to the decimal text, from the C library's correctly rounded strtof.
float reference_real(const std::string& text) { return std::strtof(text.c_str(), nullptr); }

// Rounding to double first and to float afterwards can miss the nearest float by one unit in the
// last place. The comparison by bits against strtof catches that.
TEST(FieldConversion, RealsRoundOnceToTheNearestFloat) {
  // The fixed seed gives the same fields in each run, so a failure can be repeated.
  std::mt19937_64 rng(20240611);
  for (int round = 0; round < 200000; ++round) {
    // Digits (sometimes many), a point somewhere or nowhere, an exponent sometimes.
    const int count = 1 + int(rng() % (round % 10 == 0 ? 40 : 9));
    std::string digits;
    for (int i = 0; i < count; ++i) digits.push_back(char('0' + rng() % 10));
    // The range is -1 to `count`: 0 puts the point before the first digit and `count` puts it
    // after the last.
    const int point = int(rng() % std::uint64_t(count + 2)) - 1;  // -1: no point
    const int decimals = int(rng() % 7);
    const int exponent = (rng() % 3 == 0) ? int(rng() % 90) - 45 : 0;
    std::string field = digits;
    std::string reference;
    if (point >= 0) {
      field.insert(std::size_t(point), ".");
      reference = field + "e" + std::to_string(exponent);
    } else {
      // Without a point the implied decimals lower the exponent. Digits 125 with 3 decimals and
      // exponent 2 become "125e-1", which is 12.5.
      reference = digits + "e" + std::to_string(exponent - decimals);
    }
    if (exponent != 0) field += "E" + std::to_string(exponent);
    // A sign, leading and trailing blanks now and then.
    const int sign = int(rng() % 3);
    // The sign goes in only now because `point` is an index into the bare digits, and the leading
    // blanks come after it so that they stand before the sign. A plus sign need not be copied to
    // the reference, as it does not change the value.
    if (sign != 0) {
      field.insert(0, sign == 1 ? "-" : "+");
      if (sign == 1) reference.insert(0, "-");
    }
    field.insert(0, std::string(rng() % 4, ' '));
    field.append(std::string(rng() % 3, ' '));
    float v = 0;
    ASSERT_TRUE(field_to_real(field, decimals, v)) << field;
    const float want = reference_real(reference);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(want))
        << field << " under d=" << decimals << " gave " << v << ", nearest is " << want;
  }
}

TEST(FieldConversion, FieldsAsTheOutputEditorWritesThemReadBack) {
  // Fixed and exponent forms with leading zero or without, signs, short mantissas.
  struct Form {
    bool exponent;
    int width;
    int decimals;
  };
  const Form forms[] = {{false, 8, 2}, {false, 8, 1}, {false, 12, 4}, {false, 4, 2}, {false, 8, 0},
                        {true, 13, 6}, {true, 10, 3}, {true, 9, 3}, {true, 16, 8}};
  std::mt19937 rng(99);
  for (int round = 0; round < 100000; ++round) {
    // Random bits reach every size of float, including NaN and infinity, which are skipped below.
    // Most of these do not suit the narrow fixed forms, so `y` adds values of ordinary size.
    const float x = std::bit_cast<float>(std::uint32_t(rng()));
    const float y = std::uniform_real_distribution<float>(-2000.0f, 2000.0f)(rng);
    for (const float v : {x, y}) {
      if (!std::isfinite(v)) continue;
      for (const Form& f : forms) {
        std::string field(std::size_t(f.width), ' ');
        if (f.exponent) {
          edit_exponent(field.data(), f.width, f.decimals, v);
        } else {
          edit_fixed(field.data(), f.width, f.decimals, v);
        }
        // Asterisks mean the value did not fit the width, so there is no number to read back.
        if (field.find('*') != std::string::npos) continue;
        float got = 0;
        ASSERT_TRUE(field_to_real(field, f.decimals, got)) << field;
        // The target is the number as printed, not `v`, because a short form drops digits: 3.14159
        // written with two decimals has to read back as 3.14.
        const float want = reference_real(field);
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(want)) << "'" << field << "'";
      }
    }
  }
}

// "%.9E" prints ten significant digits, and nine are enough to identify any float, so the value
// must return bit for bit. The 6 passed as decimals must have no effect, since the text has a
// point.
TEST(FieldConversion, EveryPrintedFloatReadsBack) {
  std::mt19937 rng(7);
  for (int round = 0; round < 200000; ++round) {
    const float x = std::bit_cast<float>(std::uint32_t(rng()));
    if (!std::isfinite(x)) continue;
    char text[48];
    std::snprintf(text, sizeof text, "%.9E", double(x));
    float v = 0;
    ASSERT_TRUE(field_to_real(text, 6, v)) << text;
    ASSERT_EQ(std::bit_cast<std::uint32_t>(v), std::bit_cast<std::uint32_t>(x)) << text;
  }
}

// ------------------------------------------------------------ through a unit

class LayoutReadUnit : public testing::Test {
 protected:
  // Runs before the members of the fixture are destroyed, so the units let go of their files while
  // the folder object still exists.
  void TearDown() override { disconnect_all_units(); }
  ScratchFolder folder;
};

TEST_F(LayoutReadUnit, ReadsStatementsRecordAfterRecord) {
  // CR LF and LF line ends alike, a last line without a line end.
  write_file("card.npt", "heading\r\nlabel        1.5      25\r\nlabel       -2\n   7   8\n  tail");
  connect_unit(40, "card.npt", "OLD");
  static const RecordLayout real_int("(/8X,F8.1,I8)");
  static const RecordLayout one_int("(8X,I8)");
  static const RecordLayout two_ints("(2I4)");
  static const RecordLayout text("(A6)");
  REAL r = 0;
  INTEGER a = 0, b[2] = {};
  Text<6> t;
  // The slash passes over the heading and the second line supplies 1.5 and 25. The next statement
  // replaces the 25 in `a` with -2, from a line that ends inside its I8 field.
  EXPECT_TRUE(read_with_layout(40, real_int, {item(r), item(a)}));
  EXPECT_TRUE(read_with_layout(40, one_int, {item(a)}));
  EXPECT_EQ(r, 1.5f);
  EXPECT_EQ(a, -2);
  EXPECT_TRUE(read_with_layout(40, two_ints, {items(b, 2)}));
  EXPECT_EQ(b[1], 8);
  EXPECT_TRUE(read_with_layout(40, text, {item(t)}));
  EXPECT_EQ(t.str(), "  tail");
  // The last argument makes the end of the file an ordinary result, reported as false with the
  // item unchanged. Without it the same situation ends the program with code 24, as the next test
  // shows.
  EXPECT_FALSE(read_with_layout(40, text, {item(t)}, true));  // the end-of-file branch
  EXPECT_EQ(t.str(), "  tail");
}

TEST_F(LayoutReadUnit, FailuresNameTheUnitAndTheFile) {
  using testing::ExitedWithCode;
  write_file("bad.npt", "   1   x\n");
  // The unit is connected by its short name, but the message gives the full path.
  const std::string path = folder.full("bad.npt");
  static const RecordLayout two("(2I4)");
  static const RecordLayout three_lines("(//I4)");
  static const RecordLayout real("(F4.0)");
  // Called inside EXPECT_EXIT, so it connects and reads in a child process and unit 41 stays
  // unconnected in the test itself. A read that returns by mistake reaches exit(0), and that code
  // matches none of the expected ones.
  auto read = [](const RecordLayout& layout, std::span<const InItem> list) {
    connect_unit(41, "bad.npt", "old");
    read_with_layout(41, layout, list);
    std::exit(0);
  };
  INTEGER v[2];
  REAL r;
  const InItem ints[] = {items(v, 2)};
  const InItem reals[] = {item(r)};
  EXPECT_EXIT(read(two, ints), ExitedWithCode(64),
              begins_with("runlib: severe (64): input conversion error, unit 41, file " + path + "\n"));
  EXPECT_EXIT(read(three_lines, ints), ExitedWithCode(24),
              begins_with("runlib: severe (24): end-of-file during read, unit 41, file " + path + "\n"));
  EXPECT_EXIT(read(real, ints), ExitedWithCode(61),
              begins_with("runlib: severe (61): format/variable-type mismatch, unit 41, file " + path + "\n"));
  EXPECT_EXIT(read(two, reals), ExitedWithCode(61), testing::ContainsRegex("item 1"));
  // the line below the report says which field of which record
  EXPECT_EXIT(read(two, ints), ExitedWithCode(64), testing::ContainsRegex("columns 5-8.*'   x'"));
}

}  // namespace
