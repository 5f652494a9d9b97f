#include "render/fixed_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

// Exact fixed form of any finite double (up to 309 digits and the decimals).
void appendExact(std::string& out, double value, int decimals) {
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

}  // namespace

void appendFixed(std::string& out, double value, int decimals) {
  // Fast path for the coordinates of a picture: scale to an integer count of the last
  // decimal and round. The scaled product can be off by half a unit in its last place,
  // so whenever its fraction lies that close to one half (a tie or nearly so) the exact
  // conversion decides instead; otherwise both give the same digits.
  static constexpr double kScale[] = {1.0, 10.0, 100.0};
  const double magnitude = std::fabs(value);
  if (decimals < 0 || decimals > 2 || !(magnitude < 1e13)) return appendExact(out, value, decimals);
  const double scaled = magnitude * kScale[decimals];
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50) return appendExact(out, value, decimals);
  std::uint64_t units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);

  char buffer[32];
  char* p = buffer + sizeof buffer;
  for (int i = 0; i < decimals; ++i) {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  }
  if (decimals > 0) *--p = '.';
  do {
    *--p = static_cast<char>('0' + units % 10);
    units /= 10;
  } while (units != 0);
  if (std::signbit(value)) *--p = '-';  // as printf: "-0.00" for -0.001 and for -0.0
  out.append(p, buffer + sizeof buffer);
}

void appendInt(std::string& out, int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
