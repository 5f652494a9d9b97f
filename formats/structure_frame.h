#pragma once
// A gemmi Structure (from PDB or mmCIF) as a Frame: the atoms of the first model,
// alternate locations reduced to the first, hydrogens kept, species from the element
// (gemmi infers it from the atom name when the file has no element column), the cell
// when the structure is a crystal (CRYST1 or _cell; a 1 x 1 x 1 cell means none).

#include <optional>

#include <gemmi/model.hpp>

#include "formats/format_error.h"
#include "model/frame.h"

std::optional<FormatError> frameFromStructure(gemmi::Structure& structure, Frame& frame);

/// The frame's cell from a gemmi unit cell (a along x, b in the xy plane).
Cell cellFromGemmi(const gemmi::UnitCell& cell);
