#include "stats/log_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace kestrova {
namespace {

// The lines LogLines hands over when `log` comes in parts of `part_size`
// bytes, asking to stop after `stop_after` lines (0: never).
std::vector<std::string> LinesInParts(std::string_view log, size_t part_size,
                                      size_t stop_after = 0) {
  std::vector<std::string> lines;
  LogLines reader([&](std::string_view line) {
    lines.emplace_back(line);
    return lines.size() != stop_after;
  });
  for (size_t at = 0; at < log.size(); at += part_size) {
    if (!reader.Add(log.substr(at, part_size))) return lines;
  }
  reader.Finish();
  return lines;
}

TEST(LogLinesTest, SkipsTheMarkAndBlankLinesWhereverThePartsAreCut) {
  const struct {
    std::string_view log;
    std::vector<std::string> lines;
  } cases[] = {
      {"\xEF\xBB\xBF"
       "a\r\n \t\r\nbc\rd",
       {"a", "bc", "d"}},
      // Only the first line may begin with a mark.
      {"a\n\xEF\xBB\xBF"
       "b\n",
       {"a",
        "\xEF\xBB\xBF"
        "b"}},
      {"\xEF\xBB\xBF", {}},
      {"\r\n\t\n  \r", {}},
      {"a\n\rb\r\n\r\nc\r", {"a", "b", "c"}},
      {" x \t", {" x \t"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.log)));
    // A part of one byte cuts the mark, and a CR from its LF.
    for (size_t part_size = 1; part_size <= c.log.size() + 1; ++part_size) {
      EXPECT_EQ(LinesInParts(c.log, part_size), c.lines) << "parts of " << part_size;
    }
  }
}

TEST(LogLinesTest, StopsWhenAsked) {
  for (size_t part_size : {1, 3, 100}) {
    EXPECT_EQ(LinesInParts("a\nb\nc", part_size, 2), (std::vector<std::string>{"a", "b"}))
        << "parts of " << part_size;
  }
}

}  // namespace
}  // namespace kestrova
