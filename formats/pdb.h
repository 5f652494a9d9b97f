#pragma once
// PDB files. The grammar read, in fixed columns (counted from 1; a line may end early):
//   ATOM/HETATM  serial 7-11, atom name 13-16, alternate location 17, residue name
//                18-21, chain 22, residue number 23-26, insertion code 27, x y z
//                31-38 39-46 47-54 (checked to be numbers), occupancy 55-60 and B
//                factor 61-66 (the quantities occupancy and bfactor), element 77-78
//   CRYST1       a b c 7-15 16-24 25-33, alpha beta gamma 34-40 41-47 48-54
//   MODEL, ENDMDL, END   the first model is read: the atoms up to its end
// Record names are told by their first four letters, whatever their case. Every other
// record, and every other column (segment and charge; columns
// 73-80, which older files fill with the entry's code and a line number, are read
// only for an element symbol in 77-78), is ignored. Serials and residue numbers may be
// written in hybrid-36 beyond 99999 and 9999; residue numbers that wrap or repeat are
// kept as written, each atom stays where the file has it. What becomes of the atoms
// (alternative conformations, species, identity): structure_frame.h. A notice says
// how many models the file has when it has more than one. Bytes outside printable
// ASCII become "?".

#include <optional>
#include <string>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole PDB file.
std::optional<FormatError> readPdb(std::string bytes, Frame& frame);
