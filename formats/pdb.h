#pragma once
// PDB files, read by gemmi (structure_frame.h tells what becomes of them). Before
// gemmi reads it, the coordinate columns 31-54 of every ATOM and HETATM line of the
// first model are checked to be numbers, so a damaged line is refused with its number.

#include <optional>
#include <string_view>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole PDB file; name is used in gemmi's messages.
std::optional<FormatError> readPdb(std::string_view bytes, Frame& frame);
