/*
 * Checks formatSignificant in three ways: a table of exact texts, special values and odd digit
 * counts, and a read back through readNumberText. The results are compared as whole strings, so
 * the trailing point, the dropped zeros and the width of the exponent are all fixed here.
 */
#include "paramfile/format_significant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/number_text.h"

namespace {

// With n = 5, 25000 stays plain while 2e5 turns into 2.e+005, and below 0.1 the exponent form also
// takes over. The form is chosen before rounding, so 99999.6 gives 100000. The point stays unless
// the integer part already uses up n digits: 100 gives "100.", but 250 with n = 3 gives "250".
TEST(FormatSignificant, ExamplesAndEdgeCases) {
  struct Case {
    double value;
    int n;
    const char* text;
  } cases[] = {
      {0, 5, "0."},
      {-0.0, 5, "0."},
      {1, 5, "1."},
      {100, 5, "100."},
      {2.5, 5, "2.5"},
      {-3.25, 5, "-3.25"},
      {0.5, 5, "0.5"},
      {0.1, 5, "0.1"},
      {0.05, 5, "5.e-002"},
      {25.5, 5, "25.5"},
      {2e5, 5, "2.e+005"},
      {1e10, 5, "1.e+010"},
      {2.0 / 3, 5, "0.66667"},
      {1.0 / 3, 5, "0.33333"},
      {250, 3, "250"},
      {25000, 5, "25000"},
      {12345.6, 5, "12346"},
      {99999.6, 5, "100000"},
      {9.96, 2, "10."},
      {0.99999, 3, "1."},
      {0.7000000000000001, 5, "0.7"},
      {123456, 5, "1.2346e+005"},
      {-0.001234, 3, "-1.23e-003"},
      {9.9996e-5, 4, "1.e-004"},
      {1.5e-310, 5, "1.5e-310"},
      {1.7976931348623157e308, 5, "1.7977e+308"},
      {0.12345, 4, "0.1235"},  // half up: the 17-digit expansion is 0.12345000000000000
      {2.675, 3, "2.67"},      // stored as 2.67499999999999982..., 17 digits 2.6749999999999998
      {0.125, 2, "0.13"},      // exactly half: up, where a printf would round to even
      {1.005, 3, "1."},        // 1.00499999999999989... -> 17 digits 1.0049999999999999
      {-12.5, 2, "-13"},
      {0.15, 1, "0.1"},
      {1.5, 1, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.value << " n=" << c.n);
    EXPECT_EQ(formatSignificant(c.value, c.n), c.text);
  }
}

TEST(FormatSignificant, NonFiniteAndOddDigitCounts) {
  EXPECT_EQ(formatSignificant(std::numeric_limits<double>::infinity(), 5), "inf");
  EXPECT_EQ(formatSignificant(-std::numeric_limits<double>::infinity(), 5), "-inf");
  EXPECT_EQ(formatSignificant(std::numeric_limits<double>::quiet_NaN(), 5), "nan");
  EXPECT_EQ(formatSignificant(2.5, 0), "3");  // n below 1 counts as 1
  // Twenty digits are cut to seventeen.
  EXPECT_EQ(formatSignificant(0.1, 20), "0.10000000000000001");
}

// Every text reads back with the number rule to the value rounded to n digits.
TEST(FormatSignificant, ReadsBackAsTheRoundedValue) {
  for (double v : {3.14159265, -2718.28, 6.02214076e23, 1.602e-19, 0.000999995, 42.0}) {
    const std::string text = formatSignificant(v, 5);
    SCOPED_TRACE(text);
    const double back = readNumberText(text.c_str());
    // Rounding to five digits moves a value by at most half a unit of the fifth digit, which is
    // 5e-5 of it at worst.
    EXPECT_NEAR(back, v, std::fabs(v) * 5e-5);
    EXPECT_EQ(formatSignificant(back, 5), text);
  }
}

}  // namespace
