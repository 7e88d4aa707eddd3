/*
 * Exercises the table that ties unit numbers to files, by reading and writing real files in a
 * scratch folder and comparing their exact bytes. Tests connect a unit, pass records through it
 * and disconnect it, since the file's position and contents depend on that order. The table
 * outlives a single call and is shared by the whole process, so the fixture empties it after each
 * test. Calls that end the run are made in a death test's child process: the parent checks its
 * exit status and error output, then reads the files it left behind.
 */
#include "textio/unit_table.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/textio/scratch_folder.h"
#include "textio/failure.h"

namespace {

using testing::ExitedWithCode;

// Tests name files relatively, both to the unit table and to the standard library, and expect them
// at folder.full(name). They therefore rely on the scratch folder being the current directory
// while the fixture lives.
class UnitTable : public testing::Test {
 protected:
  // Runs before the fixture's members are destroyed, so units let go of their files while the
  // folder still exists, and no connection leaks into the next test.
  void TearDown() override { disconnect_all_units(); }

  // Reads from the unit's current position up to the first false return, which it consumes.
  // Records are copied into strings, so the result does not depend on how long a view's characters
  // stay valid.
  std::vector<std::string> all_records(int unit) {
    std::vector<std::string> records;
    std::string_view r;
    while (read_record(unit, r)) records.emplace_back(r);
    return records;
  }

  ScratchFolder folder;
};

// In a death test's child: act as an ordinary user, so that file modes bind
// even when the tests run as root.
void act_as_ordinary_user() {
  // The group must change first: once the user is no longer root, the process may not change its
  // group. Status 99 matches none of the expected statuses, so a failed switch fails the test
  // instead of running it as root.
  if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _Exit(99);
}

// ---------------------------------------------------------------- records

struct RecordCase {
  // Serves as both the trace label and the name of the file written, so it must be distinct and
  // hold no slash.
  const char* what;
  // Built from a plain literal, which ends at its first NUL; a case with NUL bytes would need an
  // explicit length.
  std::string bytes;
  std::vector<std::string> records;
};

// A CR is dropped only directly before an LF. In "a\rb\nc\r" the first CR is followed by b and the
// last by the end of the file, so both stay in their records. A Ctrl-Z counts as the end only when
// it is the whole line.
TEST_F(UnitTable, CutsRecordsAtLineEnds) {
  const RecordCase cases[] = {
      {"LF ends", "ab\ncd\n", {"ab", "cd"}},
      {"CR LF ends read as LF", "ab\r\ncd\r\n", {"ab", "cd"}},
      {"last line without LF", "ab\ncd", {"ab", "cd"}},
      {"empty file", "", {}},
      {"empty lines", "\n\r\n\n", {"", "", ""}},
      {"CR not before LF is data", "a\rb\nc\r", {"a\rb", "c\r"}},
      {"Ctrl-Z line ends the file", "ab\n\x1a\ncd\n", {"ab"}},
      {"Ctrl-Z line with CR LF", "ab\r\n\x1a\r\ncd\r\n", {"ab"}},
      {"Ctrl-Z as last line without LF", "ab\n\x1a", {"ab"}},
      {"Ctrl-Z inside a line is data", "a\x1a\n\x1a\x1a\n", {"a\x1a", "\x1a\x1a"}},
  };
  // Cases take units 10 to 19 in turn, and the earlier units stay connected until TearDown.
  int unit = 10;
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(c.what, c.bytes);
    connect_unit(unit, c.what, "OLD");
    EXPECT_EQ(all_records(unit), c.records);
    // all_records has already met the end once; this further read checks that the end is reported
    // again.
    std::string_view r;
    EXPECT_FALSE(read_record(unit, r)) << "the end of the file stays the end";
    ++unit;
  }
}

TEST_F(UnitTable, ReadsLinesAcrossAndBeyondTheReadBuffer) {
  // Lines of many lengths, one of them several times the size of a read chunk.
  std::vector<std::string> lines;
  std::string bytes;
  for (int i = 0; i < 40000; ++i) {
    std::string line(std::size_t(i % 97), char('a' + i % 26));
    line += std::to_string(i);
    // Replaced before it is appended, so the file and the expected list get the same 5242883
    // characters.
    if (i == 20000) line = std::string(5 * 1024 * 1024 + 3, 'x');
    bytes += line;
    // Mixing the two line ends over shifting lengths lets a chunk boundary fall at many places,
    // including between a CR and its LF.
    bytes += i % 3 == 0 ? "\r\n" : "\n";
    lines.push_back(line);
  }
  write_file("big.dat", bytes);
  connect_unit(46, "big.dat", "old");
  EXPECT_EQ(all_records(46), lines);
}

// ---------------------------------------------------------------- connecting

TEST_F(UnitTable, StatusWordsInEitherCaseWithTrailingBlanks) {
  write_file("in.dat", "first\n");
  const char* statuses[] = {"old", "OLD", "Old  ", "unknown", "UNKNOWN", "unknown   "};
  for (const char* status : statuses) {
    SCOPED_TRACE(status);
    connect_unit(10, "in.dat", status);
    std::string_view r;
    ASSERT_TRUE(read_record(10, r));
    EXPECT_EQ(r, "first");
    // Needed for the next round: connecting the same file again without this would keep the
    // position after "first", and the read would find the end of the file.
    disconnect_unit(10);
  }
}

// Trailing NULs are trimmed along with blanks. That case gives its length, 14, because a string
// built from the bare literal would stop after the 10 characters of the name.
TEST_F(UnitTable, NamesLoseLeadingAndTrailingBlanksAndResolveToFullPaths) {
  write_file("vn_con.npt", "x\n");
  const std::string bare = folder.full("vn_con.npt");
  // The leading "./" takes the whole name past 256 characters while the part kept after it, 250 +
  // 4 = 254, stays within the 255 that Linux file systems commonly allow for one name.
  const std::string long_name = "./" + std::string(250, 'a') + "bcdefgh";  // 259 characters
  struct {
    std::string name;
    std::string full;
  } cases[] = {
      {"vn_con.npt", bare},
      {"   vn_con.npt", bare},
      {"vn_con.npt" + std::string(62, ' '), bare},
      {std::string("vn_con.npt\0\0 \0", 14), bare},
      {bare + "   ", bare},
      {long_name, folder.full("./" + std::string(250, 'a') + "bcde")},  // cut at 256 characters
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(resolve_file_name(c.name), c.full);
    // The status must be "unknown" here, because the file with the cut name does not exist until
    // this call creates it.
    connect_unit(10, c.name, "unknown");
    EXPECT_TRUE(unit_connected(10));
    EXPECT_EQ(unit_file_name(10), c.full);
    disconnect_unit(10);
  }
  EXPECT_TRUE(std::filesystem::exists(std::string(250, 'a') + "bcde"));
}

// Connecting alone must not empty a file: the cut happens at the first write, and neither unit
// writes here.
TEST_F(UnitTable, UnknownCreatesAMissingFileAndKeepsAnUnwrittenOne) {
  write_file("vn.err", "earlier run\r\n");
  connect_unit(33, "vn.err", "UNKNOWN");
  connect_unit(32, "vn.wrn", "UNKNOWN");
  disconnect_all_units();
  EXPECT_EQ(read_file("vn.err"), "earlier run\r\n");
  EXPECT_TRUE(std::filesystem::exists("vn.wrn"));
  EXPECT_EQ(read_file("vn.wrn"), "");
}

// An empty record still takes a line end, so it appears as a bare CR LF between the other two.
TEST_F(UnitTable, FirstWriteCutsALongerFileAfterItself) {
  write_file("cpl.dat", "old record 1\r\nold record 2\r\nold record 3\r\n");
  connect_unit(21, "cpl.dat", "unknown");
  write_record(21, "new");
  // Read while the unit is still connected, so a record held back in a buffer would fail here.
  EXPECT_EQ(read_file("cpl.dat"), "new\r\n") << "each record is in the file as soon as it is written";
  write_record(21, "");
  write_record(21, "last");
  disconnect_unit(21);
  EXPECT_EQ(read_file("cpl.dat"), "new\r\n\r\nlast\r\n");
}

TEST_F(UnitTable, SameFileAgainKeepsItsPosition) {
  write_file("pnvdo.dat", "");
  // A hard link gives one file two names, so comparing resolved names is not enough to recognise
  // it.
  ASSERT_EQ(::link("pnvdo.dat", "other name"), 0);
  connect_unit(31, "pnvdo.dat", "unknown");
  write_record(31, "one");
  // Starting afresh here would make "two" the first write after connecting, and it would cut "one"
  // away.
  connect_unit(31, "  pnvdo.dat  ", "unknown");
  write_record(31, "two");
  connect_unit(31, folder.full("other name"), "UNKNOWN");  // another name, same file
  write_record(31, "three");
  disconnect_all_units();
  EXPECT_EQ(read_file("pnvdo.dat"), "one\r\ntwo\r\nthree\r\n");

  write_file("in.dat", "a\nb\nc\n");
  connect_unit(11, "in.dat", "old");
  std::string_view r;
  ASSERT_TRUE(read_record(11, r));
  // The same rule for reading: a restart would return "a" again instead of "b".
  connect_unit(11, "in.dat", "OLD");
  ASSERT_TRUE(read_record(11, r));
  EXPECT_EQ(r, "b");
}

// Connecting a unit that is in use needs no disconnect first; the former file keeps what was
// written to it.
TEST_F(UnitTable, AnotherFileTakesTheUnit) {
  write_file("cpl.dat", "");
  connect_unit(21, "cpl.dat", "unknown");
  write_record(21, "zone");
  connect_unit(21, "domcomp.mcr", "unknown");
  EXPECT_EQ(unit_file_name(21), folder.full("domcomp.mcr"));
  write_record(21, "macro");
  disconnect_all_units();
  EXPECT_EQ(read_file("cpl.dat"), "zone\r\n");
  EXPECT_EQ(read_file("domcomp.mcr"), "macro\r\n");
}

TEST_F(UnitTable, AFileReplacedUnderTheSameNameIsAnotherFile) {
  write_file("pnvtemp.dat", "");
  connect_unit(32, "pnvtemp.dat", "unknown");
  write_record(32, "to the first file");
  // The open file moves along with the rename and its old name becomes free, so the next connect
  // creates a new file. A table that compared names alone would send the second record to
  // moved.dat.
  std::filesystem::rename("pnvtemp.dat", "moved.dat");
  connect_unit(32, "pnvtemp.dat", "unknown");
  write_record(32, "to the new file");
  disconnect_all_units();
  EXPECT_EQ(read_file("moved.dat"), "to the first file\r\n");
  EXPECT_EQ(read_file("pnvtemp.dat"), "to the new file\r\n");
}

TEST_F(UnitTable, UnitsAreIndependentAtAnyNumber) {
  const int units[] = {0, 7, 99, 100, 145, 4096, 1234567};
  for (int u : units) connect_unit(u, "u" + std::to_string(u), "unknown");
  for (int u : units) write_record(u, "unit " + std::to_string(u));
  // Units 99 and 100 are neighbours: dropping one must leave the other connected and writable.
  disconnect_unit(99);
  EXPECT_FALSE(unit_connected(99));
  EXPECT_TRUE(unit_connected(100));
  write_record(100, "still there");
  disconnect_all_units();
  for (int u : units) {
    const std::string expected =
        "unit " + std::to_string(u) + "\r\n" + (u == 100 ? "still there\r\n" : "");
    EXPECT_EQ(read_file("u" + std::to_string(u)), expected);
  }
}

TEST_F(UnitTable, DisconnectingAnUnconnectedUnitDoesNothing) {
  connect_unit(5, "kept", "unknown");
  disconnect_unit(6);
  disconnect_unit(6);
  EXPECT_TRUE(unit_connected(5));
  EXPECT_EQ(unit_file_name(6), "");
}

// The write starts where the last returned record ends, however far the reader has read ahead.
// After "r1\n" that is byte 3, and the rest is cut, so r2 and r3 disappear.
TEST_F(UnitTable, WritingAfterReadingGoesOnAfterTheRecordsRead) {
  write_file("both.dat", "r1\nr2\nr3\n");
  connect_unit(12, "both.dat", "old");
  std::string_view r;
  ASSERT_TRUE(read_record(12, r));
  write_record(12, "w");
  disconnect_unit(12);
  EXPECT_EQ(read_file("both.dat"), "r1\nw\r\n");
}

// ---------------------------------------------------------------- failures

struct ConnectFailure {
  const char* what;
  std::string name;
  const char* status;
  // Appears in the report line and is also the exit status of the process.
  int number;
  const char* message;  // the report line up to the file name
};

TEST_F(UnitTable, ConnectFailuresNameTheUnitAndTheFullPath) {
  std::filesystem::create_directory("folder");
  const ConnectFailure cases[] = {
      {"old file missing", "vn_con.npt", "OLD", 29, "file not found"},
      {"folder missing, old", "nowhere/graph.npt", "old", 29, "file not found"},
      {"folder missing, unknown", "nowhere/cpl.dat", "unknown", 29, "file not found"},
      {"a folder, old", "folder", "old", 30, "open failure"},
      {"a folder, unknown", "folder  ", "UNKNOWN", 30, "open failure"},
      {"blank name", "      ", "unknown", 43, "file name specification error"},
      {"NUL inside the name", std::string("a\0b", 3), "unknown", 43, "file name specification error"},
      {"status word of no meaning", "x.dat", "new", 30, "open failure"},
  };
  for (const ConnectFailure& c : cases) {
    SCOPED_TRACE(c.what);
    // The name is shown resolved, so the blanks after "folder" do not appear in the report.
    const std::string line = "runlib: severe (" + std::to_string(c.number) + "): " + c.message +
                             ", unit 10, file " + resolve_file_name(c.name) + "\n";
    // The failing call runs in a child, so unit 10 stays unconnected in the parent and can serve
    // all cases.
    EXPECT_EXIT(connect_unit(10, c.name, c.status), ExitedWithCode(c.number), begins_with(line));
  }
}

TEST_F(UnitTable, RefusedAccessReportsPermission) {
  // Lets the ordinary user pass through the scratch folder; otherwise a refusal could come from
  // the folder instead of the file under test.
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  write_file("locked.dat", "x\n");
  ASSERT_EQ(::chmod("locked.dat", 0), 0);
  std::filesystem::create_directory("closed");
  // Without write permission on the folder, no file can be created in it, which is what "unknown"
  // attempts below.
  ASSERT_EQ(::chmod("closed", 0555), 0);
  const std::string locked = "runlib: severe (9): permission to access file denied, unit 25, file " +
                             folder.full("locked.dat") + "\n";
  // The comma expression puts both calls in the child, so the parent keeps its own user and can
  // still clean up.
  EXPECT_EXIT((act_as_ordinary_user(), connect_unit(25, "locked.dat", "old")), ExitedWithCode(9),
              begins_with(locked));
  const std::string uncreatable = "runlib: severe (9): permission to access file denied, unit 35, file " +
                                  folder.full("closed/tempcont.mcr") + "\n";
  EXPECT_EXIT((act_as_ordinary_user(), connect_unit(35, "closed/tempcont.mcr", "unknown")),
              ExitedWithCode(9), begins_with(uncreatable));
}

TEST_F(UnitTable, AReadOnlyFileIsReadAndRefusesWrites) {
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  write_file("pnv95.dat", "1 2 3\n");
  ASSERT_EQ(::chmod("pnv95.dat", 0444), 0);
  // Connecting and reading must succeed on a read-only file, and the refusal comes with the first
  // write. Status 98 tells a failed read apart from the expected 47.
  auto read_then_write = [] {
    act_as_ordinary_user();
    connect_unit(25, "pnv95.dat", "old");
    std::string_view r;
    if (!read_record(25, r) || r != "1 2 3") _Exit(98);
    write_record(25, "no");
  };
  EXPECT_EXIT(read_then_write(), ExitedWithCode(47),
              begins_with("runlib: severe (47): write to READONLY file, unit 25, file " +
                         folder.full("pnv95.dat") + "\n"));
  EXPECT_EQ(read_file("pnv95.dat"), "1 2 3\n");
}

// Connecting succeeds in both cases, so the failure arises in the record call itself. The names
// are absolute and appear in the report unchanged.
TEST_F(UnitTable, PlatformReadAndWriteFailures) {
  // /dev/full refuses every write for lack of space; memory at address 0 cannot be read.
  auto write_to_full_disk = [] {
    connect_unit(21, "/dev/full", "old");
    write_record(21, "zone");
  };
  EXPECT_EXIT(write_to_full_disk(), ExitedWithCode(38),
              begins_with("runlib: severe (38): error during write, unit 21, file /dev/full\n"));
  auto read_unreadable = [] {
    connect_unit(46, "/proc/self/mem", "old");
    std::string_view r;
    read_record(46, r);
  };
  EXPECT_EXIT(read_unreadable(), ExitedWithCode(39),
              begins_with("runlib: severe (39): error during read, unit 46, file /proc/self/mem\n"));
}

struct CutRecordCase {
  const char* what;
  std::string former;     // the file's contents before it is connected
  // Counted in bytes from the start of the file, with the records already there included.
  rlim_t size_limit;      // the file may grow to this size
  bool with_room;         // the record is written where it stands
  std::string kept;       // what the file holds after the failure
};

// "first" and "second" take 7 + 8 = 15 bytes with their line ends, and the third needs 12 + 2
// more, 29 in all. Limit 20 thus admits 5 bytes of it, 16 one, 15 none, and 28 everything but the
// final LF. Whatever was admitted must be cut off again, back to byte 15.
TEST_F(UnitTable, ARecordThatCannotBeWrittenWholeLeavesNothingOfItself) {
  // Records "first" and "second" fit; "third record" meets the limit. A file-size
  // limit makes the platform take part of a record and refuse the rest, as a
  // full disk does.
  const CutRecordCase cases[] = {
      {"limit inside the record", "", 20, false, "first\r\nsecond\r\n"},
      {"limit one byte into the record", "", 16, false, "first\r\nsecond\r\n"},
      {"limit at the record's start", "", 15, false, "first\r\nsecond\r\n"},
      {"limit at its last byte, written in place", "", 28, true, "first\r\nsecond\r\n"},
      {"former contents longer than the records", std::string(40, 'x') + "\r\n", 20, false,
       "first\r\nsecond\r\n"},
  };
  for (const CutRecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("cpl.dat", c.former);
    auto write_past_the_limit = [&c] {
      connect_unit(21, "cpl.dat", "unknown");
      write_record(21, "first");
      write_record(21, "second");
      const rlimit limit{c.size_limit, c.size_limit};
      // Set in the child after the first two records, so it neither hinders them nor binds the
      // parent.
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _Exit(97);
      // By default this signal kills the process at the limit; ignored, it leaves the write to
      // fail with an error that the unit table can report.
      std::signal(SIGXFSZ, SIG_IGN);
      // The record is the first 12 characters. The two dots are writable space behind it, as much
      // as a CR LF takes, and the array is not const because the record is written in place.
      char record[] = "third record..";
      if (c.with_room)
        write_record_with_room(21, record, 12);
      else
        write_record(21, "third record");
    };
    // The limit binds the report's own output as well: only the status is checked.
    EXPECT_EXIT(write_past_the_limit(), ExitedWithCode(38), "");
    EXPECT_EQ(read_file("cpl.dat"), c.kept);
  }
  // The first record after connecting, when the platform takes part of it:
  // the file is cut back to where it began, former contents included.
  write_file("cpl.dat", std::string(40, 'x') + "\r\n");
  auto first_record_torn = [] {
    connect_unit(21, "cpl.dat", "unknown");
    // Five bytes are just the text of "first" without its line end, so even a record whose
    // characters all fit must be removed.
    const rlimit limit{5, 5};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) _Exit(97);
    std::signal(SIGXFSZ, SIG_IGN);
    write_record(21, "first");
  };
  // The empty pattern matches any output, as the limit may have cut the report short.
  EXPECT_EXIT(first_record_torn(), ExitedWithCode(38), "");
  EXPECT_EQ(read_file("cpl.dat"), "");
}

// The statuses are those of a failed read and a failed write. The line break ahead of the detail
// shows that it stands on a line of its own after the report line.
TEST_F(UnitTable, RecordsOnAnUnconnectedUnitEndTheRun) {
  std::string_view r;
  EXPECT_EXIT(read_record(77, r), ExitedWithCode(39), testing::ContainsRegex("\nunit 77 is not connected\n"));
  EXPECT_EXIT(write_record(77, "x"), ExitedWithCode(38), testing::ContainsRegex("\nunit 77 is not connected\n"));
}

// ---------------------------------------------------------------- run end

TEST_F(UnitTable, NormalEndClosesEverythingAndSaysNothing) {
  // Nothing is disconnected by hand, so stop_run has to leave the files complete. The expected
  // empty string is compared with the child's error output.
  auto run = [] {
    connect_unit(31, "pnvdo.dat", "unknown");
    write_record(31, "TITLE");
    connect_unit(33, "vn.err", "UNKNOWN");
    stop_run();
  };
  EXPECT_EXIT(run(), ExitedWithCode(0), testing::Eq(std::string()));
  EXPECT_EQ(read_file("pnvdo.dat"), "TITLE\r\n");
  EXPECT_TRUE(std::filesystem::exists("vn.err"));
}

struct FailureReportCase {
  int number;
  // With no_unit the report line ends after the message, without the unit and file part.
  int unit;
  std::string detail;
  std::string message;
};

// An exit status keeps only its low 8 bits, so the numbers used here must stay below 256; 179 is
// the largest.
TEST_F(UnitTable, FailureReportLineTracebackAndExitStatus) {
  const std::string control = folder.full("vn_con.npt");
  const FailureReportCase cases[] = {
      {24, 10, "", "end-of-file during read, unit 10, file " + control},
      {64, 10, "card C24: value 1.2.3", "input conversion error, unit 10, file " + control},
      {70, 10, "card C24: structure count 5 for branch 2 exceeds 3 rows",
       "value out of range, unit 10, file " + control},
      {41, no_unit, "", "insufficient virtual memory"},
      {179, no_unit, "", "Cannot allocate array - overflow on array size calculation."},
  };
  for (const FailureReportCase& c : cases) {
    SCOPED_TRACE(c.number);
    auto fail = [&c] {
      // Connected so that the report can find the file name belonging to unit 10.
      connect_unit(10, "vn_con.npt", "unknown");
      connect_unit(21, "cpl.dat", "unknown");
      write_record(21, "complete record");
      report_failure(c.number, c.unit, c.detail);
    };
    // The report line, the detail when there is one, then the heading and at
    // least one traceback line.
    const std::string report = regex_quoted("runlib: severe (" + std::to_string(c.number) + "): " +
                                            c.message + "\n") +
                               (c.detail.empty() ? std::string() : regex_quoted(c.detail + "\n")) +
                               "Image +PC +Routine +Line +Source\n.+";
    EXPECT_EXIT(fail(), ExitedWithCode(c.number), testing::MatchesRegex(report));
    // The same contents are expected in each round, because the first write after connecting
    // replaces what the round before left.
    EXPECT_EQ(read_file("cpl.dat"), "complete record\r\n") << "records before a failure stay";
  }
}

// Fails from 40 nested calls, so that more frames are active than the
// traceback shows. The call goes through a pointer the compiler cannot see
// through, and something follows it, so that every call keeps its frame.
int fail_from_depth(int calls_left);
// The pointer and the function refer to each other, hence the declaration ahead of both. Being
// volatile, it is read anew at each call, so the target cannot be assumed and inlined.
int (*volatile next_call)(int) = fail_from_depth;
[[gnu::noinline]] int fail_from_depth(int calls_left) {
  // Starting from 40, calls with 40 down to 0 are active here, 41 frames, well above the 20 that
  // are shown.
  if (calls_left <= 0) report_failure(70, no_unit, "deep");
  return next_call(calls_left - 1) + 1;
}

// The pattern must match the whole output, so {20} demands exactly twenty traceback lines and a
// twenty-first would fail.
TEST_F(UnitTable, TracebackShowsTwentyFramesAtMost) {
  EXPECT_EXIT(fail_from_depth(40), ExitedWithCode(70),
              testing::MatchesRegex("runlib: severe \\(70\\): [^\n]*\ndeep\n"
                                    "Image +PC +Routine +Line +Source\n([^\n]+\n){20}"));
}

// No unit is connected here: the file name comes from the caller and is printed as given.
TEST_F(UnitTable, FailureForAFileNoLongerConnected) {
  EXPECT_EXIT(report_failure_for_file(70, 10, "/data/vn_con.npt", "card C13: branch 0"), ExitedWithCode(70),
              begins_with("runlib: severe (70): value out of range, unit 10, file /data/vn_con.npt\n"));
}

}  // namespace
