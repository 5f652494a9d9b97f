// Numbers of the foreign formats read in place must equal what the native atom file's
// number reader gives for the same text, bit for bit, and be refused exactly when that
// reader would not take the whole text.

#include "formats/text_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

#include "model/number_text.h"

namespace {

// What the native reader makes of the whole text: nullopt when it stops early or the
// value is not finite.
std::optional<double> nativeReading(const std::string& text) {
  const char* end = nullptr;
  const double value = readNumberText(text.c_str(), &end);
  if (text.empty() || text[0] == ' ' || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

TEST(TextFields, NumbersAsTheNativeReaderReadsThem) {
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "+1.5",
                                    ".5",
                                    "5.",
                                    "1e5",
                                    "1E-5",
                                    "2.5e+22",
                                    "1e23",
                                    "1e-23",
                                    "0.05.44",
                                    "1e",
                                    "1e+",
                                    "-",
                                    ".",
                                    "nan",
                                    "inf",
                                    "0x10",
                                    "1d5",
                                    "1.5D-3",
                                    "1e999",
                                    "-1e999",
                                    "1e-400",
                                    "123456789012345",
                                    "1234567890123456",
                                    "0.000000000000000000000000012",
                                    "00012.5000",
                                    "+-1",
                                    "--1",
                                    "1 2"};
  std::mt19937_64 rng(5);
  const char alphabet[] = "0123456789.-+eE";
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    const int length = 1 + static_cast<int>(rng() % 24);
    for (int k = 0; k < length; ++k) text += alphabet[rng() % (sizeof alphabet - 1)];
    texts.push_back(text);
  }
  for (int i = 0; i < 200000; ++i) {  // well-formed numbers of every size
    char text[64];
    double v;
    const std::uint64_t bits = rng();
    std::memcpy(&v, &bits, sizeof v);
    if (!std::isfinite(v)) continue;
    const int precision = 1 + static_cast<int>(rng() % 17);
    std::snprintf(text, sizeof text, rng() % 2 ? "%.*g" : "%.*e", precision, v);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double value = 12345.0;
    const bool read = parseReal(text, value);
    const std::optional<double> native = nativeReading(text);
    ASSERT_EQ(read, native.has_value()) << text;
    if (read) {
      ASSERT_EQ(std::memcmp(&value, &*native, sizeof value), 0) << text << " " << value << " " << *native;
    }
  }
}

}  // namespace
