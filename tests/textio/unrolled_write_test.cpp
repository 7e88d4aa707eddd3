// A write statement whose items the layout's descriptors can all take walks
// the layout unrolled once, groups and repeat counts expanded. The same layout
// with its unrolled pass dropped goes through the general walk of the steps;
// both must build the same records and end the same way.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/textio/layout_test_lines.h"
#include "textio/layout_program.h"

namespace {

struct Written {
  StatementResult result;
  std::vector<std::string> lines;
};

Written write_with(const RecordLayout::Parsed& layout, const std::vector<OutItem>& list) {
  LineSink sink;
  Written w;
  w.result = write_statement(layout, list, RecordSink{LineSink::put, &sink});
  w.lines = sink.lines;
  return w;
}

TEST(UnrolledWrite, AgreesWithTheGeneralWalk) {
  struct Case {
    const char* layout;
    std::vector<OutItem> list;
    bool unrolled;  // whether the layout keeps an unrolled pass at all
  };
  const std::vector<Case> cases = {
      {"(F8.1,F8.2,1X,G10.3,2(1X,G10.3))", {out(750.0f), out(101.25f), out(12.5f), out(-99.0f), out(8.2f)}, true},
      {"(F8.1,F8.2,1X,G10.3,2(1X,G10.3))", {out(750.0f), out(101.25f)}, true},  // ends at the third field
      {"(F8.1,F8.2,1X,G10.3,2(1X,G10.3))", {}, true},
      {"('ZONE T=\"constituents AT TIME ',F7.3,'\", I=',I3,', J=',I3,', F=POINT')", {out(1.5f), out(48), out(98)},
       true},
      {"('ZONE T=\"constituents AT TIME ',F7.3,'\", I=',I3,', J=',I3,', F=POINT')", {out(1.5f)}, true},
      {"(2F8.2)", {out(1.0f), out(2.0f)}, true},
      {"(2(I2,2(1X,I3)),'|')", {out(1), out(2), out(3), out(4), out(5), out(6)}, true},
      {"(2(I2,2(1X,I3)),'|')", {out(1), out(2), out(3), out(4)}, true},
      {"(I2,2(/,'x',I2))", {out(1), out(2), out(3)}, true},
      {"(I2,2/,I2)", {out(1), out(2)}, true},
      {"(I2,:,'tail',I2)", {out(1)}, true},
      {"(I2,:,'tail',I2)", {out(1), out(2)}, true},
      {"('a',I2,'b',I2,'c')", {out(1)}, true},
      {"(I2,5X)", {out(1)}, true},
      {"('$!QUIT')", {}, true},
      {"(I2,F8.2)", {out(1), out(2)}, true},  // an item of the wrong kind
      {"(I2,2(1X,I2))", {out(1), out(2), out(3), out(4)}, true},  // items beyond the layout: the walk
      {"(300(I2))", {out(1), out(2), out(3)}, false},            // too long to unroll
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    const RecordLayout layout(c.layout);
    EXPECT_EQ(!layout.parsed().single_pass.empty(), c.unrolled);
    RecordLayout::Parsed walked = layout.parsed();
    walked.single_pass.clear();
    walked.single_pass_fields = 0;
    const Written a = write_with(layout.parsed(), c.list);
    const Written b = write_with(walked, c.list);
    EXPECT_EQ(a.result.outcome, b.result.outcome);
    EXPECT_EQ(a.result.record, b.result.record);
    EXPECT_EQ(a.result.column, b.result.column);
    EXPECT_EQ(a.result.item_element, b.result.item_element);
    EXPECT_EQ(a.lines, b.lines);
  }
}

// A field whose value repeats takes the text edited the time before; records
// written one after another, with values that repeat, change, and differ only
// in the sign of zero, must still each be what the walk builds.
TEST(UnrolledWrite, RepeatedValuesInConsecutiveRecordsEditAlike) {
  const RecordLayout layout("(F8.1,F8.2,1X,G10.3,2(1X,G10.3),I4)");
  RecordLayout::Parsed walked = layout.parsed();
  walked.single_pass.clear();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<std::vector<OutItem>> records = {
      {out(500.0f), out(101.25f), out(12.5f), out(-99.0f), out(8.2f), out(7)},
      {out(500.0f), out(101.25f), out(12.5f), out(-99.0f), out(8.2f), out(7)},
      {out(500.0f), out(100.25f), out(12.5f), out(-99.0f), out(-99.0f), out(-7)},
      {out(0.0f), out(-0.0f), out(0.0f), out(-0.0f), out(nan), out(0)},
      {out(-0.0f), out(0.0f), out(-0.0f), out(0.0f), out(nan), out(0)},
      {out(1500.0f), out(100.25f), out(999.6f), out(0.05f), out(8.2f), out(12345)},
      {out(1500.0f), out(100.25f), out(999.6f), out(0.05f)},  // a shorter record after a longer one
      {out(1500.0f), out(100.25f), out(999.6f), out(0.05f), out(8.2f), out(12345)},
  };
  for (std::size_t n = 0; n < records.size(); ++n) {
    SCOPED_TRACE(n);
    const Written a = write_with(layout.parsed(), records[n]);
    const Written b = write_with(walked, records[n]);
    EXPECT_EQ(a.lines, b.lines);
  }
}

}  // namespace
