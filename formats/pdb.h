#pragma once
// PDB files, read by gemmi (structure_frame.h tells what becomes of them). Before
// gemmi reads it, the coordinate columns 31-54 of every ATOM and HETATM line of the
// first model are checked to be numbers, so a damaged line is refused with its number.
// gemmi is given only the records that make the picture (ATOM, HETATM, CRYST1 and MODEL
// up to the first ENDMDL: it reads other records' numbers unchecked), with bytes outside
// printable ASCII made "?" (gemmi shifts them as negative chars and cuts lines at a NUL).

#include <optional>
#include <string>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole PDB file.
std::optional<FormatError> readPdb(std::string bytes, Frame& frame);
