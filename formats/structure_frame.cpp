/*
 * Turns what gemmi gives into this program's own terms: its error texts into a line and a message,
 * its unit cells into the frame's three cell vectors. Six cell numbers pass in turn through a
 * check that they are finite, the test for placeholder cells and the test for a proper cell, and
 * only then reach the frame.
 */
#include "formats/structure_frame.h"

#include <cmath>

FormatError errorFromGemmi(const std::string& message) {
  std::size_t start = 0;
  if (message.rfind(':', 0) == 0) {
    start = 1;
  } else if (message.rfind("Problem in line ", 0) == 0) {
    start = 16;
  } else {
    return {0, message};
  }
  std::size_t end = start;
  std::uint64_t line = 0;
  while (end < message.size() && end < start + 12 && message[end] >= '0' && message[end] <= '9')
    line = line * 10 + static_cast<std::uint64_t>(message[end++] - '0');
  const std::size_t text = message.find(": ", end);
  if (end == start || text == std::string::npos) return {0, message};
  return {line, message.substr(text + 2)};
}

void replaceNonText(std::string& bytes) {
  for (char& c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x7f || (byte < 0x20 && c != '\t' && c != '\r' && c != '\n')) c = '?';
  }
}

Cell cellFromGemmi(const gemmi::UnitCell& unitCell) {
  const gemmi::Mat33& m = unitCell.orth.mat;  // columns are the cell vectors
  Cell cell;
  cell.a = {m[0][0], m[1][0], m[2][0]};
  cell.b = {m[0][1], m[1][1], m[2][1]};
  cell.c = {m[0][2], m[1][2], m[2][2]};
  return cell;
}

bool isProperCell(const gemmi::UnitCell& cell) {
  for (const double length : {cell.a, cell.b, cell.c})
    if (!std::isfinite(length) || length <= 0.0) return false;
  for (const double angle : {cell.alpha, cell.beta, cell.gamma})
    if (!std::isfinite(angle) || angle <= 0.0 || angle >= 180.0) return false;
  // Angles of 30, 30 and 120 degrees pass one by one but cannot meet in a cell; only the volume
  // shows it.
  if (!std::isfinite(cell.volume) || cell.volume <= 0.0) return false;
  for (const auto& row : cell.orth.mat.a)
    for (const double value : row)
      if (!std::isfinite(value)) return false;
  return true;
}

std::optional<FormatError> setStructureCell(const double (&p)[6], std::uint64_t line, const char* where, Frame& frame) {
  for (const double value : p)
    if (!std::isfinite(value)) return FormatError{line, std::string("expected the numbers of a unit cell in ") + where};
  const gemmi::UnitCell cell(p[0], p[1], p[2], p[3], p[4], p[5]);
  const bool zeroCell = p[0] == 0.0 && p[1] == 0.0 && p[2] == 0.0;
  // Placeholders must leave before isProperCell, which would refuse zero lengths as an error.
  if (!cell.is_crystal() || zeroCell) return std::nullopt;
  if (!isProperCell(cell))
    return FormatError{line,
                       std::string("expected a unit cell of lengths above 0 and angles that close (") + where + ")"};
  frame.cell = cellFromGemmi(cell);
  return std::nullopt;
}
