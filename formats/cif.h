#pragma once
// CIF and mmCIF files, parsed by gemmi. The first data block with atom sites is read (a
// notice tells how many blocks hold atoms when more than one does):
//  - mmCIF (_atom_site.Cartn_x ...): the _atom_site loop as PDB's atom records
//    (structure_frame.h): auth_ names, numbers and chains first, else label_ ones;
//    the first model (pdbx_PDB_model_num) only, with a notice when there are more;
//    the cell from _cell.length_a ... _cell.angle_gamma;
//  - small-molecule CIF (_atom_site_fract_x ...), with its cell (_cell_length_a ...) as
//    the unit cell: every site expanded by the symmetry operations (the
//    _space_group_symop_operation_xyz or _symmetry_equiv_pos_as_xyz list when given,
//    written "x,y,z+1/2" or "x,y,z+.5", else the Hermann-Mauguin symbol), fractional
//    coordinates wrapped into [0, 1), and every place counted once: an image closer than
//    0.4 Å (minimum image in the cell) to one already placed, of the same site or of a
//    site listed under another label, is the same atom (the first one listed is kept).
//    Species: the element of the type symbol (charges dropped), else the site's label;
//    each atom keeps its site's label as its name.
// Messages give the line of the item concerned (the loop's first line for a value in
// a loop). Bytes outside printable ASCII (in CIF 2.0 text values only) become "?"
// before gemmi reads the file; integers beyond the range of int and symmetry
// operations with numbers of more than four digits are refused (gemmi would overflow
// on them).

#include <optional>
#include <string>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole CIF or mmCIF file.
std::optional<FormatError> readCif(std::string bytes, Frame& frame);
