#pragma once
// VASP POSCAR and CONTCAR files (VASP 4 and 5).
// Grammar: line 1 a comment; line 2 the scale: one number (a negative one is the cell
// volume) or three (one per Cartesian axis); lines 3-5 the cell vectors a, b, c (the
// first three numbers of each line); then, in VASP 5, a line of species names (a name
// is cut at "/" or "_": "Fe_pv" is Fe), and the line of atom counts; an optional line
// starting with S or s (selective dynamics); a line starting with C, c, K or k for
// Cartesian coordinates, anything else for direct (fractional) ones; then one line per
// atom whose first three columns are its coordinates (flags or labels may follow).
// Anything after the last atom (velocities ...) is ignored. In VASP 4 files (no names
// line) the species come from line 1 when it lists exactly as many element symbols as
// there are counts, else they are "A", "B", ... The scale applies to the cell and to Cartesian
// coordinates; direct ones go through the scaled cell.

#include <optional>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the file's one frame; on error frame holds nothing usable.
std::optional<FormatError> readPoscar(LineReader& in, Frame& frame);
