#pragma once
// GROMACS .gro frames.
// Grammar of a frame: a title line; a line holding the atom count N; N atom lines in
// fixed columns: residue number (1-5), residue name (6-10), atom name (11-15), atom
// number (16-20), then x, y, z in nm in fields of equal width from column 21 (the width
// is the distance between the first two decimal points of the frame's first atom line,
// as GROMACS reads it; velocities may follow in three more fields of that width, kept
// in nm/ps as the quantities vx, vy, vz); last the box line: 3 numbers (v1x v2y
// v3z) or 9 (v1x v2y v3z v1y v1z v2x v2z v3x v3y), in nm. Frames follow each other;
// blank lines at the end of the file are accepted.
// Positions and the box are converted to Å (times 10); an all-zero box means no cell,
// and so does a blank box line (as ASE writes a molecule), with a notice.
// Species: from the atom and residue names (element_from_names.h: ions such as NA and CL in
// their own residues, the atoms of proteins, nucleic acids and water, else the element
// GROMACS guesses), or the atom name itself when none is found. Each atom keeps its
// number, name and residue (structure_builder.h).

#include <optional>

#include "formats/format_error.h"
#include "model/frame.h"

/// Skips one frame of the forward scan, reading only the title, count and box lines.
ScanResult scanGroFrame(LineReader& in);
/// Reads one frame; on error frame holds nothing usable.
std::optional<FormatError> readGroFrame(LineReader& in, Frame& frame);
