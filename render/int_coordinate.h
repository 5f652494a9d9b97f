#pragma once
// Conversion of picture coordinates (doubles) to surface coordinates (ints).

#include <cmath>
#include <optional>

/// Truncates toward zero to a 32-bit int; nothing when the value is not finite or
/// the truncated value lies outside the int range (a plain cast would be undefined).
inline std::optional<int> truncateToInt(double value) {
  if (!(value > -2147483649.0 && value < 2147483648.0)) return std::nullopt;  // also NaN
  return static_cast<int>(value);
}
