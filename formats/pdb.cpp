/*
 * Walks the text line by line and turns the atom records of the first model into StructureAtoms,
 * which StructureBuilder adds to the frame in file order. Cell records go straight to the frame,
 * while CONECT records are only collected as pairs of serials. Once the whole text is read, the
 * builder is finished and the pairs are translated into atom indices through the frame's ids. An
 * error on the way clears the frame and is returned with its line number.
 */
#include "formats/pdb.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "formats/structure_builder.h"
#include "formats/structure_frame.h"
#include "formats/text_fields.h"

namespace {

constexpr std::size_t kCoordinates = 30;  // columns 31-54: x, y, z in 8 columns each

// Clearing bit 0x20 turns a lower-case letter into its capital, so name must be given in capitals.
// Only the beginning is compared: "END" also matches a line that starts with ENDMDL.
bool isRecord(std::string_view line, std::string_view name) {
  if (line.size() < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((line[i] & ~0x20) != name[i]) return false;
  return true;
}

// Columns first to first + width - 1 (counted from 1), as far as the line goes.
std::string_view columns(std::string_view line, std::size_t first, std::size_t width) {
  // substr throws when it starts past the end of the line, so a short line gives an empty field
  // here instead.
  if (line.size() < first) return {};
  return line.substr(first - 1, width);
}

std::string columnRange(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// A decimal integer, or hybrid-36 ("A0000" is 100000 in 5 columns, "A000" 10000 in 4).
std::optional<std::int64_t> readInteger(std::string_view field) {
  const std::string_view text = trimBlanks(field);
  long long value = 0;
  if (parseInteger(text, value)) return value;
  // A hybrid-36 number fills its field, so text that lost blanks in trimming is refused.
  if (text.size() != field.size() || text.empty()) return std::nullopt;
  // The first letter sets the case for the whole field; "Ab000" mixes both and gives no number.
  const bool upper = text[0] >= 'A' && text[0] <= 'Z';
  if (!upper && !(text[0] >= 'a' && text[0] <= 'z')) return std::nullopt;
  std::int64_t n = 0;
  for (const char c : text) {
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (upper && c >= 'A' && c <= 'Z') {
      digit = c - 'A' + 10;
    } else if (!upper && c >= 'a' && c <= 'z') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    n = n * 36 + digit;
  }
  std::int64_t power36 = 1, power10 = 1;
  for (std::size_t i = 1; i < text.size(); ++i) power36 *= 36;
  for (std::size_t i = 0; i < text.size(); ++i) power10 *= 10;
  // Shifts the base-36 value so that counting goes on after the decimals. "A0000" is 10 * 36^4 =
  // 16796160, less the same amount, plus 10^5: 100000. Capitals end with "ZZZZZ" at 43770015, and
  // the 26 * 36^4 added for small letters makes "a0000" the next number, 43770016.
  return n - 10 * power36 + power10 + (upper ? 0 : 26 * power36);
}

std::optional<FormatError> readCoordinates(std::string_view line, std::uint64_t number, StructureAtom& atom) {
  // The line has to reach column 54, which also keeps the substr calls below within it.
  if (line.size() < kCoordinates + 24)
    return FormatError{number,
                       "expected coordinates in columns 31-54, found " + std::to_string(line.size()) + " columns"};
  double* p[3] = {&atom.x, &atom.y, &atom.z};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::string_view field = trimBlanks(line.substr(kCoordinates + 8 * k, 8));
    if (!parseReal(field, *p[k]))
      return FormatError{
          number, "expected a number in " + columnRange(kCoordinates + 8 * k + 1, 8) + ", found " + quotedField(field)};
  }
  return std::nullopt;
}

std::optional<FormatError> readCell(std::string_view line, std::uint64_t number, Frame& frame) {
  // First column and width of a, b, c and the three angles: {34, 7} is columns 34-40.
  static constexpr std::size_t kFields[6][2] = {{7, 9}, {16, 9}, {25, 9}, {34, 7}, {41, 7}, {48, 7}};
  double p[6];
  for (std::size_t k = 0; k < 6; ++k) {
    const std::string_view field = trimBlanks(columns(line, kFields[k][0], kFields[k][1]));
    if (!parseReal(field, p[k]))
      return FormatError{number, "expected a number in " + columnRange(kFields[k][0], kFields[k][1]) +
                                     " of CRYST1, found " + quotedField(field)};
  }
  return setStructureCell(p, number, "CRYST1", frame);
}

StructureAtom atomOf(std::string_view line) {
  StructureAtom atom;
  atom.serial = readInteger(columns(line, 7, 5));
  // Kept with its blanks as well as trimmed, because the builder passes the untrimmed columns to
  // elementOfAtom when the element columns do not settle the species.
  atom.nameColumns = columns(line, 13, 4);
  atom.name = trimBlanks(atom.nameColumns);
  const std::string_view altloc = columns(line, 17, 1);
  // A blank stands for no alternate location, also when the line ends before column 17.
  atom.altloc = altloc.empty() ? ' ' : altloc[0];
  atom.residueName = trimBlanks(columns(line, 18, 4));
  atom.chain = trimBlanks(columns(line, 22, 1));
  // An unreadable residue number becomes 0, whereas an unreadable serial stays empty and later
  // costs the whole frame its ids.
  atom.residueNumber = readInteger(columns(line, 23, 4)).value_or(0);
  atom.insertion = trimBlanks(columns(line, 27, 1));
  const std::string_view element = trimBlanks(columns(line, 77, 2));
  // Digits in columns 77-78, such as the end of a line number, leave the element unset, and the
  // species then comes from the names.
  bool letters = !element.empty();
  for (const char c : element) letters = letters && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'));
  if (letters) atom.element = element;
  return atom;
}

// The serials a CONECT record joins: its first atom (columns 7-11) with each of the
// others (12-16, 17-21, 22-26, 27-31). Fields that are blank or not numbers are passed over.
void readConect(std::string_view line, std::vector<std::array<std::int64_t, 2>>& pairs) {
  const std::optional<std::int64_t> from = readInteger(columns(line, 7, 5));
  if (!from) return;
  for (std::size_t first = 12; first <= 27; first += 5)
    if (const std::optional<std::int64_t> to = readInteger(columns(line, first, 5))) pairs.push_back({*from, *to});
}

// The CONECT pairs as atom indices, when every atom read has a serial.
void setFileBonds(const std::vector<std::array<std::int64_t, 2>>& serialPairs, Frame& frame) {
  const std::vector<std::int64_t>& ids = frame.identity.ids;
  // The ids are either complete or cleared by StructureBuilder::finish(); without them serials
  // cannot be matched to atoms.
  if (serialPairs.empty() || ids.size() != frame.atomCount()) return;
  std::unordered_map<std::int64_t, std::int32_t> indexOf;
  for (std::size_t i = ids.size(); i-- > 0;) indexOf[ids[i]] = static_cast<std::int32_t>(i);  // the first wins
  for (const auto& [p, q] : serialPairs) {
    const auto a = indexOf.find(p), b = indexOf.find(q);
    // Drops a pair when one serial belongs to no atom kept, as with a conformation that was passed
    // over, and a pair that joins an atom to itself.
    if (a == indexOf.end() || b == indexOf.end() || a->second == b->second) continue;
    frame.bondPairs.push_back({std::min(a->second, b->second), std::max(a->second, b->second)});
  }
  // A bond listed from both ends, 5 to 6 and 6 to 5, has given the same ordered pair twice.
  // Sorting brings equal pairs together, as unique() needs.
  std::sort(frame.bondPairs.begin(), frame.bondPairs.end());
  frame.bondPairs.erase(std::unique(frame.bondPairs.begin(), frame.bondPairs.end()), frame.bondPairs.end());
}

}  // namespace

std::optional<FormatError> readPdb(std::string bytes, Frame& frame) {
  replaceNonText(bytes);
  StructureBuilder builder(frame, AtomNameColumns::Pdb);
  bool reading = true;  // within the first model
  bool cellSeen = false;
  bool inModel = false;  // atoms seen since the last MODEL, ENDMDL or END
  std::uint64_t models = 0;
  std::uint64_t number = 0;
  std::vector<std::array<std::int64_t, 2>> conect;  // pairs of serials
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line = std::string_view(bytes).substr(start, end - start);
    start = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (isRecord(line, "ATOM") || isRecord(line, "HETA")) {
      // Counts stretches of atoms rather than MODEL lines, so a file without MODEL has one model
      // and an empty model is not counted.
      if (!inModel) ++models;
      inModel = true;
      // Atoms of later models are counted but not parsed, so a bad number there is no error.
      if (!reading) continue;
      StructureAtom atom = atomOf(line);
      if (auto error = readCoordinates(line, number, atom)) {
        frame.clear();
        return error;
      }
      if (!builder.add(atom)) {
        frame.clear();
        return FormatError{number, kOutOfRange};
      }
    } else if (isRecord(line, "CONECT")) {
      // Collected whether or not the first model has ended, as these records usually follow the
      // last model.
      readConect(line, conect);
    } else if (isRecord(line, "CRYS")) {
      // The first CRYST1 decides; later ones are not even parsed.
      if (cellSeen) continue;
      cellSeen = true;
      if (auto error = readCell(line, number, frame)) {
        frame.clear();
        return error;
      }
    } else if (isRecord(line, "MODE") || isRecord(line, "ENDM") ||
               (isRecord(line, "END") && trimBlanks(line).size() == 3)) {
      // A MODEL line before the first atom must not end the reading, hence the test for atoms.
      if (inModel && builder.count() > 0) reading = false;
      inModel = false;
    }
  }
  if (builder.count() == 0) {
    frame.clear();
    return FormatError{number + 1, "expected atoms (ATOM or HETATM records), found the end of the file"};
  }
  builder.finish();
  setFileBonds(conect, frame);
  if (models > 1) frame.notices.push_back({0, std::to_string(models) + " models; the first was read"});
  return std::nullopt;
}
