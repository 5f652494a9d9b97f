#pragma once
// A gemmi Structure (from PDB or mmCIF) as a Frame: the atoms of the first model,
// alternate locations reduced to the first, hydrogens kept, species from the element
// (gemmi infers it from the atom name when the file has no element column), the cell
// when the structure is a crystal (CRYST1 or _cell; a 1 x 1 x 1 cell and one of zero
// lengths mean none; any other cell that is not proper is refused).

#include <optional>
#include <string>

#include <gemmi/model.hpp>

#include "formats/format_error.h"
#include "model/frame.h"

std::optional<FormatError> frameFromStructure(gemmi::Structure& structure, Frame& frame);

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
