#include "formats/gro.h"

#include <string>
#include <vector>

#include "formats/frame_builder.h"
#include "formats/structure_builder.h"
#include "formats/text_fields.h"

namespace {

constexpr double kAngstromPerNm = 10.0;
constexpr std::size_t kCoordinatesStart = 20;
constexpr std::uint64_t kSmallestAtomLine = 45;  // 20 columns and three 8-column fields

enum class Start { Frame, End, Error };

// Reads the title and count lines. A blank title counts only when the count follows it
// directly; blank lines with nothing after them end the file.
Start readStart(LineReader& in, std::uint64_t& count, FormatError& error) {
  std::string_view line;
  if (!in.next(line)) {
    if (!in.failed()) return Start::End;
    error = missingLine(in, "");
    return Start::Error;
  }
  std::uint64_t blankLines = 0;
  bool haveCount = false;
  if (isBlankLine(line)) {
    blankLines = 1;
    while ((haveCount = in.next(line)) && isBlankLine(line)) ++blankLines;
    if (!haveCount) {
      if (!in.failed()) return Start::End;
      error = missingLine(in, "");
      return Start::Error;
    }
    if (blankLines > 1) {
      error = {in.lineNumber() - blankLines + 1, "expected the atom count, found \"\""};
      return Start::Error;
    }
  } else if (!in.next(line)) {
    error = missingLine(in, "expected the atom count");
    return Start::Error;
  }
  if (!parseCount(trimBlanks(line), count)) {
    error = {in.lineNumber(), "expected the atom count, found " + quotedField(trimBlanks(line))};
    return Start::Error;
  }
  return Start::Frame;
}

std::string columnRange(std::size_t start, std::size_t width) {
  return "columns " + std::to_string(start + 1) + "-" + std::to_string(start + width);
}

std::optional<FormatError> readBox(const LineReader& in, std::string_view line, Frame& frame) {
  if (isBlankLine(line)) {
    frame.notices.push_back({in.lineNumber(), "the box line is blank; the frame has no cell"});
    return std::nullopt;
  }
  std::vector<std::string_view> fields;
  splitFields(line, fields);
  if (fields.size() != 3 && fields.size() != 9)
    return FormatError{in.lineNumber(),
                       "expected 3 or 9 numbers of the box, found " + std::to_string(fields.size()) + " columns"};
  double v[9] = {};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!parseReal(fields[k], v[k]))
      return FormatError{in.lineNumber(), "expected a number of the box, found " + quotedField(fields[k])};
    v[k] *= kAngstromPerNm;
  }
  bool any = false;
  for (const double value : v) any = any || value != 0.0;
  if (!any) return std::nullopt;
  Cell cell;
  cell.a = {v[0], v[3], v[4]};
  cell.b = {v[5], v[1], v[6]};
  cell.c = {v[7], v[8], v[2]};
  if (!isFiniteCell(cell)) return FormatError{in.lineNumber(), kOutOfRange};
  frame.cell = cell;
  return std::nullopt;
}

}  // namespace

ScanResult scanGroFrame(LineReader& in) {
  std::uint64_t count = 0;
  FormatError error;
  switch (readStart(in, count, error)) {
    case Start::End: return scanEnd();
    case Start::Error: return scanBroken(error);
    case Start::Frame: break;
  }
  const std::uint64_t skipped = in.skip(count);
  std::string_view line;
  if (skipped < count) {
    if (in.failed() || in.stopped()) return scanBroken(missingLine(in, ""));
    return scanBroken({in.lineNumber() + 1, "expected " + std::to_string(count) + " atom lines, found " +
                                                std::to_string(skipped) + " before the end of the file"});
  }
  if (!in.next(line)) return scanBroken(missingLine(in, "expected the box line"));
  return scanFrame();
}

std::optional<FormatError> readGroFrame(LineReader& in, Frame& frame) {
  StructureBuilder builder(frame, AtomNameColumns::Free);
  std::uint64_t count = 0;
  FormatError error;
  switch (readStart(in, count, error)) {
    case Start::End: return missingLine(in, "expected the title line");
    case Start::Error: return error;
    case Start::Frame: break;
  }
  const std::optional<std::uint64_t> left = in.bytesLeft();
  builder.reserve(count, left ? *left / kSmallestAtomLine + 1 : 65536);
  std::string_view line;
  std::size_t width = 0;
  for (std::uint64_t i = 0; i < count; ++i) {
    if (!in.next(line))
      return missingLine(in, "expected " + std::to_string(count) + " atom lines, found " + std::to_string(i));
    if (width == 0) {
      const std::size_t first = line.find('.', kCoordinatesStart);
      const std::size_t second = first == std::string_view::npos ? first : line.find('.', first + 1);
      if (second == std::string_view::npos)
        return FormatError{in.lineNumber(), "expected coordinates with decimal points from column 21"};
      width = second - first;
    }
    if (line.size() < kCoordinatesStart + 3 * width)
      return FormatError{in.lineNumber(), "expected three coordinates in " + columnRange(kCoordinatesStart, 3 * width) +
                                              ", found " + std::to_string(line.size()) + " columns"};
    double p[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const std::size_t start = kCoordinatesStart + k * width;
      const std::string_view field = trimBlanks(line.substr(start, width));
      if (!parseReal(field, p[k]))
        return FormatError{in.lineNumber(),
                           "expected a number in " + columnRange(start, width) + ", found " + quotedField(field)};
      p[k] *= kAngstromPerNm;
    }
    StructureAtom atom;
    // Velocities follow in fields of the same width, when the line holds them.
    if (line.size() >= kCoordinatesStart + 6 * width) {
      double v[3];
      bool all = true;
      for (std::size_t k = 0; k < 3; ++k)
        all = all && parseReal(trimBlanks(line.substr(kCoordinatesStart + (3 + k) * width, width)), v[k]);
      if (all) {
        atom.vx = v[0];
        atom.vy = v[1];
        atom.vz = v[2];
      }
    }
    atom.x = p[0];
    atom.y = p[1];
    atom.z = p[2];
    long long number = 0;
    if (parseInteger(trimBlanks(line.substr(0, 5)), number)) atom.residueNumber = number;
    atom.residueName = trimBlanks(line.substr(5, 5));
    atom.name = trimBlanks(line.substr(10, 5));
    atom.nameColumns = atom.name;
    if (parseInteger(trimBlanks(line.substr(15, 5)), number)) atom.serial = number;
    if (!builder.add(atom)) return FormatError{in.lineNumber(), kOutOfRange};
  }
  builder.finish();
  if (!in.next(line)) return missingLine(in, "expected the box line");
  return readBox(in, line, frame);
}
