#pragma once
// LAMMPS text dump frames ("dump atom" or "dump custom").
// Grammar of a frame: blank lines, then sections, each an "ITEM: NAME ..." line and its
// lines: TIMESTEP (1 integer), NUMBER OF ATOMS (1 count), BOX BOUNDS [xy xz yz] [flags]
// (3 lines "lo hi", or "lo_bound hi_bound tilt" for a triclinic box), any other item
// (UNITS, TIME ...: its lines are skipped up to the next ITEM line), and last ATOMS with
// its column names, then one line per atom holding exactly those columns. The cell:
// a = (xhi-xlo, 0, 0), b = (xy, yhi-ylo, 0), c = (xz, yz, zhi-zlo) at (xlo, ylo, zlo),
// where a triclinic box's bounds are those of its bounding box, so
// xlo = xlo_bound - min(0, xy, xz, xy+xz), xhi = xhi_bound - max(0, xy, xz, xy+xz),
// ylo = ylo_bound - min(0, yz), yhi = yhi_bound - max(0, yz) (the LAMMPS documentation).
// Positions from the first complete set of x y z, xu yu zu, xs ys zs or xsu ysu zsu
// columns, scaled ones converted through the cell: origin + xs a + ys b + zs c.
// Species from an element column, else from type (its integer as decimal text).
// Atoms keep the file's order. Every other column (the type too, when species come from
// element) is kept as a per-atom quantity under its name; a value that is no number is NaN.

#include <optional>

#include "formats/format_error.h"
#include "model/frame.h"

/// Skips one frame of the forward scan, reading only its ITEM sections.
ScanResult scanLammpsDumpFrame(LineReader& in);
/// Reads one frame; on error frame holds nothing usable.
std::optional<FormatError> readLammpsDumpFrame(LineReader& in, Frame& frame);
