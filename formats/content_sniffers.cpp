#include "formats/content_sniffers.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/text_fields.h"

namespace {

constexpr std::size_t kPdbLinesChecked = 8;
constexpr long long kLastElement = 118;

// The whole lines of head (LF or CR LF ends): a last line without a line end may be cut
// when head is the start of a longer file, so it is left out unless head is shorter
// than what detection reads (then it is the file's whole last line).
std::vector<std::string_view> wholeLines(std::string_view head, std::size_t wanted = SIZE_MAX) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (lines.size() < wanted && start < head.size()) {
    std::size_t end = head.find('\n', start);
    if (end == std::string_view::npos) {
      if (head.size() >= kSniffBytes) break;
      end = head.size();
    }
    std::string_view line = head.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::size_t firstNonBlank(const std::vector<std::string_view>& lines) {
  std::size_t i = 0;
  while (i < lines.size() && isBlankLine(lines[i])) ++i;
  return i;
}

bool isReal(std::string_view field) {
  double value;
  return parseReal(field, value);
}

bool allReal(const std::vector<std::string_view>& fields) { return std::all_of(fields.begin(), fields.end(), isReal); }

bool allPositiveCounts(const std::vector<std::string_view>& fields) {
  return !fields.empty() && std::all_of(fields.begin(), fields.end(), [](std::string_view f) {
    std::uint64_t n;
    return parseCount(f, n) && n > 0;
  });
}

bool isPdbRecordName(std::string_view line) {
  static constexpr std::array<std::string_view, 52> kRecords = {
      "HEADER", "OBSLTE", "TITLE",  "SPLIT",  "CAVEAT", "COMPND", "SOURCE", "KEYWDS", "EXPDTA", "NUMMDL", "MDLTYP",
      "AUTHOR", "REVDAT", "SPRSDE", "JRNL",   "REMARK", "DBREF",  "DBREF1", "DBREF2", "SEQADV", "SEQRES", "MODRES",
      "HET",    "HETNAM", "HETSYN", "FORMUL", "HELIX",  "SHEET",  "SSBOND", "LINK",   "CISPEP", "SITE",   "CRYST1",
      "ORIGX1", "ORIGX2", "ORIGX3", "SCALE1", "SCALE2", "SCALE3", "MTRIX1", "MTRIX2", "MTRIX3", "MODEL",  "ATOM",
      "ANISOU", "TER",    "HETATM", "ENDMDL", "CONECT", "MASTER", "END",    "USER"};
  // The name fills columns 1-6, left-justified: "ATOM  ", "END".
  std::string_view name = line.substr(0, 6);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return std::find(kRecords.begin(), kRecords.end(), name) != kRecords.end();
}

// An atom line of GRO: residue number in columns 1-5, atom number in 16-20 (digits,
// blank-padded; GROMACS wraps both), coordinates from column 21 in fields of the width
// between the first two decimal points.
bool isGroAtomLine(std::string_view line) {
  constexpr std::size_t kStart = 20;
  if (line.size() < kStart + 3 * 5) return false;
  auto digitsOrBlanks = [](std::string_view field) {
    const std::string_view number = trimBlanks(field);
    return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digitsOrBlanks(line.substr(0, 5)) || !digitsOrBlanks(line.substr(15, 5))) return false;
  const std::string_view numbers = line.substr(kStart);
  const std::size_t first = numbers.find('.');
  if (first == std::string_view::npos) return false;
  const std::size_t second = numbers.find('.', first + 1);
  if (second == std::string_view::npos) return false;
  const std::size_t width = second - first;
  if (numbers.size() < 3 * width) return false;
  for (std::size_t k = 0; k < 3; ++k)
    if (!isReal(trimBlanks(numbers.substr(k * width, width)))) return false;
  return true;
}

// An XYZ atom line with an atomic number as its species.
bool isNumberedXyzAtom(std::string_view line) {
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  long long z = 0;
  return fields.size() >= 4 && parseInteger(fields[0], z) && z >= 1 && z <= kLastElement && isReal(fields[1]) &&
         isReal(fields[2]) && isReal(fields[3]);
}

bool looksLikeNumberedXyz(const std::vector<std::string_view>& lines, std::size_t first) {
  std::uint64_t count = 0;
  if (!parseCount(trimBlanks(lines[first]), count) || count == 0) return false;
  const std::size_t atoms = first + 2;
  const std::size_t seen = static_cast<std::size_t>(std::min<std::uint64_t>(count, lines.size() - atoms));
  for (std::size_t i = atoms; i < atoms + seen; ++i)
    if (!isNumberedXyzAtom(lines[i])) return false;
  if (seen < count) return true;  // the frame goes on beyond the bytes read
  if (atoms + seen == lines.size()) return true;
  std::uint64_t next = 0;
  const std::string_view after = trimBlanks(lines[atoms + seen]);
  return after.empty() || parseCount(after, next);
}

// Native lines end at LF, CR or CR LF; a byte 0x1A ends the data.
std::vector<std::string_view> nativeLines(std::string_view head) {
  head = head.substr(0, head.find('\x1a'));
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = head.find_first_of("\r\n", start);
    if (end == std::string_view::npos) return lines;  // the reader leaves an unended line too
    lines.push_back(head.substr(start, end - start));
    start = end + 1;
    if (head[end] == '\r' && start < head.size() && head[start] == '\n') ++start;
  }
}

bool isNativeSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\0'; }

bool isNativeAtomLine(std::string_view line) {
  std::array<std::string_view, 4> tokens;
  std::size_t count = 0, i = 0;
  while (count < tokens.size()) {
    while (i < line.size() && isNativeSeparator(line[i])) ++i;
    if (i == line.size()) return false;
    const std::size_t start = i;
    while (i < line.size() && !isNativeSeparator(line[i])) ++i;
    tokens[count++] = line.substr(start, i - start);
  }
  return isReal(tokens[0]) && isReal(tokens[1]) && isReal(tokens[2]);
}

bool isNativeComment(std::string_view line) {
  return !line.empty() && std::string_view("!#/Cc").find(line[0]) != std::string_view::npos;
}

// The count line of an XYZ file and what follows it, when the full check above refuses
// the file (an atom line too short, bytes that are not text): the first non-blank line is
// a count above 0, alone, and neither the comment nor the first atom line reads as a
// native atom line (three numbers and a name), which keeps native files that start with
// a number of atoms native. The first atom line, "" when the file ends before it.
std::optional<std::string_view> afterXyzCount(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head);
  const std::size_t first = firstNonBlank(lines);
  std::uint64_t count = 0;
  if (first >= lines.size() || !parseCount(trimBlanks(lines[first]), count) || count == 0) return std::nullopt;
  for (std::size_t i = first + 1; i < std::min(first + 3, lines.size()); ++i)
    if (isNativeAtomLine(lines[i])) return std::nullopt;
  return first + 2 < lines.size() ? lines[first + 2] : std::string_view();
}

}  // namespace

bool startsWithXyzCount(std::string_view head) { return afterXyzCount(head).has_value(); }

bool startsLikeXyz(std::string_view head) {
  const std::optional<std::string_view> atom = afterXyzCount(head);
  if (!atom) return false;
  std::vector<std::string_view> fields;
  splitFields(*atom, fields);
  return !fields.empty() && !isReal(fields[0]);
}

bool looksLikeLammpsDump(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head, 64);
  const std::size_t first = firstNonBlank(lines);
  if (first == lines.size()) return false;
  const std::string_view line = trimBlanks(lines[first]);
  return line == "ITEM: TIMESTEP" || line == "ITEM: UNITS" || line == "ITEM: TIME";
}

bool looksLikePdb(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head, 64);
  std::size_t checked = 0;
  for (const std::string_view line : lines) {
    if (isBlankLine(line)) continue;
    if (!isPdbRecordName(line)) return false;
    if (++checked == kPdbLinesChecked) break;
  }
  return checked > 0;
}

bool looksLikeCif(std::string_view head) {
  for (const std::string_view line : wholeLines(head)) {
    const std::string_view text = trimBlanks(line);
    if (text.empty() || text[0] == '#') continue;
    if (text.size() < 5) return false;
    std::string_view tag = text.substr(0, 5);
    return (tag[0] == 'd' || tag[0] == 'D') && (tag[1] == 'a' || tag[1] == 'A') && (tag[2] == 't' || tag[2] == 'T') &&
           (tag[3] == 'a' || tag[3] == 'A') && tag[4] == '_';
  }
  return false;
}

bool looksLikeGro(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head, 8);
  std::uint64_t count = 0;
  if (lines.size() < 3 || !parseCount(trimBlanks(lines[1]), count)) return false;
  if (count == 0) {
    std::vector<std::string_view> box;
    splitFields(lines[2], box);
    return (box.size() == 3 || box.size() == 9) && allReal(box);
  }
  // The first few atom lines (a title and a count alone say nothing).
  const std::size_t atoms =
      std::min<std::size_t>(lines.size() - 2, static_cast<std::size_t>(std::min<std::uint64_t>(count, 5)));
  for (std::size_t i = 2; i < 2 + atoms; ++i)
    if (!isGroAtomLine(lines[i])) return false;
  return atoms > 0;
}

bool looksLikePoscar(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head, 8);
  if (lines.size() < 6) return false;
  std::vector<std::string_view> fields;
  splitFields(lines[1], fields);
  if ((fields.size() != 1 && fields.size() != 3) || !allReal(fields)) return false;
  for (std::size_t i = 2; i < 5; ++i) {
    splitFields(lines[i], fields);
    if (fields.size() != 3 || !allReal(fields)) return false;
  }
  splitFields(lines[5], fields);
  if (allPositiveCounts(fields)) return true;  // VASP 4: the counts, no names
  if (fields.empty() || std::any_of(fields.begin(), fields.end(), isReal) || lines.size() < 7) return false;
  const std::size_t names = fields.size();
  splitFields(lines[6], fields);
  return fields.size() == names && allPositiveCounts(fields);
}

bool looksLikeXyz(std::string_view head) {
  const std::vector<std::string_view> lines = wholeLines(head);
  std::size_t first = firstNonBlank(lines);
  std::uint64_t count = 0;
  // Frames without atoms (a count of 0 and a comment) may come first: the first frame
  // with atoms tells, or the end of a file of empty frames.
  for (;;) {
    if (first >= lines.size() || !parseCount(trimBlanks(lines[first]), count)) return false;
    if (count > 0) break;
    if (first + 1 >= lines.size()) return false;  // no comment line
    if (firstNonBlank(std::vector<std::string_view>(lines.begin() + static_cast<std::ptrdiff_t>(first) + 2,
                                                    lines.end())) == lines.size() - first - 2)
      return true;
    first += 2;
  }
  if (first + 2 >= lines.size()) return false;
  std::vector<std::string_view> fields;
  splitFields(lines[first + 2], fields);
  if (fields.size() >= 4 && !isReal(fields[0])) return isReal(fields[1]) && isReal(fields[2]) && isReal(fields[3]);
  return looksLikeNumberedXyz(lines, first);
}

bool looksLikeNativeAtomFile(std::string_view head) {
  std::size_t data = 0, atoms = 0;
  for (const std::string_view line : nativeLines(head)) {
    if (isNativeComment(line)) continue;
    ++data;
    if (isNativeAtomLine(line)) ++atoms;
  }
  return data == 0 || 2 * atoms >= data;
}
