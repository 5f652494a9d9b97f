#include "formats/pdb.h"

#include <exception>
#include <string>

#include <gemmi/pdb.hpp>

#include "formats/structure_frame.h"
#include "formats/text_fields.h"

namespace {

constexpr std::size_t kCoordinates = 30;  // columns 31-54: x, y, z in 8 columns each

bool isRecord(std::string_view line, std::string_view name) {
  if (line.size() < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if ((line[i] & ~0x20) != name[i]) return false;
  return true;
}

std::optional<FormatError> checkCoordinates(std::string_view bytes) {
  std::uint64_t number = 0;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    start = end + 1;
    ++number;
    if (isRecord(line, "ENDMDL")) break;
    if (!isRecord(line, "ATOM") && !isRecord(line, "HETATM")) continue;
    if (line.size() < kCoordinates + 24)
      return FormatError{number, "expected coordinates in columns 31-54, found " + std::to_string(line.size()) +
                                     " columns"};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::string_view field = trimBlanks(line.substr(kCoordinates + 8 * k, 8));
      double value;
      if (!parseReal(field, value))
        return FormatError{number, "expected a number in columns " + std::to_string(kCoordinates + 8 * k + 1) + "-" +
                                       std::to_string(kCoordinates + 8 * k + 8) + ", found " + quotedField(field)};
    }
  }
  return std::nullopt;
}

// The records that give the atoms of the first model and the cell, up to the end of
// that model. gemmi reads many other records without checking their numbers (DBREF,
// LINK ...); none of them changes the picture, so gemmi never sees them. gemmi tells
// records by their first four letters, whatever their case, and so does this filter.
std::string firstModelRecords(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    end = end == std::string::npos ? bytes.size() : end + 1;
    const std::string_view line = std::string_view(bytes).substr(start, end - start);
    start = end;
    if (isRecord(line, "ATOM") || isRecord(line, "HETA") || isRecord(line, "CRYS") || isRecord(line, "MODE")) {
      out += line;
    } else if (isRecord(line, "ENDM")) {
      out += line;
      break;
    }
  }
  return out;
}

}  // namespace

std::optional<FormatError> readPdb(std::string bytes, Frame& frame) {
  frame.clear();
  if (auto error = checkCoordinates(bytes)) return error;
  bytes = firstModelRecords(bytes);
  replaceNonText(bytes);
  try {
    gemmi::Structure structure = gemmi::read_pdb_from_memory(bytes.data(), bytes.size(), "");
    return frameFromStructure(structure, frame);
  } catch (const std::exception& e) {
    frame.clear();
    return errorFromGemmi(e.what());
  }
}
