/*
 * Reads the lines in their fixed order, since what a line means depends on those before it: scale,
 * cell, species and counts, mode, then coordinates. The cell is scaled once, before the atoms, and
 * the same scale later serves Cartesian coordinates. Atoms go to FrameBuilder species by species,
 * as many as the counts say, and reading stops after the last of them. Helpers return an error
 * with the reader's current line number, which readPoscar passes on at once.
 */
#include "formats/poscar.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "formats/elements.h"
#include "formats/frame_builder.h"
#include "formats/text_fields.h"

namespace {

using Vector = std::array<double, 3>;

// Takes one line from in and leaves exactly least values in numbers. Further fields are not looked
// at, which is what lets flags or labels follow the coordinates.
std::optional<FormatError> readNumbers(LineReader& in, const std::string& what, std::size_t least,
                                       std::vector<double>& numbers) {
  std::string_view line;
  if (!in.next(line)) return missingLine(in, "expected " + what);
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  if (fields.size() < least)
    return FormatError{in.lineNumber(), "expected " + what + ", found " + std::to_string(fields.size()) + " columns"};
  numbers.resize(least);
  for (std::size_t k = 0; k < least; ++k)
    if (!parseReal(fields[k], numbers[k]))
      return FormatError{in.lineNumber(), "expected " + what + ", found " + quotedField(fields[k])};
  return std::nullopt;
}

// The triple product a · (b × c). It is negative for a left-handed set of vectors, so the caller
// takes its absolute value as the volume.
double determinant(const Vector& a, const Vector& b, const Vector& c) {
  return a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) + a[2] * (b[0] * c[1] - b[1] * c[0]);
}

bool isNumber(std::string_view text) {
  double value;
  return parseReal(text, value);
}

// A name that starts with "/" or "_" comes out empty; readPoscar later turns it into "X".
std::string_view speciesName(std::string_view name) { return name.substr(0, name.find_first_of("/_")); }

bool isElementSymbol(std::string_view word) {
  // Goes up through the atomic numbers until elementSymbol() returns empty text, which ends the
  // table. The comparison is exact, so the word must have the same case as the symbol.
  for (long long z = 1; !elementSymbol(z).empty(); ++z)
    if (elementSymbol(z) == word) return true;
  return false;
}

// Works on fields already split from the current line and does not read another. One field that is
// no count refuses the line, so words after the counts are an error.
std::optional<FormatError> readCounts(const LineReader& in, const std::vector<std::string_view>& fields,
                                      std::vector<std::uint64_t>& counts) {
  counts.clear();
  for (const std::string_view field : fields) {
    std::uint64_t count = 0;
    if (!parseCount(field, count))
      return FormatError{in.lineNumber(), "expected atom counts, found " + quotedField(field)};
    counts.push_back(count);
  }
  return std::nullopt;
}

}  // namespace

std::optional<FormatError> readPoscar(LineReader& in, Frame& frame) {
  FrameBuilder builder(frame);
  std::string_view line;
  if (!in.next(line)) return missingLine(in, "expected the comment line");
  std::vector<std::string_view> commentFields;
  splitFields(line, commentFields);
  // Copied into strings because the views end with the next in.next(), and the words are needed
  // again when the counts line has no names.
  const std::vector<std::string> comment(commentFields.begin(), commentFields.end());

  // The scale: one number or three.
  if (!in.next(line)) return missingLine(in, "expected the scale factor");
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  Vector scale{1.0, 1.0, 1.0};
  double volume = 0.0;
  // The second field decides, so a remark after a single scale, as in "1.0 angstrom units here",
  // does not make it three.
  const std::size_t scaleCount = fields.size() >= 3 && isNumber(fields[1]) ? 3 : 1;
  // Has to come before the loop, which reads fields[0] even when the line is blank.
  if (fields.empty()) return FormatError{in.lineNumber(), "expected the scale factor, found \"\""};
  for (std::size_t k = 0; k < scaleCount; ++k) {
    // A negative number is a volume only when it stands alone; among three it is refused, and zero
    // is refused in both forms.
    if (!parseReal(fields[k], scale[k]) || scale[k] == 0.0 || (scaleCount == 3 && scale[k] < 0.0))
      return FormatError{in.lineNumber(), "expected the scale factor, found " + quotedField(fields[k])};
  }
  if (scaleCount == 1) {
    if (scale[0] < 0.0) volume = -scale[0];
    scale = {scale[0], scale[0], scale[0]};
  }

  std::array<Vector, 3> cell{};
  std::vector<double> numbers;
  for (std::size_t v = 0; v < 3; ++v) {
    if (auto error = readNumbers(in, "3 numbers of a cell vector", 3, numbers)) return error;
    cell[v] = {numbers[0], numbers[1], numbers[2]};
  }
  if (volume > 0.0) {
    // Lengths grow with the cube root of the volume: a cube of edge 2 has det 8, so a scale line
    // of -64 gives the factor cbrt(64 / 8) = 2 and edges of 4. The factor replaces scale, so
    // Cartesian coordinates are stretched by it too.
    const double det = std::fabs(determinant(cell[0], cell[1], cell[2]));
    if (!(det > 0.0)) return FormatError{in.lineNumber(), "expected cell vectors that span a volume"};
    const double factor = std::cbrt(volume / det);
    if (!std::isfinite(factor) || factor <= 0.0) return FormatError{in.lineNumber(), kOutOfRange};
    scale = {factor, factor, factor};
  }
  // scale[k] belongs to Cartesian axis k, not to vector k, so it multiplies the same component of
  // a, b and c.
  for (Vector& vector : cell)
    for (std::size_t k = 0; k < 3; ++k) vector[k] *= scale[k];
  Cell frameCell;
  frameCell.a = cell[0];
  frameCell.b = cell[1];
  frameCell.c = cell[2];
  // Checked after scaling, since finite numbers can overflow in the product.
  if (!isFiniteCell(frameCell)) return FormatError{in.lineNumber(), kOutOfRange};

  // Species names (VASP 5) or counts (VASP 4).
  if (!in.next(line)) return missingLine(in, "expected the atom counts");
  splitFields(line, fields);
  if (fields.empty()) return FormatError{in.lineNumber(), "expected the atom counts, found \"\""};
  std::vector<std::string> names;
  std::vector<std::uint64_t> counts;
  std::uint64_t firstCount = 0;
  // A first field that is a count means there is no names line; otherwise this line holds the
  // names and the next one the counts.
  if (!parseCount(fields[0], firstCount)) {
    for (const std::string_view field : fields) names.emplace_back(speciesName(field));
    if (!in.next(line)) return missingLine(in, "expected the atom counts");
    splitFields(line, fields);
    if (fields.size() != names.size())
      return FormatError{in.lineNumber(), "expected " + std::to_string(names.size()) + " atom counts, found " +
                                              std::to_string(fields.size())};
  }
  if (auto error = readCounts(in, fields, counts)) return error;
  if (names.empty()) {
    // The comment serves as names only if it has one word per count and each is an element symbol:
    // "Fe O" over "2 3" gives two Fe and three O, while "iron oxide" does not.
    bool namesInComment = comment.size() == counts.size();
    for (const std::string& word : comment) namesInComment = namesInComment && isElementSymbol(speciesName(word));
    // The letters run from A to Z for 0 to 25, then a number is added: 26 is "A1", 27 is "B1" and
    // 52 is "A2".
    for (std::size_t i = 0; i < counts.size(); ++i)
      names.push_back(namesInComment ? std::string(speciesName(comment[i]))
                                     : std::string(1, static_cast<char>('A' + i % 26)) +
                                           (i >= 26 ? std::to_string(i / 26) : std::string()));
  }
  for (std::string& name : names)
    if (name.empty()) name = "X";

  // Optional selective dynamics, then the coordinate mode.
  if (!in.next(line)) return missingLine(in, "expected Direct or Cartesian");
  std::string_view mode = trimBlanks(line);
  if (!mode.empty() && (mode[0] == 'S' || mode[0] == 's')) {
    if (!in.next(line)) return missingLine(in, "expected Direct or Cartesian");
    mode = trimBlanks(line);
  }
  // Anything else, a blank line included, means direct coordinates.
  const bool cartesian = !mode.empty() && (mode[0] == 'C' || mode[0] == 'c' || mode[0] == 'K' || mode[0] == 'k');

  std::uint64_t total = 0;
  for (const std::uint64_t count : counts) total += count;
  const std::optional<std::uint64_t> left = in.bytesLeft();
  // The cap ties the reservation to the data, so a huge count in a short file does not ask for
  // huge memory: 800 bytes left cap it at 101 atoms.
  builder.reserve(total, left ? *left / 8 + 1 : 65536);
  for (std::size_t s = 0; s < counts.size(); ++s) {
    for (std::uint64_t i = 0; i < counts[s]; ++i) {
      if (auto error = readNumbers(in, "3 coordinates", 3, numbers)) return error;
      Vector p{};
      if (cartesian) {
        for (std::size_t k = 0; k < 3; ++k) p[k] = numbers[k] * scale[k];
      } else {
        // A sum of the scaled cell vectors weighted by the three fractions: 0.5 0.5 0.5 in a cube
        // of edge 4 gives 2 2 2.
        for (std::size_t k = 0; k < 3; ++k)
          p[k] = numbers[0] * cell[0][k] + numbers[1] * cell[1][k] + numbers[2] * cell[2][k];
      }
      if (!builder.add(p[0], p[1], p[2], names[s])) return FormatError{in.lineNumber(), kOutOfRange};
    }
  }
  frame.cell = frameCell;
  return std::nullopt;
}
