#include "formats/text_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "model/number_text.h"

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

bool parseReal(std::string_view text, double& value) {
  if (text.empty() || isFieldSeparator(text.front())) return false;
  // The number reader needs a terminated text; fields are short, so copy.
  char local[64];
  std::string longText;
  const char* start;
  if (text.size() < sizeof local) {
    std::memcpy(local, text.data(), text.size());
    local[text.size()] = '\0';
    start = local;
  } else {
    longText.assign(text);
    start = longText.c_str();
  }
  const char* end = nullptr;
  const double number = readNumberText(start, &end);
  if (end != start + text.size() || !std::isfinite(number)) return false;
  value = number;
  return true;
}

bool parseInteger(std::string_view text, long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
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
