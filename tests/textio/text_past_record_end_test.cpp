// Text fields that lie wholly past the end of a short record: found by fuzzing
// the layout reader, where such a field handed a view without storage to the
// copy of its characters (the sanitizer build reports it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/textio/layout_test_lines.h"

namespace {

TEST(TextPastRecordEnd, ReadsAsBlanks) {
  struct Case {
    const char* layout;
    std::string line;
    std::string first;   // 8 characters
    std::string second;  // 8 characters
  };
  const std::vector<Case> cases = {
      {"(8X,2A8)", "abc", "        ", "        "},          // both fields past the end
      {"(2A8)", "abcdefgh", "abcdefgh", "        "},        // the second field starts at the end
      {"(2A8)", "", "        ", "        "},                // an empty record
      {"(A8,20X,A8)", "abcdefghij", "abcdefgh", "        "}, // a skip past the end first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + " on \"" + c.line + "\"");
    const RecordLayout layout(c.layout);
    LineSource src{{c.line}};
    Text<8> first("xxxxxxxx");
    Text<8> second("yyyyyyyy");
    const InItem list[] = {item(first), item(second)};
    ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
    EXPECT_EQ(first.str(), c.first);
    EXPECT_EQ(second.str(), c.second);
  }
}

TEST(TextPastRecordEnd, LongTextItemIsAllBlanks) {
  const RecordLayout layout("(8X,A72)");
  LineSource src{{"C148"}};
  Text<72> name("a former name");
  const InItem list[] = {item(name)};
  ASSERT_EQ(src.read(layout, list).outcome, StatementOutcome::complete);
  EXPECT_EQ(name.str(), std::string(72, ' '));
}

}  // namespace
