/*
 * Reads .gro text in two ways that share readStart for the title and count lines. The forward scan
 * skips the counted atom lines and requires only that a box line follows. The full read takes the
 * field width from the first atom line, parses the rest in pieces with parseAtomLine, feeds all
 * atoms to one StructureBuilder and ends with readBox. The steps follow the order of the lines,
 * since each one starts where the reader was left by the one before.
 */
#include "formats/gro.h"

#include <cmath>
#include <string>
#include <vector>

#include "formats/frame_builder.h"
#include "formats/line_pieces_reading.h"
#include "formats/structure_builder.h"
#include "formats/text_fields.h"

namespace {

constexpr double kAngstromPerNm = 10.0;
constexpr std::size_t kCoordinatesStart = 20;
// The 45th byte is the line end. The value only limits how much is reserved, so a shorter line
// does no harm.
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
  // A blank first line may be an empty title or the start of trailing blank lines, so reading goes
  // on until a line with text or the end decides which it is.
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
  // Starts as zeros, so a box of three numbers leaves the six off-diagonal parts at 0.
  double v[9] = {};
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (!parseReal(fields[k], v[k]))
      return FormatError{in.lineNumber(), "expected a number of the box, found " + quotedField(fields[k])};
    v[k] *= kAngstromPerNm;
  }
  bool any = false;
  for (const double value : v) any = any || value != 0.0;
  // An all-zero box leaves frame.cell unset and, unlike a blank line, adds no notice.
  if (!any) return std::nullopt;
  Cell cell;
  // The file gives the diagonal first, then the other parts vector by vector, hence the mixed
  // indices. A box line "3 4 5" becomes a = (30, 0, 0), b = (0, 40, 0), c = (0, 0, 50).
  cell.a = {v[0], v[3], v[4]};
  cell.b = {v[5], v[1], v[6]};
  cell.c = {v[7], v[8], v[2]};
  if (!isFiniteCell(cell)) return FormatError{in.lineNumber(), kOutOfRange};
  frame.cell = cell;
  return std::nullopt;
}

// Parses an atom line with coordinate fields of width characters.
std::optional<FormatError> parseAtomLine(std::string_view line, std::uint64_t number, std::size_t width,
                                         StructureAtom& atom) {
  // With width 8 a line needs 20 + 24 = 44 characters. This check also keeps every substr below,
  // including the name and number columns, inside the line.
  if (line.size() < kCoordinatesStart + 3 * width)
    return FormatError{number, "expected three coordinates in " + columnRange(kCoordinatesStart, 3 * width) +
                                   ", found " + std::to_string(line.size()) + " columns"};
  double p[3];
  for (std::size_t k = 0; k < 3; ++k) {
    const std::size_t start = kCoordinatesStart + k * width;
    const std::string_view field = trimBlanks(line.substr(start, width));
    if (!parseReal(field, p[k]))
      return FormatError{number, "expected a number in " + columnRange(start, width) + ", found " + quotedField(field)};
    p[k] *= kAngstromPerNm;
  }
  // Velocities follow in fields of the same width, when the line holds them.
  if (line.size() >= kCoordinatesStart + 6 * width) {
    double v[3];
    bool all = true;
    for (std::size_t k = 0; k < 3; ++k)
      all = all && parseReal(trimBlanks(line.substr(kCoordinatesStart + (3 + k) * width, width)), v[k]);
    // Velocities are taken all three or not at all; a field that is no number drops them without
    // an error, since the position is still good.
    if (all) {
      atom.vx = v[0];
      atom.vy = v[1];
      atom.vz = v[2];
    }
  }
  atom.x = p[0];
  atom.y = p[1];
  atom.z = p[2];
  long long value = 0;
  // A residue or atom number that does not parse leaves the atom's default in place and does not
  // reject the line.
  if (parseInteger(trimBlanks(line.substr(0, 5)), value)) atom.residueNumber = value;
  atom.residueName = trimBlanks(line.substr(5, 5));
  atom.name = trimBlanks(line.substr(10, 5));
  atom.nameColumns = atom.name;
  if (parseInteger(trimBlanks(line.substr(15, 5)), value)) atom.serial = value;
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
  // Atom lines are passed over unparsed, so a bad coordinate shows up only when readGroFrame reads
  // the frame.
  const std::uint64_t skipped = in.skip(count);
  std::string_view line;
  if (skipped < count) {
    // A reader that failed or was stopped also skips too few lines; it is handled first so that it
    // is not reported as a file that ends early.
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
  // The count is checked against the bytes that remain: a claimed billion atoms with 4500 bytes
  // left reserves room for 101. When the size is unknown the limit is 65536.
  builder.reserve(count, left ? *left / kSmallestAtomLine + 1 : 65536);
  std::string_view line;
  std::size_t width = 0;
  if (count > 0) {
    // The first atom line sets the width of the coordinate fields.
    if (!in.next(line)) return missingLine(in, "expected " + std::to_string(count) + " atom lines, found 0");
    // The search starts after the name columns, as names may hold a dot too. With points at
    // offsets 24 and 32 the width is 8.
    const std::size_t first = line.find('.', kCoordinatesStart);
    const std::size_t second = first == std::string_view::npos ? first : line.find('.', first + 1);
    if (second == std::string_view::npos)
      return FormatError{in.lineNumber(), "expected coordinates with decimal points from column 21"};
    // Must be set before the pieces are parsed: every one of them reads this same width, and none
    // changes it.
    width = second - first;
    StructureAtom atom;
    if (auto problem = parseAtomLine(line, in.lineNumber(), width, atom)) return problem;
    if (!builder.add(atom)) return FormatError{in.lineNumber(), kOutOfRange};
  }
  // The other atom lines, parsed in pieces on every core and added in order.
  struct Piece {
    PieceOutcome outcome;
    // Each piece collects its own atoms, so that parse never touches the shared builder; only join
    // does.
    std::vector<StructureAtom> atoms;
  };
  auto parse = [&](std::string_view text, Piece& piece) {
    forEachPieceLine(text, piece.outcome, [&](std::string_view atomLine, std::uint64_t number) {
      StructureAtom atom;
      std::optional<FormatError> problem = parseAtomLine(atomLine, number, width, atom);
      // What the builder would refuse is found here, in the order of the lines.
      if (!problem && !(std::isfinite(atom.x) && std::isfinite(atom.y) && std::isfinite(atom.z)))
        problem = FormatError{number, kOutOfRange};
      if (!problem) piece.atoms.push_back(atom);
      return problem;
    });
  };
  auto join = [&](Piece& piece) -> std::optional<FormatError> {
    for (std::size_t k = 0; k < piece.atoms.size(); ++k)
      if (!builder.add(piece.atoms[k])) return FormatError{k + 1, kOutOfRange};
    return std::nullopt;
  };
  std::uint64_t read = 0;
  // The first atom is already in the builder, so count - 1 lines remain. The test for count > 1
  // also keeps the unsigned subtraction from wrapping when count is 0.
  if (count > 1)
    if (auto problem = readLinesInPieces<Piece>(in, count - 1, &read, parse, join)) return problem;
  // read leaves out the first atom line, hence the + 1: with a count of 5 and read at 2, the
  // message says 3 were found.
  if (count > 1 && read < count - 1)
    return missingLine(in, "expected " + std::to_string(count) + " atom lines, found " + std::to_string(read + 1));
  builder.finish();
  if (!in.next(line)) return missingLine(in, "expected the box line");
  return readBox(in, line, frame);
}
