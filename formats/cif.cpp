#include "formats/cif.h"

#include <cmath>
#include <exception>
#include <string>

#include <gemmi/cif.hpp>
#include <gemmi/mmcif.hpp>
#include <gemmi/smcif.hpp>
#include <gemmi/symmetry.hpp>

#include "formats/frame_builder.h"
#include "formats/structure_frame.h"
#include "formats/text_fields.h"

namespace {

// The symmetry operations listed in the block, as cell images (the identity left out).
// False when the list holds an operation that is not x,y,z-style text.
bool setImagesFromList(gemmi::cif::Block& block, gemmi::UnitCell& cell, std::string& bad) {
  for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
    gemmi::cif::Column column = block.find_values(tag);
    if (!column) continue;
    cell.images.clear();
    for (const std::string& text : column) {
      const std::string op_text = gemmi::cif::as_string(text);
      gemmi::Op op;
      try {
        op = gemmi::parse_triplet(op_text);
      } catch (const std::exception&) {
        bad = op_text;
        return false;
      }
      if (op == gemmi::Op::identity()) continue;
      cell.images.push_back(gemmi::Transform{gemmi::rot_as_mat33(op), gemmi::tran_as_vec3(op)});
    }
    cell.cs_count = static_cast<short>(cell.images.size());
    return true;
  }
  return true;
}

double wrapped(double f) {
  const double w = f - std::floor(f);
  return w >= 1.0 ? 0.0 : w;  // a tiny negative f can round up to 1
}

std::optional<FormatError> readSmallMolecule(gemmi::cif::Block& block, Frame& frame) {
  gemmi::SmallStructure small = gemmi::make_small_structure_from_block(block);
  const gemmi::UnitCell& cell = small.cell;
  for (const double value : {cell.a, cell.b, cell.c, cell.alpha, cell.beta, cell.gamma})
    if (!std::isfinite(value) || value <= 0.0) return FormatError{0, "expected the cell (_cell_length_a ... _cell_angle_gamma) as numbers"};
  if (!cell.is_crystal()) return FormatError{0, "expected the cell (_cell_length_a ... _cell_angle_gamma)"};
  for (const char* tag : {"_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z"})
    if (!block.find_values(tag)) return FormatError{0, std::string("expected ") + tag};
  std::string bad;
  if (!setImagesFromList(block, small.cell, bad))
    return FormatError{0, "expected symmetry operations like x,y,z, found " + quotedField(bad)};
  if (small.sites.empty()) return FormatError{0, "expected atom sites (_atom_site_label ...), found none"};
  for (const gemmi::SmallStructure::Site& site : small.sites)
    if (!std::isfinite(site.fract.x) || !std::isfinite(site.fract.y) || !std::isfinite(site.fract.z))
      return FormatError{0, "expected the fractional coordinates of site " + site.label + " as numbers"};

  FrameBuilder builder(frame);
  for (const gemmi::SmallStructure::Site& site : small.get_all_unit_cell_sites()) {
    const gemmi::Fractional f(wrapped(site.fract.x), wrapped(site.fract.y), wrapped(site.fract.z));
    const gemmi::Position p = small.cell.orthogonalize(f);
    std::string_view label = site.element.name();
    if (site.element == gemmi::El::X) label = site.type_symbol.empty() ? site.label : site.type_symbol;
    builder.add(p.x, p.y, p.z, label);
  }
  frame.cell = cellFromGemmi(small.cell);
  return std::nullopt;
}

}  // namespace

std::optional<FormatError> readCif(std::string_view bytes, Frame& frame) {
  frame.clear();
  try {
    gemmi::cif::Document document = gemmi::cif::read_memory(bytes.data(), bytes.size(), "");
    for (gemmi::cif::Block& block : document.blocks) {
      if (block.find_values("_atom_site.Cartn_x")) {
        gemmi::Structure structure = gemmi::make_structure_from_block(block);
        return frameFromStructure(structure, frame);
      }
      if (block.find_values("_atom_site_label") || block.find_values("_atom_site_fract_x"))
        return readSmallMolecule(block, frame);
    }
    return FormatError{0, "expected atom sites (_atom_site_fract_x ... or _atom_site.Cartn_x ...), found none"};
  } catch (const std::exception& e) {
    frame.clear();
    return FormatError{0, e.what()};
  }
}
