#include "files/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrova {
namespace {

// Every line of `text`, cut one after another.
std::vector<std::string> Lines(std::string_view text, LineEnds ends) {
  std::vector<std::string> lines;
  while (!text.empty()) lines.emplace_back(TakeLine(text, ends));
  return lines;
}

TEST(TakeLineTest, CutsAtEachKindOfLineEndAndKeepsItOnlyWhenAsked) {
  struct Case {
    std::string_view text;
    std::vector<std::string> dropped;
    std::vector<std::string> kept;
  };
  const Case cases[] = {
      {"a\r\nb", {"a", "b"}, {"a\r\n", "b"}},
      {"a\rb\nc", {"a", "b", "c"}, {"a\r", "b\n", "c"}},
      // LF CR is two line ends, so an empty line between them.
      {"a\n\rb", {"a", "", "b"}, {"a\n", "\r", "b"}},
      {"\r\n\r\n", {"", ""}, {"\r\n", "\r\n"}},
      {"a\r", {"a"}, {"a\r"}},
      {"no end", {"no end"}, {"no end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(Lines(c.text, LineEnds::kDropped), c.dropped);
    EXPECT_EQ(Lines(c.text, LineEnds::kKept), c.kept);
  }
}

TEST(TakeLineTest, LeavesWhatFollowsTheLineEnd) {
  std::string_view text = "one\r\ntwo";
  EXPECT_EQ(TakeLine(text, LineEnds::kDropped), "one");
  EXPECT_EQ(text, "two");
  // A line without an end takes the rest: nothing is left.
  EXPECT_EQ(TakeLine(text, LineEnds::kKept), "two");
  EXPECT_TRUE(text.empty());
}

TEST(ForEachLineTest, SkipsTheMarkAndBlankLinesAndGivesEachLinesOffset) {
  std::vector<std::pair<std::string, size_t>> seen;
  ForEachLine(
      "\xEF\xBB\xBF"
      "a\r\n \t\r\nbc\rd",
      [&](std::string_view line, size_t offset) {
        seen.emplace_back(line, offset);
        return true;
      });
  const std::vector<std::pair<std::string, size_t>> expected = {{"a", 3}, {"bc", 10}, {"d", 13}};
  EXPECT_EQ(seen, expected);
  int calls = 0;
  ForEachLine("a\nb\nc", [&](std::string_view, size_t) { return ++calls < 2; });
  EXPECT_EQ(calls, 2);  // stopped when asked
}

}  // namespace
}  // namespace kestrova
