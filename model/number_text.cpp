#include "model/number_text.h"

#include <charconv>
#include <climits>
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
  const char* intStart = p;
  while (isDigit(*p)) ++p;
  bool anyDigit = p != intStart;
  if (*p == '.') {
    const char* fracStart = p + 1;
    const char* q = fracStart;
    while (isDigit(*q)) ++q;
    if (anyDigit || q != fracStart) {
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
  if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (isDigit(*q)) {
      while (isDigit(*q)) ++q;
      exponentEnd = q;
    }
  }
  if (end) *end = exponentEnd;

  double value;
  if (exponentEnd == mantissaEnd || *mantissaEnd == 'e') {
    value = convertDecimal(digitsStart, exponentEnd);
  } else {
    // from_chars knows only "e": copy with the exponent letter replaced.
    char small[128];
    std::string large;
    const std::size_t length = static_cast<std::size_t>(exponentEnd - digitsStart);
    char* copy = small;
    if (length > sizeof small) {
      large.assign(digitsStart, exponentEnd);
      copy = large.data();
    } else {
      std::copy(digitsStart, exponentEnd, small);
    }
    copy[mantissaEnd - digitsStart] = 'e';
    value = convertDecimal(copy, copy + length);
  }
  return negative ? -value : value;
}
