// Write statements: how a record is built from literals and fields, where the
// statement ends, and what it does with items it cannot edit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/textio/layout_test_lines.h"
#include "tests/textio/scratch_folder.h"
#include "textio/unit_table.h"

namespace {

// Drives layout-controlled writing at two levels. The first three tests hand a RecordLayout and
// its items to a LineSink and compare the lines it collects, two of them also the StatementResult.
// The fixture tests go through a connected unit instead and compare the bytes of the file, or the
// exit status and report of a child process. An item that cannot be edited therefore comes back as
// an outcome at the first level, but ends the process at the second.
TEST(LayoutWrite, BuildsRecordsFromLiteralsAndFields) {
  struct Case {
    const char* layout;
    std::vector<OutItem> list;
    std::vector<std::string> records;
  };
  const Text<7> name("tempcon");
  // Shorter than its A12 field, so it is set to the right behind 12 - 8 = 4 blanks; the seven
  // characters of the other text fill A7 exactly.
  const Text<8> eight("abcdefgh");
  // G10.3 picks its form by magnitude: 25.123 becomes "  25.1    ", with four blanks where an
  // exponent would stand, while 0.05 lies below 0.1 and becomes " 0.500E-01".
  const std::vector<Case> cases = {
      {"('VARIABLES = X, Z, temp, ldom, doxy')", {}, {"VARIABLES = X, Z, temp, ldom, doxy"}},
      {"('$!QUIT')", {}, {"$!QUIT"}},
      {"('ZONE T=\"Data\", I=',I4,', F=POINT')", {out(12)}, {"ZONE T=\"Data\", I=  12, F=POINT"}},
      {"(F8.1,F8.2,2(1X,G10.3))", {out(123.4f), out(-0.5f), out(25.123f), out(0.05f)},
       {"   123.4   -0.50   25.1      0.500E-01"}},
      {"(F8.2,1X,G10.3)", {out(1.5f), out(-99.0f)}, {"    1.50  -99.0    "}},
      {"('  fname=\"',A7,'\"')", {out(name)}, {"  fname=\"tempcon\""}},
      {"(A12)", {out(eight)}, {"    abcdefgh"}},
      {"('it''s',I2,'''')", {out(5)}, {"it's 5'"}},
      {"(I2,2X,I2)", {out(1), out(2)}, {" 1   2"}},
      // the statement ends at the first data descriptor without an item; literals before it stay
      {"('a',I2,'b',I2,'c')", {out(1)}, {"a 1b"}},
      {"(I2,:,'tail')", {out(1)}, {" 1"}},
      {"(I4)", {}, {""}},
      // blanks of nX count only when something follows them
      {"(I2,5X)", {out(1)}, {" 1"}},
      {"(I2,5X,'|')", {out(1)}, {" 1     |"}},
      // a slash ends a record
      {"(I2/I2)", {out(1), out(2)}, {" 1", " 2"}},
      // as many items as data descriptors, one of them in a group
      {"(I2,(1X,I2))", {out(1), out(2)}, {" 1  2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    LineSink sink;
    const StatementResult result = sink.write(layout, c.list);
    // Descriptors left without items are no error, so (I4) with an empty list is complete too and
    // still yields one empty record.
    EXPECT_EQ(result.outcome, StatementOutcome::complete);
    EXPECT_EQ(sink.lines, c.records);
  }
}

TEST(LayoutWrite, ConsecutiveStatementsDoNotShareARecord) {
  // The longer record (12 + 8 = 20 characters) goes first, so that any of it left over would show
  // behind the two characters of the second.
  const RecordLayout longer("(A12,F8.2)");
  const RecordLayout shorter("(I2)");
  LineSink sink;
  const OutItem first[] = {out(std::string_view("abc")), out(1.0f)};
  const OutItem second[] = {out(7)};
  sink.write(longer, first);
  sink.write(shorter, second);
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"         abc    1.00", " 7"}));
}

TEST(LayoutWrite, ReportsItemsItCannotEdit) {
  struct Case {
    const char* layout;
    std::vector<OutItem> list;
    StatementOutcome outcome;
    std::int64_t item;  // the item reported, from 1
  };
  // Kinds must match exactly: an integer is not converted for F8.2, nor a real for I4. The last
  // layout has 1 + 1 + 1 + 2 = 5 data descriptors, so the sixth item is the one reported.
  const std::vector<Case> cases = {
      {"(I2,I4)", {out(1), out(1.5f)}, StatementOutcome::type_mismatch, 2},
      {"(I2,F8.2)", {out(1), out(1)}, StatementOutcome::type_mismatch, 2},
      {"(I2,G10.3)", {out(1), out(std::string_view("x"))}, StatementOutcome::type_mismatch, 2},
      {"(I2,A4)", {out(1), out(1)}, StatementOutcome::type_mismatch, 2},
      {"(I2,('x'))", {out(1), out(1)}, StatementOutcome::no_data_descriptor, 2},
      // More items than data descriptors: the statement ends at the layout's
      // closing parenthesis, with no new record and no reversion.
      {"(I2,(1X,I2))", {out(1), out(2), out(3), out(4)}, StatementOutcome::no_data_descriptor, 3},
      {"(I2,I2)", {out(1), out(2), out(3)}, StatementOutcome::no_data_descriptor, 3},
      {"(F8.1,F8.2,1X,G10.3,2(1X,G10.3))",
       {out(750.0f), out(101.25f), out(12.5f), out(-99.0f), out(8.2f), out(1.0f)},
       StatementOutcome::no_data_descriptor, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    LineSink sink;
    const StatementResult result = sink.write(layout, c.list);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.item_element, c.item);
    // Item 1 fits its I2 or F8.1 in each case, yet even that part is held back.
    EXPECT_TRUE(sink.lines.empty());  // nothing of the failing record is written
  }
}

// ------------------------------------------------------------ through a unit

class LayoutWriteUnit : public testing::Test {
 protected:
  // Runs before the folder member is destroyed, so units are released while their files still
  // exist, and none stays connected for the next test.
  void TearDown() override { disconnect_all_units(); }
  ScratchFolder folder;
};

TEST_F(LayoutWriteUnit, EachStatementIsOneRecordEndedByCrLf) {
  connect_unit(31, "pnvdo.dat", "unknown");
  static const RecordLayout title("('TITLE=\"do\"')");
  static const RecordLayout point("(F8.2,1X,G10.3)");
  write_with_layout(31, title);
  write_with_layout(31, point, {out(1.5f), out(25.123f)});
  // -0.005 rounds to zero in two decimals and loses its sign; 1000 is too large for three digits
  // without an exponent, so G10.3 switches to 0.100E+04.
  write_with_layout(31, point, {out(-0.005f), out(1000.0f)});
  disconnect_unit(31);
  EXPECT_EQ(read_file("pnvdo.dat"),
            "TITLE=\"do\"\r\n"
            "    1.50   25.1    \r\n"
            "    0.00  0.100E+04\r\n");
}

TEST_F(LayoutWriteUnit, AnItemOfTheWrongKindEndsTheRun) {
  using testing::ExitedWithCode;
  static const RecordLayout layout("(I4)");
  auto write = [] {
    connect_unit(21, "cpl.dat", "unknown");
    write_with_layout(21, layout, {out(1.0f)});
    // Reached only if the write returns; status 0 then fails the expectation of 61.
    std::exit(0);
  };
  EXPECT_EXIT(write(), ExitedWithCode(61),
              begins_with("runlib: severe (61): format/variable-type mismatch, unit 21, file " +
                          folder.full("cpl.dat") + "\n"));
}

TEST_F(LayoutWriteUnit, MoreItemsThanDataDescriptorsEndTheRun) {
  using testing::ExitedWithCode;
  // One descriptor plus a group repeated twice takes three items, so the first statement below
  // just fits and the second has one too many.
  static const RecordLayout layout("(I2,2(1X,I3))");
  auto write = [] {
    connect_unit(21, "cpl.dat", "unknown");
    write_with_layout(21, layout, {out(1), out(2), out(3)});
    write_with_layout(21, layout, {out(1), out(2), out(3), out(4)});
    std::exit(0);
  };
  // Status and first line equal those of a kind mismatch; only the detail line tells the two
  // failures apart.
  EXPECT_EXIT(write(), ExitedWithCode(61),
              begins_with("runlib: severe (61): format/variable-type mismatch, unit 21, file " +
                          folder.full("cpl.dat") + "\nitems beyond the data descriptors in layout (I2,2(1X,I3)), item 4\n"));
  EXPECT_EQ(read_file("cpl.dat"), " 1   2   3\r\n");  // the complete statement before it stays
}

}  // namespace
