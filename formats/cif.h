#pragma once
// CIF and mmCIF files, read by gemmi. The first data block with atom sites is used:
// mmCIF (_atom_site.Cartn_x ...) as a structure (structure_frame.h) from its _atom_site,
// _cell, _symmetry and _space_group categories (gemmi is given no others); small-molecule
// CIF (_atom_site_fract_x ...) with its cell (_cell_length_a ...) as the unit cell:
// every site expanded by the symmetry operations (the _space_group_symop_operation_xyz
// or _symmetry_equiv_pos_as_xyz list when given, else the Hermann-Mauguin symbol),
// images of one site closer than 0.4 Å merged (gemmi's special-position rule),
// fractional coordinates wrapped into [0, 1). Species: the element of the type symbol
// (charges dropped), else the site's label. Bytes outside printable ASCII (in CIF 2.0
// text values only) become "?" before gemmi reads the file, as for PDB (pdb.h);
// integers beyond the range of int and symmetry operations with numbers of more than
// four digits are refused (gemmi would overflow on them).

#include <optional>
#include <string>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole CIF or mmCIF file.
std::optional<FormatError> readCif(std::string bytes, Frame& frame);
