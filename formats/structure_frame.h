#pragma once
// Helpers of the PDB and CIF readers: gemmi's cells and messages, text made safe for it.

#include <cstdint>
#include <optional>
#include <string>

#include <gemmi/unitcell.hpp>

#include "formats/format_error.h"
#include "model/frame.h"

/// Sets the frame's cell from lengths and angles (degrees) as a structure gives them:
/// none for a 1 x 1 x 1 cell, one of zero lengths or a zero gamma (placeholders); an
/// error at line (naming where, "CRYST1") for any other cell that is not proper.
std::optional<FormatError> setStructureCell(const double (&parameters)[6], std::uint64_t line, const char* where,
                                            Frame& frame);

/// gemmi's message as an error: its line (":12:3: text" from the CIF parser, "Problem in
/// line 12: text" from the PDB reader) taken out of the text.
FormatError errorFromGemmi(const std::string& message);

/// Replaces every byte outside ASCII and every control byte but tab, CR and LF by "?".
void replaceNonText(std::string& bytes);

/// The frame's cell from a gemmi unit cell (a along x, b in the xy plane).
Cell cellFromGemmi(const gemmi::UnitCell& cell);
/// True when the lengths are above 0, the angles between 0 and 180 degrees and they
/// close into a cell of some volume, every number finite.
bool isProperCell(const gemmi::UnitCell& cell);
