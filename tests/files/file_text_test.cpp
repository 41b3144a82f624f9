#include "files/file_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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

}  // namespace
}  // namespace kestrova
