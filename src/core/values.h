// The value rules the program's files and text boxes share: numbers read
// from text, rounding to whole numbers, date-time literals, the fields of a
// record, and how numbers and truth values are written. Independent of the
// user's locale.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/date_time.h"

namespace kestrova {

// A whole number that does not fit its type (the overflow error).
class OverflowError : public std::range_error {
 public:
  using std::range_error::range_error;
};

// A text that is not of the kind asked for (the conversion error).
class ConversionError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// --- Numbers ---------------------------------------------------------------

// Nearest whole number, an exact half going to the even neighbour.
double RoundHalfEven(double value);

// RoundHalfEven into 16 or 32 bits; OverflowError when it does not fit (or is not a number).
int16_t RoundToInt16(double value);
int32_t RoundToInt32(double value);

// The number at the start of `text`: blanks, tabs and line feeds anywhere
// are skipped; a sign, digits, a full stop, an exponent (1e3), or a whole
// number after &H (hexadecimal) or &O (octal), taken as a 16-bit or 32-bit
// pattern by the width it fits unless a type suffix follows it ("&" 32-bit,
// "%" 16-bit); reading stops at the first character that cannot continue
// it. A text without a number is 0.
double NumericValue(std::string_view text);

// `text` as a number when it is one as a whole (blanks around it allowed;
// the forms NumericValue reads), else ConversionError.
double ParseNumber(std::string_view text);

// A number as the settings file writes it: plain decimal with a full stop,
// a blank before it when it is not negative (a minus sign when it is), and a
// blank after it: " 2400 ", "-5 ", " 7.5 ".
std::string NumberField(double value);

// "True" or "False".
std::string TruthField(bool value);

// --- Date-time literals ----------------------------------------------------

// #1999-08-23 04:32:37#, or #1999-08-24# when the time is exactly midnight.
std::string DateTimeLiteral(DateTime value);

// The date-time between the number signs of a literal (without the signs):
// "1999-08-23 04:32:37" or "1999-08-24". ConversionError when it is not one.
DateTime ParseDateTimeLiteral(std::string_view inside);

// The same check without the conversion, for a reader that has no use for
// the value.
void CheckDateTimeLiteral(std::string_view inside);

// --- Fields ----------------------------------------------------------------

// Reads comma-separated fields from a text: blanks around fields are
// skipped; a field that begins with "#" is a date-time literal up to the
// closing "#"; a field that begins with a double quote runs to the next
// double quote; neither runs past its line; CR LF (or a lone CR or LF) ends
// the record.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : text_(text) {}

  // True when only blanks and line ends remain.
  bool AtEnd() const;

  // Each reads the next field as that kind; ConversionError when the field
  // is missing (end of text), unterminated, or of another kind.
  DateTime ReadDateTime();  // a #...# literal
  std::string ReadText();   // a quoted or a plain field, as text
  double ReadNumber();      // a plain field that is a number as a whole
  // A plain field holding True or False (as -1 and 0) or a number.
  double ReadTruthOrNumber();

  // Offset of the next unread character; lets a caller tell how far it got.
  size_t position() const { return position_; }

 private:
  struct Raw {
    char opener;  // '#', '"' or 0 for a plain field
    std::string_view text;
  };
  Raw NextRaw();

  std::string_view text_;
  size_t position_ = 0;
};

}  // namespace kestrova
