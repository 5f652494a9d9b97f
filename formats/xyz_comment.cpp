/*
 * Cuts a comment line into key/value pairs and turns the pairs it knows into typed header fields.
 * parseXyzComment has the whole line split first, then hands each known value to the reader for
 * its key. A reader returns nullopt on success or the text of the problem, and the first problem
 * ends the parse. Array and pbc values go through one word splitter, so blanks, commas and either
 * kind of bracket separate words alike.
 */
#include "formats/xyz_comment.h"

#include "formats/text_fields.h"

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// One cursor that only moves forward over the line, so the calls must come in the order atEnd,
// key, takeEquals, value; atEnd skips the blanks that key does not expect. It keeps a view, so the
// text must outlive the scanner.
class CommentScanner {
 public:
  explicit CommentScanner(std::string_view line) : s_(line) {}

  bool atEnd() {
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
    return i_ == s_.size();
  }
  // Looks ahead with its own index, so that without an "=" the cursor stays where the key ended
  // and the key counts as a flag.
  bool takeEquals() {
    std::size_t j = i_;
    while (j < s_.size() && isBlank(s_[j])) ++j;
    if (j == s_.size() || s_[j] != '=') return false;
    i_ = j + 1;
    while (i_ < s_.size() && isBlank(s_[i_])) ++i_;
    return true;
  }
  std::string key() { return i_ < s_.size() && s_[i_] == '"' ? quotedText() : bareText(true); }
  std::string value() {
    if (i_ == s_.size()) return {};
    switch (s_[i_]) {
      case '"': return quotedText();
      case '{': return bracketed('{', '}');
      case '[': return bracketed('[', ']');
      default: return bareText(false);
    }
  }

 private:
  std::string bareText(bool stopAtEquals) {
    std::string out;
    while (i_ < s_.size() && !isBlank(s_[i_]) && !(stopAtEquals && (s_[i_] == '=' || s_[i_] == '"'))) {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) ++i_;
      out += s_[i_++];
    }
    return out;
  }
  std::string quotedText() {
    std::string out;
    ++i_;  // opening quote
    while (i_ < s_.size() && s_[i_] != '"') {
      if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
        ++i_;
        out += s_[i_] == 'n' ? '\n' : s_[i_];
      } else {
        out += s_[i_];
      }
      ++i_;
    }
    if (i_ < s_.size()) ++i_;  // closing quote
    return out;
  }
  // The text between an opening bracket and its match, inner brackets kept.
  std::string bracketed(char open, char close) {
    // Zero because the loop counts the opening bracket itself: [[1,2],[3,4]] runs through depths
    // 1, 2, 1, 2, 1, 0 and yields [1,2],[3,4]. Brackets of the other kind are not counted.
    std::size_t depth = 0;
    const std::size_t start = i_ + 1;
    for (; i_ < s_.size(); ++i_) {
      if (s_[i_] == open) ++depth;
      if (s_[i_] == close && --depth == 0) break;
    }
    const std::string out(s_.substr(start, i_ - start));
    if (i_ < s_.size()) ++i_;
    return out;
  }

  std::string_view s_;
  std::size_t i_ = 0;
};

// Calls take(word) for each word of an array value, words being separated by blanks,
// commas and brackets, until take returns false. Returns whether every word was taken.
template <typename Take>
bool forEachArrayWord(std::string_view text, Take take) {
  std::size_t i = 0;
  auto separator = [](char c) { return isBlank(c) || c == ',' || c == '[' || c == ']' || c == '{' || c == '}'; };
  while (i < text.size()) {
    while (i < text.size() && separator(text[i])) ++i;
    if (i == text.size()) break;
    const std::size_t start = i;
    while (i < text.size() && !separator(text[i])) ++i;
    if (!take(text.substr(start, i - start))) return false;
  }
  return true;
}

// Numbers of an array value.
bool readNumbers(std::string_view text, std::vector<double>& numbers) {
  numbers.clear();
  return forEachArrayWord(text, [&](std::string_view word) {
    double value;
    if (!parseReal(word, value)) return false;
    numbers.push_back(value);
    return true;
  });
}

template <std::size_t N>
std::optional<std::string> readArray(const std::string& key, const std::string& text,
                                     std::optional<std::array<double, N>>& out) {
  std::vector<double> numbers;
  // A word that is no number and a wrong count give the same message, and out stays as it was in
  // both cases.
  if (!readNumbers(text, numbers) || numbers.size() != N)
    return "expected " + std::to_string(N) + " numbers in " + key + ", found " + quotedField(text);
  std::array<double, N> values;
  for (std::size_t i = 0; i < N; ++i) values[i] = numbers[i];
  out = values;
  return std::nullopt;
}

std::optional<std::string> readProperties(const std::string& text, std::vector<XyzProperty>& properties) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t colon = text.find(':', start);
    // Without a further colon the length is huge and substr clips it to the end, so the last part
    // is stored before the loop stops. species:S:1:pos:R:3 gives six parts, while a trailing colon
    // adds an empty seventh and fails the test below.
    parts.emplace_back(std::string_view(text).substr(start, colon - start));
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  const std::string wrong = "expected name:type:count triplets in Properties, found " + quotedField(text);
  if (parts.size() % 3 != 0) return wrong;
  properties.clear();
  for (std::size_t i = 0; i < parts.size(); i += 3) {
    std::uint64_t count = 0;
    const std::string_view type = parts[i + 1];
    // The length test must stand before type[0], since the type may be empty. The bounds on count
    // also keep the cast to int exact.
    if (parts[i].empty() || type.size() != 1 || std::string_view("SIRL").find(type[0]) == std::string_view::npos ||
        !parseCount(parts[i + 2], count) || count == 0 || count > 1000)
      return wrong;
    properties.push_back({std::string(parts[i]), type[0], static_cast<int>(count)});
  }
  return std::nullopt;
}

// pbc: three truth values, or one for every edge.
std::optional<std::string> readPbc(const std::string& text, std::optional<std::array<bool, 3>>& out) {
  std::vector<bool> values;
  const bool read = forEachArrayWord(std::string_view(text), [&](std::string_view word) {
    if (word == "T" || word == "True" || word == "true" || word == "1") {
      values.push_back(true);
    } else if (word == "F" || word == "False" || word == "false" || word == "0") {
      values.push_back(false);
    } else {
      return false;
    }
    return true;
  });
  // Dropping the words read so far makes the count test below report an unknown word too.
  if (!read) values.clear();
  // A pbc key without "=" arrives here as "T" and so means that all three edges repeat.
  if (values.size() == 1) values.assign(3, values.front());
  if (values.size() != 3) return "expected three of T and F in pbc, found " + quotedField(text);
  out = std::array<bool, 3>{values[0], values[1], values[2]};
  return std::nullopt;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> splitKeyValues(std::string_view line) {
  std::vector<std::pair<std::string, std::string>> pairs;
  CommentScanner scan(line);
  while (!scan.atEnd()) {
    std::string key = scan.key();
    std::string value = scan.takeEquals() ? scan.value() : "T";
    pairs.emplace_back(std::move(key), std::move(value));
  }
  return pairs;
}

std::optional<std::string> parseXyzComment(std::string_view line, XyzHeader& header) {
  // Starts afresh, so nothing of an earlier frame's header remains. When a key is repeated, the
  // later valid value replaces the earlier one.
  header = XyzHeader{};
  for (const auto& [key, value] : splitKeyValues(line)) {
    std::optional<std::string> problem;
    if (key == "Lattice") {
      problem = readArray(key, value, header.lattice);
    } else if (key == "Origin") {
      problem = readArray(key, value, header.origin);
    } else if (key == "pbc") {
      problem = readPbc(value, header.pbc);
    } else if (key == "Properties") {
      problem = readProperties(value, header.properties);
      header.declared = true;
    }
    if (problem) return problem;
  }
  if (!header.declared) header.properties = {{"species", 'S', 1}, {"pos", 'R', 3}};
  return std::nullopt;
}
