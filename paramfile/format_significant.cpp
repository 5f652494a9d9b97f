#include "paramfile/format_significant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kExpansionDigits = 17;
constexpr int kMaxDigits = 40;

// Keeps the first n digits of digits (padding with zeros), rounding half up on the
// first dropped digit. Returns true when the carry ran out of the first digit; digits
// then holds "1" followed by n zeros.
bool roundDigits(std::string& digits, int n) {
  const bool roundUp = static_cast<int>(digits.size()) > n && digits[static_cast<std::size_t>(n)] >= '5';
  digits.resize(static_cast<std::size_t>(n), '0');
  if (!roundUp) return false;
  for (int i = n - 1; i >= 0; --i) {
    char& d = digits[static_cast<std::size_t>(i)];
    if (d != '9') {
      ++d;
      return false;
    }
    d = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

void stripFractionZeros(std::string& text) {
  while (!text.empty() && text.back() == '0') text.pop_back();
}

}  // namespace

std::string formatSignificant(double value, int n) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  n = std::clamp(n, 1, kMaxDigits);
  if (value == 0.0) return "0.";

  // 17 significant digits and the decimal exponent of the first one.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific,
                                    kExpansionDigits - 1);
  const std::string expansion(buffer, result.ptr);
  const std::size_t ePos = expansion.find('e');
  std::string digits;
  for (std::size_t i = 0; i < ePos; ++i)
    if (expansion[i] != '.') digits += expansion[i];
  const int exponent = std::atoi(expansion.c_str() + ePos + 1);

  std::string text = value < 0 ? "-" : "";
  if (exponent < -1 || exponent > n - 1) {
    const int shown = roundDigits(digits, n) ? exponent + 1 : exponent;
    std::string fraction = digits.substr(1, static_cast<std::size_t>(n - 1));
    stripFractionZeros(fraction);
    text += digits[0];
    text += '.';
    text += fraction;
    text += shown < 0 ? "e-" : "e+";
    const std::string magnitude = std::to_string(std::abs(shown));
    text += std::string(magnitude.size() < 3 ? 3 - magnitude.size() : 0, '0') + magnitude;
    return text;
  }

  // Fixed form: n significant digits are n - 1 - exponent decimals (a carry adds an
  // integer digit, not a decimal).
  const int decimals = n - 1 - exponent;
  roundDigits(digits, n);
  if (static_cast<int>(digits.size()) <= decimals)
    digits.insert(0, static_cast<std::size_t>(decimals + 1) - digits.size(), '0');
  const std::size_t integerDigits = digits.size() - static_cast<std::size_t>(decimals);
  text.append(digits, 0, integerDigits);
  if (decimals > 0) {
    std::string fraction = digits.substr(integerDigits);
    stripFractionZeros(fraction);
    text += '.';
    text += fraction;
  }
  return text;
}
