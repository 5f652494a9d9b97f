#include "model/number_text.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <algorithm>

namespace {

// White space as the C library's isspace sees it in the "C" locale.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Converts a checked decimal text (digits, optional point and fraction, optional "e" with
// sign and digits, no sign in front) to the nearest double.
double convertDecimal(const char* first, const char* last) {
  double value = 0.0;
  const auto result = std::from_chars(first, last, value, std::chars_format::general);
  if (result.ec != std::errc::result_out_of_range) return value;
  // from_chars leaves value alone on overflow and on underflow to zero; strtod in the
  // "C" locale gives infinity or the correctly rounded zero for these rare cases.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t{});
  const std::string copy(first, last);
  return strtod_l(copy.c_str(), nullptr, cLocale);
}

// Exact powers of ten that a double holds without rounding.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// General conversion; from_chars knows only "e", so a d/D exponent is copied first.
double convertLong(const char* first, const char* mantissaEnd, const char* exponentEnd) {
  if (exponentEnd == mantissaEnd || *mantissaEnd == 'e') return convertDecimal(first, exponentEnd);
  std::string copy(first, exponentEnd);
  copy[static_cast<std::size_t>(mantissaEnd - first)] = 'e';
  return convertDecimal(copy.data(), copy.data() + copy.size());
}

}  // namespace

int readIntText(const char* text) {
  const char* p = text;
  while (isSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  long long value = 0;  // magnitude, saturated just above INT_MAX + 1
  for (; isDigit(*p); ++p) {
    if (value <= static_cast<long long>(INT_MAX) + 1) value = value * 10 + (*p - '0');
  }
  if (negative) return value > static_cast<long long>(INT_MAX) ? INT_MIN : static_cast<int>(-value);
  return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double readNumberText(const char* text, const char** end) {
  const char* p = text;
  while (isSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  const char* digitsStart = p;

  // One pass collects the significant digits for the fast conversion below: with at most
  // 15 of them the mantissa is an exact double, and so is 10^k for k <= 22, so a single
  // multiplication or division rounds once, to the nearest double, exactly as strtod.
  std::uint64_t mantissa = 0;
  int significant = 0;
  int fractionDigits = 0;
  auto takeDigit = [&](char c) {
    if (mantissa == 0 && c == '0') return;  // leading zeros are not significant
    ++significant;
    if (significant <= 15) mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
  };
  const char* intStart = p;
  for (; isDigit(*p); ++p) takeDigit(*p);
  bool anyDigit = p != intStart;
  if (*p == '.') {
    const char* q = p + 1;
    for (; isDigit(*q); ++q) {
      takeDigit(*q);
      ++fractionDigits;
    }
    if (anyDigit || q != p + 1) {
      anyDigit = true;
      p = q;
    }
  }
  if (!anyDigit) {
    if (end) *end = text;
    return 0.0;
  }
  const char* mantissaEnd = p;
  const char* exponentEnd = p;
  int exponent = 0;
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const char* q = p + 1;
    bool negativeExponent = false;
    if (*q == '+' || *q == '-') negativeExponent = *q++ == '-';
    if (isDigit(*q)) {
      for (; isDigit(*q); ++q)
        if (exponent < 100000) exponent = exponent * 10 + (*q - '0');
      exponentEnd = q;
      if (negativeExponent) exponent = -exponent;
    }
  }
  if (end) *end = exponentEnd;

  double value;
  const int scale = exponent - fractionDigits;
  if (mantissa == 0 && significant == 0) {
    value = 0.0;
  } else if (significant <= 15 && scale >= -22 && scale <= 22) {
    const auto m = static_cast<double>(mantissa);
    value = scale < 0 ? m / kExactPowersOfTen[-scale] : m * kExactPowersOfTen[scale];
  } else {
    value = convertLong(digitsStart, mantissaEnd, exponentEnd);
  }
  return negative ? -value : value;
}
