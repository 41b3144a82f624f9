// Date-time literals and the fields of a record, as the log and the settings
// file hold them. Independent of the locale; every reader is safe on any bytes.

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "core/values.h"

namespace kestrova {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first of three marks at or after `from`, or npos. A plain loop: a
// search for a set of characters tries each one in turn, and fields are short.
size_t FindAny(std::string_view text, size_t from, char a, char b, char c) {
  for (size_t i = from; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == a || ch == b || ch == c) return i;
  }
  return std::string_view::npos;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The years a four-digit literal can hold and a date can take.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

// The number of `count` decimal digits at `at`; -1 when one is no digit.
int Digits(std::string_view text, size_t at, size_t count) {
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    const int digit = text[i] - '0';
    if (digit < 0 || digit > 9) return -1;
    value = value * 10 + digit;
  }
  return value;
}

bool EqualsIgnoringCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != word[i]) return false;
  }
  return true;
}

}  // namespace

// --- Date-time literals ----------------------------------------------------

std::string DateTimeLiteral(DateTime value) {
  // Far outside the four-digit years: refuse before converting, which would
  // not survive a value this large.
  if (!std::isfinite(value) || std::abs(value) > 4e6) {
    throw OverflowError("date outside the years 100 to 9999");
  }
  const CivilTime t = ToCivilTime(value);
  if (t.year < kFirstYear || t.year > kLastYear) {
    throw OverflowError("date outside the years 100 to 9999");
  }
  char buffer[64];
  int length;
  if (t.hour == 0 && t.minute == 0 && t.second == 0) {
    length = std::snprintf(buffer, sizeof buffer, "#%04d-%02d-%02d#", t.year, t.month, t.day);
  } else {
    length = std::snprintf(buffer, sizeof buffer, "#%04d-%02d-%02d %02d:%02d:%02d#", t.year,
                           t.month, t.day, t.hour, t.minute, t.second);
  }
  return std::string(buffer, static_cast<size_t>(length));
}

namespace {

// The date and time a literal's inside spells, or a ConversionError.
CivilTime CivilFromLiteral(std::string_view inside) {
  // "1999-08-24" or "1999-08-23 04:32:37", nothing else.
  constexpr size_t kDateLength = 10;
  constexpr size_t kDateTimeLength = 19;
  const bool with_time = inside.size() == kDateTimeLength;
  if ((inside.size() != kDateLength && !with_time) || inside[4] != '-' || inside[7] != '-' ||
      (with_time && (inside[10] != ' ' || inside[13] != ':' || inside[16] != ':'))) {
    throw ConversionError("not a date-time literal");
  }
  CivilTime t;
  t.year = Digits(inside, 0, 4);
  t.month = Digits(inside, 5, 2);
  t.day = Digits(inside, 8, 2);
  if (with_time) {
    t.hour = Digits(inside, 11, 2);
    t.minute = Digits(inside, 14, 2);
    t.second = Digits(inside, 17, 2);
  }
  if (t.year < 0 || t.month < 0 || t.day < 0 || t.hour < 0 || t.minute < 0 || t.second < 0) {
    throw ConversionError("not a date-time literal");
  }
  if (t.year < kFirstYear || t.year > kLastYear || t.month < 1 || t.month > 12 || t.day < 1 ||
      t.day > DaysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59) {
    throw ConversionError("date-time out of range");
  }
  return t;
}

}  // namespace

DateTime ParseDateTimeLiteral(std::string_view inside) {
  return ToDateTime(CivilFromLiteral(inside));
}

void CheckDateTimeLiteral(std::string_view inside) { CivilFromLiteral(inside); }

// --- Fields ----------------------------------------------------------------

bool FieldReader::AtEnd() const {
  for (size_t i = position_; i < text_.size(); ++i) {
    if (!IsBlank(text_[i]) && !IsLineEnd(text_[i])) return false;
  }
  return true;
}

FieldReader::Raw FieldReader::NextRaw() {
  const size_t size = text_.size();
  size_t pos = position_;
  // Blanks before a field are passed over, and so are line ends at the start
  // of a record, so a blank line between records does no harm. After a comma
  // a line end ends the record with an empty field.
  const bool after_comma = pos > 0 && text_[pos - 1] == ',';
  while (pos < size && (IsBlank(text_[pos]) || (!after_comma && IsLineEnd(text_[pos])))) ++pos;
  if (pos >= size) throw ConversionError("missing field");

  Raw raw{0, {}};
  const char first = text_[pos];
  if (first == '#' || first == '"') {
    // A literal or a quoted text ends at its line: a missing closing mark
    // must not swallow the next record.
    const size_t close = FindAny(text_, pos + 1, first, '\r', '\n');
    if (close == std::string_view::npos || text_[close] != first) {
      throw ConversionError("unterminated field");
    }
    raw.opener = first;
    raw.text = text_.substr(pos + 1, close - pos - 1);
    // Anything between the closing mark and the next comma or line end is
    // junk that belongs to no field.
    pos = FindAny(text_, close + 1, ',', '\r', '\n');
    if (pos == std::string_view::npos) pos = size;
  } else {
    size_t end = FindAny(text_, pos, ',', '\r', '\n');
    if (end == std::string_view::npos) end = size;
    size_t last = end;
    while (last > pos && IsBlank(text_[last - 1])) --last;
    raw.text = text_.substr(pos, last - pos);
    pos = end;
  }

  // One separator ends the field: a comma, or CR LF, a lone CR or a lone LF.
  if (pos < size) {
    if (text_[pos] == '\r') {
      ++pos;
      if (pos < size && text_[pos] == '\n') ++pos;
    } else {
      ++pos;  // ',' or '\n'
    }
  }
  position_ = pos;
  return raw;
}

DateTime FieldReader::ReadDateTime() {
  const Raw raw = NextRaw();
  if (raw.opener != '#') throw ConversionError("not a date-time literal");
  return ParseDateTimeLiteral(raw.text);
}

std::string FieldReader::ReadText() {
  const Raw raw = NextRaw();
  if (raw.opener == '#') throw ConversionError("a date-time where text was expected");
  return std::string(raw.text);
}

double FieldReader::ReadNumber() {
  const Raw raw = NextRaw();
  if (raw.opener != 0) throw ConversionError("not a number");
  return ParseNumber(raw.text);
}

double FieldReader::ReadTruthOrNumber() {
  const Raw raw = NextRaw();
  if (raw.opener != 0) throw ConversionError("not a truth value or number");
  if (EqualsIgnoringCase(raw.text, "true")) return -1;
  if (EqualsIgnoringCase(raw.text, "false")) return 0;
  return ParseNumber(raw.text);
}

}  // namespace kestrova
