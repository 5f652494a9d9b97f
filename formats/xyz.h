#pragma once
// XYZ and extended XYZ frames.
// Grammar of a frame: blank lines, then a line holding only the atom count N (an
// unsigned decimal integer), a comment line (xyz_comment.h: Lattice, Properties ...),
// then N atom lines of blank- or tab-separated columns. With Properties the columns are
// exactly those it declares: species from "label" (S:1, as this program's writer keeps
// labels that are no element symbols), else "species" (S:1), else "Z" (I:1, the
// element symbol of that atomic number); positions from "pos" (R:3); ids from "id" (I:1). Every
// other R, I or L property is kept as per-atom quantities: one of one column under its
// name, one of n columns as NAME[1]..NAME[n] ("forces[1]"); logicals as 1 and 0, a field
// that is no number as NaN. Without
// Properties a line holds at least 4 columns: species, x, y, z, then anything. The
// columns of species and position must each be a number as a whole. Frames follow each
// other and may change their atom count; blank lines between frames and at the end are
// accepted.
// Writer: one frame as extended XYZ: species and positions in shortest round-trip
// number text, Lattice and pbc (T or F per cell edge, as read) when the frame has a
// cell, Origin when the cell's corner is not zero; LF line ends. Labels that are no
// element symbols (LAMMPS types 1, 2; OW) are kept in a label:S:1 column, with the
// species column holding what other programs read: the element of a type number (1 is
// H) or X. Ids, when the frame has them, go to an id:I:1 column.

#include <optional>
#include <string>
#include <string_view>

#include "formats/format_error.h"
#include "model/frame.h"
#include "model/message.h"

/// Skips one frame of the forward scan, reading only the count and comment lines.
ScanResult scanXyzFrame(LineReader& in);
/// Reads one frame; on error frame holds nothing usable.
std::optional<FormatError> readXyzFrame(LineReader& in, Frame& frame);

/// True when name (a path) ends in .xyz or .extxyz, whatever the letter case.
bool isXyzFileName(std::string_view name);

/// The frame as extended XYZ text.
std::string xyzText(const Frame& frame);
/// Writes the frame as extended XYZ through the safe file writer (a failure leaves any
/// existing file whole). False, with a "Warning !" message as the picture writers give
/// ("XYZ File Open failed !", "XYZ File Write failed ! (why)"), when it failed.
bool writeXyzFile(const std::string& path, const Frame& frame, Messages& messages);
