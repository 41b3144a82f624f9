// Numbers read from text and written to the settings file, and the rounding
// every fraction-to-whole conversion uses. None of it depends on the locale:
// the decimal point is always a full stop.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "core/values.h"

namespace kestrova {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Exponents beyond this already overflow or underflow a double; clamping keeps
// a long run of exponent digits from overflowing the counter.
constexpr int kExponentClamp = 100000;

// Reads the leading number of a text. With `skip_blanks` set, blanks, tabs
// and line feeds anywhere are passed over as if absent (the lenient rule);
// without it they end the number (the strict rule of ParseNumber).
class NumberScanner {
 public:
  NumberScanner(std::string_view text, bool skip_blanks) : text_(text), skip_blanks_(skip_blanks) {}

  // Reads as far as the number goes. Returns the value; digits() tells
  // whether a number was there at all, AtEnd() whether it used up the text.
  double Scan() {
    if (Peek() == '&') {
      const size_t amp = pos_;
      Take();
      const char kind = Peek();
      if (kind == 'H' || kind == 'h') {
        Take();
        return Radix(16);
      }
      if (kind == 'O' || kind == 'o') {
        Take();
        return Radix(8);
      }
      pos_ = amp;  // a lone "&" is no number
      return 0;
    }
    return Decimal();
  }

  bool digits() const { return digits_ > 0; }
  bool AtEnd() {
    Peek();
    return pos_ >= text_.size();
  }

 private:
  // The next meaningful character, or 0 at the end; does not consume it.
  char Peek() {
    if (skip_blanks_) {
      while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
    }
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Take() { ++pos_; }

  // A hexadecimal or octal number and its type suffix, if any: "&" makes it
  // a 32-bit value (&HFFFF& is 65535), "%" a 16-bit one as without suffix.
  double Radix(int base) {
    const double value = Whole(base);
    if (digits_ == 0) return value;
    const char suffix = Peek();
    if (suffix == '&') {
      Take();
      return SignedAs32Bits(value);
    }
    if (suffix == '%') Take();
    return SignedByWidth(value);
  }

  // Hexadecimal and octal numbers are bit patterns of the type they fit:
  // one that fits 16 bits is a 16-bit signed value, one that fits 32 bits a
  // 32-bit signed one, so &HFFFF is -1 and &HFFFFFFFF is -1 too.
  static double SignedByWidth(double value) {
    if (value <= 0xFFFF) return value >= 0x8000 ? value - 0x10000 : value;
    return SignedAs32Bits(value);
  }

  // A pattern past 32 bits keeps its value: it is no 32-bit number at all.
  static double SignedAs32Bits(double value) {
    if (value <= 0xFFFFFFFF) return value >= 0x80000000 ? value - 4294967296.0 : value;
    return value;
  }

  double Whole(int base) {
    double value = 0;
    for (;;) {
      const int digit = HexDigit(Peek());
      if (digit < 0 || digit >= base) break;
      value = value * base + digit;
      ++digits_;
      Take();
    }
    return value;
  }

  // A decimal number in three phases: the mantissa's digits, the exponent,
  // and the conversion that tells an out-of-range value by its magnitude.
  double Decimal() {
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') {
      negative = Peek() == '-';
      Take();
    }
    // The digits are gathered without blanks into a buffer that from_chars
    // reads exactly; from_chars ignores the locale.
    std::string buffer;
    if (!Mantissa(buffer)) return 0;
    const size_t mantissa_end = buffer.size();
    const int exponent = Exponent();
    if (exponent != 0) buffer += 'e' + std::to_string(exponent);
    const double value = InRange(buffer, mantissa_end, exponent);
    // No negative zero: "-0" is 0 and writes back as " 0 ".
    return negative ? (value == 0 ? 0.0 : -value) : value;
  }

  // Appends the digits, and the full stop with the fraction's digits, to
  // `buffer`. False when there is no digit: then nothing after the sign is
  // part of the number.
  bool Mantissa(std::string& buffer) {
    while (IsDigit(Peek())) {
      buffer += Peek();
      ++digits_;
      Take();
    }
    if (Peek() == '.') {
      const size_t point = pos_;
      Take();
      std::string fraction;
      while (IsDigit(Peek())) {
        fraction += Peek();
        ++digits_;
        Take();
      }
      if (digits_ == 0) {
        pos_ = point;  // a full stop with no digit on either side
        return false;
      }
      buffer += '.';
      buffer += fraction;
    }
    return digits_ > 0;
  }

  // The exponent after E or D (any case), clamped; 0 when there is none. A
  // letter with no digits after it ("1e", "1e-") is not part of the number.
  int Exponent() {
    const char marker = Peek();
    if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') return 0;
    const size_t before = pos_;
    Take();
    bool exponent_negative = false;
    if (Peek() == '+' || Peek() == '-') {
      exponent_negative = Peek() == '-';
      Take();
    }
    int exponent = 0;
    bool exponent_digits = false;
    while (IsDigit(Peek())) {
      if (exponent < kExponentClamp) exponent = exponent * 10 + (Peek() - '0');
      exponent_digits = true;
      Take();
    }
    if (!exponent_digits) {
      pos_ = before;
      return 0;
    }
    return exponent_negative ? -exponent : exponent;
  }

  // The magnitude the buffer ("digits.fraction" then any "e" exponent)
  // spells: infinity when it is too large for a double, 0 when too small.
  static double InRange(const std::string& buffer, size_t mantissa_end, int exponent) {
    double value = 0;
    const auto result = std::from_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (result.ec != std::errc::result_out_of_range) return value;
    // The power of ten of the leading significant digit tells which.
    const std::string_view mantissa(buffer.data(), mantissa_end);
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t lead = mantissa.find_first_not_of("0.");
    const long order = lead < point ? static_cast<long>(point - lead - 1)
                                    : static_cast<long>(point) - static_cast<long>(lead);
    return order + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }

  std::string_view text_;
  bool skip_blanks_;
  size_t pos_ = 0;
  int digits_ = 0;
};

}  // namespace

double RoundHalfEven(double value) {
  if (!std::isfinite(value)) return value;
  const double floor = std::floor(value);
  const double rest = value - floor;  // exact for every double
  if (rest < 0.5) return floor;
  if (rest > 0.5) return floor + 1;
  return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

int16_t RoundToInt16(double value) {
  const double rounded = RoundHalfEven(value);
  // Written so that NaN fails the test as well.
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) {
    throw OverflowError("number does not fit 16 bits");
  }
  return static_cast<int16_t>(rounded);
}

int32_t RoundToInt32(double value) {
  const double rounded = RoundHalfEven(value);
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) {
    throw OverflowError("number does not fit 32 bits");
  }
  return static_cast<int32_t>(rounded);
}

double NumericValue(std::string_view text) {
  NumberScanner scanner(text, /*skip_blanks=*/true);
  return scanner.Scan();
}

double ParseNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  NumberScanner scanner(text, /*skip_blanks=*/false);
  const double value = scanner.Scan();
  if (!scanner.digits() || !scanner.AtEnd()) {
    throw ConversionError("not a number: \"" + std::string(text) + "\"");
  }
  return value;
}

std::string NumberField(double value) {
  if (!std::isfinite(value)) throw OverflowError("number cannot be written");
  if (value == 0) value = 0;  // no "-0"
  // Fixed notation, the fewest digits that read back to the same double.
  char digits[400];
  const auto result =
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  std::string field;
  field.reserve(static_cast<size_t>(result.ptr - digits) + 2);
  if (value >= 0) field += ' ';
  field.append(digits, result.ptr);
  field += ' ';
  return field;
}

std::string TruthField(bool value) { return value ? "True" : "False"; }

}  // namespace kestrova
