/*
 * Checks appendFixed against snprintf, character by character, and appendInt against a literal.
 * Many values sit on or near rounding ties, where scaling and rounding in floating point could
 * pick the wrong last digit.
 */
#include "render/fixed_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

namespace {

TEST(FixedTextTest, EqualsCPrintfOnRandomValues) {
  // snprintf takes its decimal separator from the locale; "C" makes it a point.
  std::setlocale(LC_NUMERIC, "C");
  std::mt19937_64 random(20261215);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-6, 15);
  for (int i = 0; i < 200000; ++i) {
    double value = mantissa(random) * std::pow(10.0, exponent(random));
    // For example 1.2345 becomes 247 / 200 = 1.235, which a double holds only nearly, so the
    // stored value's side of the tie decides.
    if (i % 4 == 0) value = std::round(value * 200.0) / 200.0;  // near ties at .xx5
    if (i % 4 == 1) value = std::round(value * 8.0) / 8.0;      // exact ties: .125, .375, ...
    for (int decimals : {1, 2}) {
      char expected[512];
      std::snprintf(expected, sizeof expected, "%.*f", decimals, value);
      std::string text;
      appendFixed(text, value, decimals);
      ASSERT_EQ(text, expected) << "value " << value;
    }
  }
}

TEST(FixedTextTest, EdgeValues) {
  std::setlocale(LC_NUMERIC, "C");
  const double values[] = {0.0,
                           -0.0,
                           0.005,
                           0.015,
                           0.125,
                           -0.05,
                           2.5,
                           1e300,
                           -1e300,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::denorm_min()};
  for (double value : values) {
    // The largest double needs 309 digits, a point and two decimals, which fits.
    char expected[512];
    std::snprintf(expected, sizeof expected, "%.2f", value);
    std::string text;
    appendFixed(text, value, 2);
    EXPECT_EQ(text, expected);
  }
  std::string ints;
  // The smallest int is written as a difference because 2147483648 does not fit an int. The second
  // call must append, not replace.
  appendInt(ints, -2147483647 - 1);
  appendInt(ints, 300);
  EXPECT_EQ(ints, "-2147483648300");
}

}  // namespace
