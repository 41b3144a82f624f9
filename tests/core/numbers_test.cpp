#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/values.h"

namespace kestrova {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::nan("");

TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
  const struct {
    double value, expected;
  } cases[] = {
      {0.5, 0},
      {1.5, 2},
      {2.5, 2},
      {3.5, 4},
      {-0.5, 0},
      {-1.5, -2},
      {-2.5, -2},
      {2.4999999, 2},
      {2.5000001, 3},
      {-2.6, -3},
      {7, 7},
      {1e15 + 0.5, 1e15},
      {4503599627370497.0, 4503599627370497.0},
      {0.49999999999999994, 0},  // floor(x + 0.5) would give 1 here
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundHalfEven(c.value), c.expected) << "value " << c.value;
  }
  EXPECT_TRUE(std::isnan(RoundHalfEven(kNaN)));
  EXPECT_EQ(RoundHalfEven(-kInf), -kInf);
}

TEST(RoundToIntTest, LimitsAndOverflow) {
  EXPECT_EQ(RoundToInt16(32767.4), 32767);
  EXPECT_EQ(RoundToInt16(-32768.5), -32768);  // half to even stays inside
  EXPECT_EQ(RoundToInt16(2.5), 2);
  for (double bad : {32767.5, -32768.6, 1e9, kInf, -kInf, kNaN}) {
    EXPECT_THROW(RoundToInt16(bad), OverflowError) << "value " << bad;
  }
  EXPECT_EQ(RoundToInt32(2147483647.4), 2147483647);
  EXPECT_EQ(RoundToInt32(-2147483648.5), -2147483647 - 1);
  EXPECT_EQ(RoundToInt32(4294967.296 + 0.5), 4294968);
  for (double bad : {2147483647.5, -2147483648.6, 1e300, kInf, kNaN}) {
    EXPECT_THROW(RoundToInt32(bad), OverflowError) << "value " << bad;
  }
}

TEST(NumericValueTest, LeadingNumberRule) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"", 0},
      {"abc", 0},
      {"7", 7},
      {" 30 ", 30},
      {"\t\n 45\n", 45},
      {"1 2 3", 123},  // blanks anywhere are skipped
      {"- 5", -5},
      {"+5", 5},
      {"-0", 0},
      {"--5", 0},
      {"7 days", 7},
      {"12abc", 12},
      {"1:", 1},
      {"3.25", 3.25},
      {"3,25", 3},  // a comma is never a decimal point
      {".5", 0.5},
      {"5.", 5},
      {".", 0},
      {"-.", 0},
      {"1.2.3", 1.2},
      {"1e3", 1000},
      {"1E+3", 1000},
      {"2.5e-1", 0.25},
      {"1 e 3", 1000},
      {"1D2", 100},
      {"1e", 1},  // an exponent letter with no digits ends the number
      {"1e-", 1},
      {"1ex", 1},
      {"e5", 0},
      {"&HFF", 255},
      {"&hff", 255},
      {" & H 1f", 31},
      {"&H7FFF", 32767},
      {"&HG", 0},
      {"&O17", 15},
      // Hexadecimal and octal take the sign of the width they fit.
      {"&HFFFF", -1},
      {"&H8000", -32768},
      {"&H0FFFF", -1},  // leading zeros do not widen it
      {"&H10000", 65536},
      {"&H7FFFFFFF", 2147483647},
      {"&H80000000", -2147483648.0},
      {"&HFFFFFFFF", -1},
      {"&H100000000", 4294967296.0},
      {"&O177777", -1},
      {"&O100000", -32768},
      {"&O200000", 65536},
      {"&O37777777777", -1},
      {"&o78", 7},  // 8 is no octal digit
      {"&", 0},
      {"&X12", 0},
      {"-&H10", 0},
      {"\r7", 0},  // a carriage return is not a blank
      {"1e400", kInf},
      {"-1e400", -kInf},
      {"1e-400", 0},
      {"0.000000000000000000001e320", 1e299},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  EXPECT_FALSE(std::signbit(NumericValue("-0")));
}

TEST(NumericValueTest, ATypeSuffixSetsTheWidthOfAHexadecimalOrOctalNumber) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      // "&" reads the pattern as 32 bits wide.
      {"&HFFFF&", 65535},
      {"&H8000&", 32768},
      {"&H7FFF&", 32767},
      {"&H7FFFFFFF&", 2147483647},
      {"&H80000000&", -2147483648.0},
      {"&HFFFFFFFF&", -1},
      {"&H100000000&", 4294967296.0},  // past 32 bits it keeps its value
      {"&O177777&", 65535},
      {"&O37777777777&", -1},
      {"&hffff&", 65535},
      {" & H F F F F & ", 65535},  // blanks are skipped before the suffix too
      // "%" keeps 16 bits; a pattern that does not fit them is read by its width.
      {"&HFFFF%", -1},
      {"&H8000%", -32768},
      {"&O177777%", -1},
      {"&H10000%", 65536},
      // The suffix ends the number; without digits there is no suffix to read.
      {"&HFFFF&7", 65535},
      {"&HFFFF&&", 65535},
      {"&H&", 0},
      {"&O%", 0},
      // Decimal numbers take no suffix.
      {"65535&", 65535},
      {"12%", 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumericValue(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  // As a whole field the suffix is part of the number; a blank before it is not.
  EXPECT_EQ(ParseNumber("&HFFFF&"), 65535);
  EXPECT_EQ(ParseNumber(" &H8000% "), -32768);
  EXPECT_THROW(ParseNumber("&HFFFF &"), ConversionError);
  EXPECT_THROW(ParseNumber("12&"), ConversionError);
}

TEST(NumericValueTest, NeverThrowsOnAnyByteSoup) {
  std::string text;
  for (int i = 0; i < 256; ++i) text += static_cast<char>(i);
  EXPECT_NO_THROW(NumericValue(text));
  EXPECT_EQ(NumericValue(std::string(5000, '9')), kInf);
  EXPECT_EQ(NumericValue("1e" + std::string(5000, '9')), kInf);
  EXPECT_EQ(NumericValue("&H" + std::string(400, 'F')), kInf);
  // Long mantissas with exponents that bring them back into or out of range.
  EXPECT_EQ(NumericValue("0." + std::string(5000, '0') + "1e4000"), 0);
  EXPECT_EQ(NumericValue("0." + std::string(399, '0') + "1e500"), 1e100);
  EXPECT_EQ(NumericValue("1" + std::string(400, '0') + "e-500"), 1e-100);
}

TEST(ParseNumberTest, WholeTextMustBeANumber) {
  const struct {
    const char* text;
    double expected;
  } good[] = {
      {"0", 0},      {"01", 1},    {" 1", 1},    {"1 ", 1},    {" 2400 ", 2400},
      {"-5", -5},    {"+5", 5},    {"7.5", 7.5}, {".5", 0.5},  {"5.", 5},
      {"1e3", 1000}, {"&H10", 16}, {"&O10", 8},  {"\t9\t", 9},
  };
  for (const auto& c : good) {
    EXPECT_EQ(ParseNumber(c.text), c.expected) << "text \"" << c.text << "\"";
  }
  const char* bad[] = {"",    " ",   "1:", ":0",  "0:",  "-",     "+",   ".",   "1 2", "1e",
                       "1,5", "abc", "&H", "&O8", "- 5", "1.2.3", "\n1", "1\r", "True"};
  for (const char* text : bad) {
    EXPECT_THROW(ParseNumber(text), ConversionError) << "text \"" << text << "\"";
  }
}

TEST(NumberFieldTest, PlainDecimalWithBlanksAround) {
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {2400, " 2400 "},
      {-5, "-5 "},
      {0, " 0 "},
      {-0.0, " 0 "},
      {7.5, " 7.5 "},
      {-0.25, "-0.25 "},
      {0.1, " 0.1 "},
      {1e20, " 100000000000000000000 "},
      {1e-7, " 0.0000001 "},
      {2147483647, " 2147483647 "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberField(c.value), c.expected) << "value " << c.value;
  }
  EXPECT_THROW(NumberField(kInf), OverflowError);
  EXPECT_THROW(NumberField(kNaN), OverflowError);
}

TEST(NumberFieldTest, ReadsBackExactly) {
  for (double value :
       {0.1, 1.0 / 3, -2.0 / 3, 1e-300, 123456.789, 5e-324, 1.7976931348623157e308}) {
    const std::string field = NumberField(value);
    EXPECT_EQ(field.find(','), std::string::npos) << field;
    EXPECT_EQ(ParseNumber(field), value) << field;
    EXPECT_EQ(NumericValue(field), value) << field;
  }
}

TEST(TruthFieldTest, Words) {
  EXPECT_EQ(TruthField(true), "True");
  EXPECT_EQ(TruthField(false), "False");
}

}  // namespace
}  // namespace kestrova
