#pragma once
// Helpers for comparing written text files with expected raw-string literals.

#include <string>

/// The text with every "\n" turned into the CR LF the writers put at line ends.
inline std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
