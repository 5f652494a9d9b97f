#include "formats/structure_frame.h"

#include <cmath>

#include <gemmi/modify.hpp>

#include "formats/frame_builder.h"

Cell cellFromGemmi(const gemmi::UnitCell& unitCell) {
  const gemmi::Mat33& m = unitCell.orth.mat;  // columns are the cell vectors
  Cell cell;
  cell.a = {m[0][0], m[1][0], m[2][0]};
  cell.b = {m[0][1], m[1][1], m[2][1]};
  cell.c = {m[0][2], m[1][2], m[2][2]};
  return cell;
}

std::optional<FormatError> frameFromStructure(gemmi::Structure& structure, Frame& frame) {
  FrameBuilder builder(frame);
  if (structure.models.empty()) return FormatError{0, "expected atoms, found none"};
  gemmi::Model& model = structure.models.front();
  gemmi::remove_alternative_conformations(model);
  std::size_t number = 0;
  for (const gemmi::Chain& chain : model.chains)
    for (const gemmi::Residue& residue : chain.residues)
      for (const gemmi::Atom& atom : residue.atoms) {
        ++number;
        const gemmi::Position& p = atom.pos;
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
          return FormatError{0, "expected the coordinates of atom " + std::to_string(number) + " (" + atom.name +
                                    ") as numbers"};
        std::string_view label = atom.element.name();
        if (atom.element == gemmi::El::X && !atom.name.empty()) label = atom.name;
        builder.add(p.x, p.y, p.z, label);
      }
  if (number == 0) return FormatError{0, "expected atoms, found none"};
  if (structure.cell.is_crystal()) frame.cell = cellFromGemmi(structure.cell);
  return std::nullopt;
}
