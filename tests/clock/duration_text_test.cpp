#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "clock/Time_Functions.h"
#include "core/values.h"

namespace kestrova {
namespace {

struct SplitCase {
  double seconds;
  DurationParts parts;
  const char* text;
};

// The nudges differ per part, so just below a whole minute, hour or day the
// parts can disagree with one another; the log's records depend on this.
const SplitCase kSplitCases[] = {
    {0, {0, 0, 0, 0}, "00:00:00:00"},
    {-5, {0, 0, 0, 0}, "00:00:00:00"},
    {std::nan(""), {0, 0, 0, 0}, "00:00:00:00"},
    {0.4, {0, 0, 0, 0}, "00:00:00:00"},
    {59, {0, 0, 0, 59}, "00:00:00:59"},
    {86399, {0, 23, 59, 59}, "00:23:59:59"},
    {86400, {1, 0, 0, 0}, "01:00:00:00"},
    {90061, {1, 1, 1, 1}, "01:01:01:01"},
    {8639999, {99, 23, 59, 59}, "99:23:59:59"},
    {8640000, {100, 0, 0, 0}, "100:00:00:00"},
    {8640000 + 90061, {101, 1, 1, 1}, "101:01:01:01"},
    {90.5, {0, 0, 1, 30}, "00:00:01:30"},
    {59.9999995, {0, 0, 1, 0}, "00:00:01:00"},
    {59.99999, {0, 0, 1, 59}, "00:00:01:59"},
    {3599.99999, {0, 1, 0, 59}, "00:01:00:59"},
    {86399.9995, {1, 23, 59, 59}, "01:23:59:59"},
    {2147483647, {24855, 3, 14, 7}, "24855:03:14:07"},
    {2147483647.4, {24855, 3, 14, 7}, "24855:03:14:07"},
};

TEST(SplitSecondsTest, PartsAndText) {
  for (const auto& c : kSplitCases) {
    const DurationParts parts = SplitSeconds(c.seconds);
    EXPECT_EQ(parts, c.parts) << "seconds " << c.seconds << " gave " << parts.days << ","
                              << parts.hours << "," << parts.minutes << "," << parts.seconds;
    EXPECT_EQ(DurationText(c.seconds), c.text) << "seconds " << c.seconds;
  }
}

TEST(SplitSecondsTest, TwoToTheThirtyFirstOverflows) {
  for (double seconds :
       {2147483648.0, 2147483647.9999998, 1e10, 1e300, std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(SplitSeconds(seconds), OverflowError) << "seconds " << seconds;
    EXPECT_THROW(DurationText(seconds), OverflowError) << "seconds " << seconds;
  }
}

TEST(DurationSecondsTest, ReadsTheFields) {
  const struct {
    const char* text;
    int32_t seconds;
  } cases[] = {
      {"00:00:00:00", 0},
      {"01:01:01:01", 90061},
      {"99:23:59:59", 8639999},
      {" 1: 2: 3: 4", 93784},  // blanks around a field are allowed
      {"01x01x01x01", 90061},  // what lies between the fields is not looked at
      {"01:01:01:01 trailing", 90061},
      {"01:01:01:1", 90061},      // a short last field
      {"00:99:99:99", 362439},    // fields are not range-checked
      {"100:00:00:00", 8640000},  // three-digit days split at the colons
      {"101:01:01:01", 8730061},
      {"24855:03:14:07", 2147483647},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DurationSeconds(c.text), c.seconds) << "text \"" << c.text << "\"";
  }
}

TEST(DurationSecondsTest, DamagedTextIsAConversionError) {
  const char* cases[] = {
      "",
      "01:01:01",    // the last slice is empty
      "1:01:01:01",  // a digit followed by a colon is not a number
      "01:01:01:0a",
      "ab:cd:ef:gh",
      "100:00:00",  // a long days field needs all four fields
      "100:00:00:00:00",
      "100:0a:00:00",
      "100::00:00",
      "1 00:00:00:00",
      "1x0:00:00:00",  // not a long days field, so sliced: "1x"
  };
  for (const char* text : cases) {
    EXPECT_THROW(DurationSeconds(text), ConversionError) << "text \"" << text << "\"";
  }
}

TEST(DurationSecondsTest, SumBeyond32BitsOverflows) {
  EXPECT_THROW(DurationSeconds("24856:00:00:00"), OverflowError);
  EXPECT_THROW(DurationSeconds("24855:03:14:08"), OverflowError);
  EXPECT_THROW(DurationSeconds("99999999999:00:00:00"), OverflowError);
}

// Every whole uptime the log can hold reads back, 100 days and more included.
TEST(DurationTextTest, RoundTrips) {
  for (int32_t seconds : {0, 1, 59, 86399, 90061, 8639999, 8640000, 8640000 + 90061, 31536000,
                          864000000, 2147483647 - 86400, 2147483647}) {
    const std::string text = DurationText(seconds);
    EXPECT_EQ(DurationSeconds(text), seconds) << "seconds " << seconds << " text " << text;
  }
}

}  // namespace
}  // namespace kestrova
