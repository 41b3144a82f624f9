#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/date_time.h"
#include "core/values.h"

namespace kestrova {
namespace {

TEST(DateTimeLiteralTest, WritesDateAndTimeOrTheDateAloneAtMidnight) {
  const struct {
    CivilTime time;
    const char* expected;
  } cases[] = {
      {{1999, 8, 23, 4, 32, 37}, "#1999-08-23 04:32:37#"},
      {{1999, 8, 24, 0, 0, 0}, "#1999-08-24#"},
      {{1999, 8, 24, 0, 0, 1}, "#1999-08-24 00:00:01#"},
      {{2024, 2, 29, 23, 59, 59}, "#2024-02-29 23:59:59#"},
      {{1899, 12, 30, 0, 0, 0}, "#1899-12-30#"},  // the zero date-time
      {{100, 1, 1, 12, 0, 0}, "#0100-01-01 12:00:00#"},
      {{9999, 12, 31, 23, 59, 59}, "#9999-12-31 23:59:59#"},
  };
  for (const auto& c : cases) {
    const DateTime value = ToDateTime(c.time);
    EXPECT_EQ(DateTimeLiteral(value), c.expected);
    // What is written reads back to the same moment.
    std::string_view literal = c.expected;
    EXPECT_EQ(ParseDateTimeLiteral(literal.substr(1, literal.size() - 2)), value) << literal;
  }
}

TEST(DateTimeLiteralTest, RoundsToTheNearestSecond) {
  const DateTime just_before_midnight = ToDateTime({1999, 8, 24, 0, 0, 0}) - 0.4 / 86400;
  EXPECT_EQ(DateTimeLiteral(just_before_midnight), "#1999-08-24#");
  const DateTime mid_second = ToDateTime({1999, 8, 23, 4, 32, 37}) + 0.3 / 86400;
  EXPECT_EQ(DateTimeLiteral(mid_second), "#1999-08-23 04:32:37#");
}

TEST(DateTimeLiteralTest, RefusesWhatFourDigitsCannotHold) {
  const double kInf = std::numeric_limits<double>::infinity();
  const DateTime cases[] = {
      ToDateTime({10000, 1, 1, 0, 0, 0}),
      ToDateTime({99, 12, 31, 23, 59, 59}),
      ToDateTime({9999, 12, 31, 23, 59, 59}) + 0.6 / 86400,  // rounds into year 10000
      1e300,
      -1e300,
      kInf,
      std::nan(""),
  };
  for (DateTime value : cases) {
    EXPECT_THROW(DateTimeLiteral(value), OverflowError) << value;
  }
}

TEST(ParseDateTimeLiteralTest, RejectsEverythingButTheTwoForms) {
  const char* cases[] = {
      "",
      "1999-8-23",
      "1999-08-23 4:32:37",
      "1999-08-23T04:32:37",
      "1999-08-23  04:32:37",
      " 1999-08-23",
      "1999-08-23 ",
      "1999-08-23 04:32",
      "1999/08/23",
      "+999-08-23",
      "-999-08-23",
      "19a9-08-23",
      "1999-02-29",  // not a leap year
      "1900-02-29",  // nor is a century year not divisible by 400
      "2000-02-30",
      "1999-04-31",
      "1999-13-01",
      "1999-00-10",
      "1999-08-00",
      "0099-12-31",
      "0000-01-01",
      "1999-08-23 24:00:00",
      "1999-08-23 23:60:00",
      "1999-08-23 23:59:60",
      "04:32:37",
      "1999-08-23 04:32:37#",
      "\xef\xbc\x91\x39\x39\x39-08-23",  // a full-width digit is not a digit
  };
  for (const char* text : cases) {
    EXPECT_THROW(ParseDateTimeLiteral(text), ConversionError) << '"' << text << '"';
  }
  EXPECT_EQ(ParseDateTimeLiteral("2000-02-29"), ToDateTime({2000, 2, 29, 0, 0, 0}));
}

// Runs `ops` on a reader over `text` and tells what each gave, "|"-joined:
// d ReadDateTime (as its literal), t ReadText, n ReadNumber,
// b ReadTruthOrNumber, . AtEnd ("end" or "more"); "!" for ConversionError.
std::string Trace(std::string_view text, std::string_view ops) {
  FieldReader reader(text);
  std::string trace;
  for (char op : ops) {
    if (!trace.empty()) trace += '|';
    try {
      switch (op) {
        case 'd':
          trace += DateTimeLiteral(reader.ReadDateTime());
          break;
        case 't':
          trace += reader.ReadText();
          break;
        case 'n':
          trace += std::to_string(reader.ReadNumber());
          break;
        case 'b':
          trace += std::to_string(reader.ReadTruthOrNumber());
          break;
        case '.':
          trace += reader.AtEnd() ? "end" : "more";
          break;
      }
    } catch (const ConversionError&) {
      trace += '!';
    }
  }
  return trace;
}

TEST(FieldReaderTest, ReadsFieldsAsTheFilesHoldThem) {
  const struct {
    const char* text;
    const char* ops;
    const char* expected;
  } cases[] = {
      // A log record, and the same with a midnight time and 100 days.
      {"#1999-08-23 04:32:37#,#1999-08-24 01:00:00#,\"01:02:03:04\"\r\n", "ddt.",
       "#1999-08-23 04:32:37#|#1999-08-24 01:00:00#|01:02:03:04|end"},
      {"#1999-08-23#,#1999-08-24#,\"100:00:00:00\"\r\n", "ddt.",
       "#1999-08-23#|#1999-08-24#|100:00:00:00|end"},
      // Blanks around fields; inside a quoted or plain field they stay.
      {"  #1999-08-23#  ,\t\"a b \"  ,  1 2  ,  12  \r\n", "dttn.",
       "#1999-08-23#|a b |1 2|12.000000|end"},
      // CR LF, a lone CR and a lone LF each end a record.
      {"1\r\n2\r3\n4", "nnnn.", "1.000000|2.000000|3.000000|4.000000|end"},
      // Blank lines between records are passed over.
      {"1\r\n\r\n  \r\n\n2\r\n\r\n", "nn.", "1.000000|2.000000|end"},
      // Junk after a closing mark is skipped up to the comma or line end.
      {"#1999-08-23#junk,\"x\"more\r\n5", "dtn", "#1999-08-23#|x|5.000000"},
      {"\"x\" \"y\",5", "tn", "x|5.000000"},
      // A quoted text runs to the next quote, commas included, but never past
      // its line: a missing closing quote must not swallow the next record.
      {"\"a,b\",c", "tt.", "a,b|c|end"},
      {"\"a,b\r\nc\",d", "t.", "!|more"},
      // Empty fields between commas and before a line end.
      {"1,,2, \r\n3", "ntntn", "1.000000||2.000000||3.000000"},
      {"1, \r\n", "nt.", "1.000000||end"},
      {"1,", "nt", "1.000000|!"},
      // Truth values in any case, or numbers.
      {"True\r\nfalse\r\nTRUE\r\n-1\r\n 5 \r\n0", "bbbbbb",
       "-1.000000|0.000000|-1.000000|-1.000000|5.000000|0.000000"},
      // Nothing left: every read fails; AtEnd sees only blanks and line ends.
      {"", "dtnb.", "!|!|!|!|end"},
      {" \t\r\n \r", ".t", "end|!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Trace(c.text, c.ops), c.expected) << "text \"" << c.text << "\" ops " << c.ops;
  }
}

TEST(FieldReaderTest, AFieldOfAnotherKindIsAConversionError) {
  const struct {
    const char* text;
    const char* ops;
  } cases[] = {
      {"12", "d"},
      {"\"1999-08-23\"", "d"},
      {"#1999-08-23", "d"},       // unterminated
      {"#1999-08-23\r\n#", "d"},  // a literal does not run past its line
      {"#garbage#", "d"},
      {"##", "d"},
      {"#1999-08-23#", "t"},
      {"\"abc", "t"},  // unterminated
      {"\"5\"", "n"},
      {"abc", "n"},
      {"5 5", "n"},
      {"7,5", "nnn"},  // a decimal comma splits the value in two
      {"#1999-08-23#", "n"},
      {"Truex", "b"},
      {"#TRUE#", "b"},
      {"\"True\"", "b"},
  };
  for (const auto& c : cases) {
    const std::string trace = Trace(c.text, c.ops);
    EXPECT_EQ(trace.back(), '!') << "text \"" << c.text << "\" gave " << trace;
  }
}

TEST(FieldReaderTest, PositionTellsHowFarItGot) {
  FieldReader reader("#1999-08-23#,\"x\"\r\n7");
  reader.ReadDateTime();
  EXPECT_EQ(reader.position(), 13u);
  reader.ReadText();
  EXPECT_EQ(reader.position(), 18u);  // past the CR LF
  EXPECT_THROW(reader.ReadDateTime(), ConversionError);
}

TEST(FieldReaderTest, SafeOnEveryByte) {
  // Every single byte and every pair, read as each kind: only values or
  // ConversionError, never a crash or another error.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; second += 17) {
      const char text[] = {static_cast<char>(first), static_cast<char>(second), '#', '"'};
      for (size_t length = 1; length <= sizeof text; ++length) {
        for (const char* ops : {"dd", "tt", "nn", "bb"}) {
          Trace(std::string_view(text, length), ops);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrova
