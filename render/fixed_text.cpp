#include "render/fixed_text.h"

#include <charconv>

void appendFixed(std::string& out, double value, int decimals) {
  // Big enough for the longest fixed form of a finite double (309 digits and decimals).
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  if (result.ec == std::errc()) out.append(buffer, result.ptr);
}

void appendInt(std::string& out, int value) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}
