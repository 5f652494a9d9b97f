/*
 * Checks how readIntText and readNumberText turn the start of a text into a value. Tables of
 * chosen texts fix the rules and edge cases, then random texts are compared bit for bit with
 * strtod. The standard strtod takes no D as an exponent letter, so it gets a copy with e instead.
 * The generators have fixed seeds, so a failing round comes back on the next run.
 */
#include "model/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

// Blanks and one sign may come first, then digits count up to the first other character. Values
// beyond int stop at the nearer limit, and a sign must touch its digits, so "- 5" gives 0.
TEST(ReadIntText, FollowsTheIntegerRule) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"42", 42},
      {"  -17xyz", -17},
      {"+8", 8},
      {"\t\n 5", 5},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"3.9", 3},
      {"1e5", 1},
      {"0x10", 0},
      {"- 5", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      {"2147483648", INT_MAX},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999", INT_MAX},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readIntText(c.text), c.expected);
  }
}

TEST(ReadNumberText, FollowsTheNumberRule) {
  struct Case {
    const char* text;
    double expected;
    // Counted from the start of the text, so "  7x" gives 3 with its blanks. An exponent without
    // digits is not taken: "1e+" uses 1.
    int used;  // characters consumed
  } cases[] = {
      {"1.5", 1.5, 3},           {"1.5D2", 150.0, 5}, {"1.5d-1", 0.15, 6}, {"2E+3", 2000.0, 4}, {"-3.25", -3.25, 5},
      {"+.5", 0.5, 3},           {".5", 0.5, 2},      {"5.", 5.0, 2},      {"  7x", 7.0, 3},    {"1e", 1.0, 1},
      {"1e+", 1.0, 1},           {"1d-x", 1.0, 1},    {"abc", 0.0, 0},     {".", 0.0, 0},       {"-", 0.0, 0},
      {"-.e5", 0.0, 0},          {"inf", 0.0, 0},     {"nan", 0.0, 0},     {"0x10", 0.0, 1},    {"1,5", 1.0, 1},
      {"1.2.3", 1.2, 3},         {"1e5e5", 1e5, 3},   {"", 0.0, 0},        {"12abc", 12.0, 2},  {"1e-400", 0.0, 6},
      {"4.9e-324", 4.9e-324, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const char* end = nullptr;
    EXPECT_EQ(readNumberText(c.text, &end), c.expected);
    EXPECT_EQ(end - c.text, c.used);
  }
}

TEST(ReadNumberText, OverflowAndSignedZero) {
  EXPECT_EQ(readNumberText("1e999"), HUGE_VAL);
  EXPECT_EQ(readNumberText("-1D400"), -HUGE_VAL);
  // This exponent does not fit a 64-bit integer; it must not wrap round to a small one.
  EXPECT_EQ(readNumberText("1e99999999999999999999999"), HUGE_VAL);
  EXPECT_EQ(readNumberText("0e99999999999999999999999"), 0.0);
  // -0.0 == 0.0 holds, so only the sign bit tells them apart.
  EXPECT_TRUE(std::signbit(readNumberText("-0")));
  EXPECT_TRUE(std::signbit(readNumberText("-1e-999")));
  // The 1 is the 301st decimal, so the value is 1e-301 times 1e300, which is 0.1.
  const std::string longDigits = "0." + std::string(300, '0') + "1e300";
  EXPECT_EQ(readNumberText(longDigits.c_str()), 1e-1);
}

// The conversion must equal strtod of the accepted characters with d/D turned into e.
TEST(ReadNumberText, EqualsStrtodOfTheAcceptedText) {
  std::mt19937 rng(12345);
  const char alphabet[] = "0123456789012345678901234567890123456789..eEdD+-x ";
  std::uniform_int_distribution<int> length(1, 40);
  // Both bounds are included, so the - 1 keeps the terminating null out.
  std::uniform_int_distribution<int> pick(0, static_cast<int>(std::strlen(alphabet)) - 1);
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const int n = length(rng);
    for (int i = 0; i < n; ++i) text += alphabet[pick(rng)];
    const char* end = nullptr;
    const double value = readNumberText(text.c_str(), &end);
    std::string accepted(text.c_str(), end);
    for (char& c : accepted)
      if (c == 'd' || c == 'D') c = 'e';
    char* strtodEnd = nullptr;
    const double expected = accepted.empty() ? 0.0 : std::strtod(accepted.c_str(), &strtodEnd);
    SCOPED_TRACE(text);
    // strtodEnd is still null when nothing was accepted.
    if (!accepted.empty()) {
      EXPECT_EQ(*strtodEnd, '\0');  // strtod takes all of it
    }
    // Comparing bytes also tells -0 from 0.
    EXPECT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " vs " << expected;
  }
}

// Decimal texts around the limits of the short-number conversion (15 digits, 10^22).
TEST(ReadNumberText, EqualsStrtodForManyDigitsAndExponents) {
  std::mt19937 rng(777);
  std::uniform_int_distribution<int> digitCount(1, 22), digit(0, 9), exponent(-45, 45), letter(0, 3);
  const char letters[] = "eEdD";
  for (int round = 0; round < 50000; ++round) {
    const int n = digitCount(rng);
    std::string text;
    // -1 and n match no i, so the number gets no point; 0 puts it in front, as in ".25".
    const int point = std::uniform_int_distribution<int>(-1, n)(rng);
    for (int i = 0; i < n; ++i) {
      if (i == point) text += '.';
      text += static_cast<char>('0' + digit(rng));
    }
    std::string forStrtod = text;
    if (round % 3 != 0) {
      const std::string e = std::to_string(exponent(rng));
      text += letters[letter(rng)] + e;
      forStrtod += "e" + e;
    }
    SCOPED_TRACE(text);
    const double value = readNumberText(text.c_str());
    const double expected = std::strtod(forStrtod.c_str(), nullptr);
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " vs " << expected;
  }
}

}  // namespace
