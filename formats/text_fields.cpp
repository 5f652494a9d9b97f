/*
 * Cuts lines into fields at blanks and tabs and turns single fields into numbers. A number is
 * accepted only when the whole field was used, so callers can pass a field straight from
 * splitFields and take false as a fault of the file. Real numbers take a quick exact path when
 * they are short enough and otherwise go to the program's general number reader.
 */
#include "formats/text_fields.h"

#include <charconv>
#include <cmath>

#include "model/number_text.h"

// The fields are views into line, so they hold only as long as its text does. Runs of separators
// count as one, so no field is ever empty.
void splitFields(std::string_view line, std::vector<std::string_view>& fields) {
  fields.clear();
  const char* p = line.data();
  const char* end = p + line.size();
  for (;;) {
    while (p != end && isFieldSeparator(*p)) ++p;
    if (p == end) return;
    const char* start = p;
    while (p != end && !isFieldSeparator(*p)) ++p;
    fields.emplace_back(start, static_cast<std::size_t>(p - start));
  }
}

std::size_t countFields(std::string_view line) {
  std::size_t count = 0;
  bool inField = false;
  for (const char c : line) {
    const bool separator = isFieldSeparator(c);
    // A field is counted at its first character, so "a  b" gives 2, the same number splitFields
    // would store.
    if (!separator && !inField) ++count;
    inField = !separator;
  }
  return count;
}

std::string_view trimBlanks(std::string_view line) {
  std::size_t first = 0, last = line.size();
  while (first < last && isFieldSeparator(line[first])) ++first;
  while (last > first && isFieldSeparator(line[last - 1])) --last;
  return line.substr(first, last - first);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The reader of model/number_text.h, which wants terminated text: the field is copied.
bool parseRealCopied(std::string_view text, double& value) {
  char local[64];
  std::string longText;
  const char* start;
  // Strictly less, as the terminating zero needs a place: 63 characters fit in local, 64 go to the
  // string.
  if (text.size() < sizeof local) {
    for (std::size_t i = 0; i < text.size(); ++i) local[i] = text[i];
    local[text.size()] = '\0';
    start = local;
  } else {
    longText.assign(text);
    start = longText.c_str();
  }
  const char* end = nullptr;
  const double number = readNumberText(start, &end);
  // An end short of the last character means that something after the number was left over; value
  // is then not touched.
  if (end != start + text.size() || !std::isfinite(number)) return false;
  value = number;
  return true;
}

}  // namespace

bool parseReal(std::string_view text, double& value) {
  // The code below reads the first character without a check, so empty text has to leave here.
  if (text.empty() || isFieldSeparator(text.front())) return false;
  // The usual numbers are read here, in place: at most 15 significant digits and a
  // scale within 10^22, so the digits and the power of ten are exact doubles and one
  // multiplication or division rounds once, exactly as the number reader does it.
  // Everything else goes to that reader.
  const char* p = text.data();
  const char* last = p + text.size();
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  std::uint64_t mantissa = 0;
  int significant = 0, scale = 0;
  bool anyDigit = false;
  for (; p != last && isDigit(*p); ++p) {
    anyDigit = true;
    // Leading zeros do not count as significant digits, but those after the point still lower the
    // scale: "0.00123" gives mantissa 123 and scale -5, so 123 / 10^5.
    if (mantissa == 0 && *p == '0') continue;
    mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
    if (++significant > 15) return parseRealCopied(text, value);
  }
  if (p != last && *p == '.') {
    for (++p; p != last && isDigit(*p); ++p) {
      anyDigit = true;
      --scale;
      if (mantissa == 0 && *p == '0') continue;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
      if (++significant > 15) return parseRealCopied(text, value);
    }
  }
  if (!anyDigit) return false;
  if (p != last && (*p == 'e' || *p == 'E')) {
    ++p;
    const bool negativeExponent = p != last && *p == '-';
    if (p != last && (*p == '-' || *p == '+')) ++p;
    if (p == last) return false;
    int exponent = 0;
    for (; p != last && isDigit(*p); ++p) {
      exponent = exponent * 10 + (*p - '0');
      // Stopping above 100 keeps exponent from overflowing on a long run of digits; the general
      // reader then decides about the number.
      if (exponent > 100) return parseRealCopied(text, value);
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  // Characters left over need not be a fault: "1.5d3" stops at the "d" and is read by the general
  // reader, which also judges text such as "1.5x".
  if (p != last || scale < -22 || scale > 22) return parseRealCopied(text, value);
  const auto m = static_cast<double>(mantissa);
  // A negative scale divides because 10^-1 and its like are not exact doubles: "12.5" is 125 / 10,
  // rounded once, where 125 * 0.1 would round twice.
  const double magnitude = scale < 0 ? m / kExactPowersOfTen[-scale] : m * kExactPowersOfTen[scale];
  value = negative ? -magnitude : magnitude;
  return true;
}

bool parseInteger(std::string_view text, long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // std::from_chars takes a minus but no plus, so the plus is stepped over here. The digit test
  // after it refuses "+-5", which from_chars alone would then read as -5.
  const bool plus = first != last && *first == '+';
  if (plus) ++first;
  const char* digits = first;
  if (!plus && digits != last && *digits == '-') ++digits;
  if (digits == last || *digits < '0' || *digits > '9') return false;
  const auto result = std::from_chars(first, last, value);
  return result.ec == std::errc() && result.ptr == last;
}

bool parseCount(std::string_view text, std::uint64_t& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') ++first;
  if (first == last || *first < '0' || *first > '9') return false;
  // Read into a local number first, so that a count refused for its size or for trailing
  // characters leaves value as it was.
  std::uint64_t number = 0;
  const auto result = std::from_chars(first, last, number);
  if (result.ec != std::errc() || result.ptr != last || number > 1'000'000'000'000ULL) return false;
  value = number;
  return true;
}

std::string quotedField(std::string_view text) {
  constexpr std::size_t kShown = 24;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (text.size() > kShown) out += "...";
  out += '"';
  return out;
}
