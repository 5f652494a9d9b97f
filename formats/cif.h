#pragma once
// CIF and mmCIF files, read by gemmi. The first data block with atom sites is used:
// mmCIF (_atom_site.Cartn_x ...) as a structure (structure_frame.h); small-molecule
// CIF (_atom_site_fract_x ...) with its cell (_cell_length_a ...) as the unit cell:
// every site expanded by the symmetry operations (the _space_group_symop_operation_xyz
// or _symmetry_equiv_pos_as_xyz list when given, else the Hermann-Mauguin symbol),
// images of one site closer than 0.4 Å merged (gemmi's special-position rule),
// fractional coordinates wrapped into [0, 1). Species: the element of the type symbol
// (charges dropped), else the site's label.

#include <optional>
#include <string_view>

#include "formats/format_error.h"
#include "model/frame.h"

/// Reads the atoms of bytes, a whole CIF or mmCIF file.
std::optional<FormatError> readCif(std::string_view bytes, Frame& frame);
