#include "formats/cif.h"

#include <climits>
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
      std::size_t digitRun = 0;
      for (const char c : op_text) {
        digitRun = c >= '0' && c <= '9' ? digitRun + 1 : 0;
        if (digitRun > 4) {
          bad = op_text;
          return false;
        }
      }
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

// gemmi reads integer values without an overflow check, taking the leading digits of a
// value ("12A" is 12), so a value whose leading digits go beyond int is refused first
// (unless a point or exponent makes it a real number).
bool isIntegerBeyondInt(const std::string& value) {
  std::size_t i = 0;
  while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) ++i;
  std::uint64_t n = 0;
  const std::size_t digits = i;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    if (n <= INT_MAX) n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
  if (i == digits || n <= INT_MAX) return false;
  return i == value.size() || (value[i] != '.' && value[i] != 'e' && value[i] != 'E');
}

std::optional<FormatError> checkIntegers(const gemmi::cif::Block& block) {
  for (const gemmi::cif::Item& item : block.items) {
    const auto line = static_cast<std::uint64_t>(std::max(item.line_number, 0));
    auto refuse = [&](const std::string& tag, const std::string& value) {
      return FormatError{line, "expected an integer below 2147483648 in " + tag + ", found " + quotedField(value)};
    };
    if (item.type == gemmi::cif::ItemType::Pair && isIntegerBeyondInt(item.pair[1])) return refuse(item.pair[0], item.pair[1]);
    if (item.type == gemmi::cif::ItemType::Loop && !item.loop.tags.empty())
      for (std::size_t i = 0; i < item.loop.values.size(); ++i)
        if (isIntegerBeyondInt(item.loop.values[i])) return refuse(item.loop.tags[i % item.loop.tags.size()], item.loop.values[i]);
    if (item.type == gemmi::cif::ItemType::Frame)
      if (auto error = checkIntegers(item.frame)) return error;
  }
  return std::nullopt;
}

// The categories of an mmCIF block that make the picture: the atoms and the cell. gemmi
// reads many others (entities, connections, assemblies ...) that change nothing here.
gemmi::cif::Block atomsAndCell(const gemmi::cif::Block& block) {
  auto wanted = [](const std::string& tag) {
    for (const char* prefix : {"_atom_site.", "_cell.", "_symmetry.", "_space_group."})
      if (tag.rfind(prefix, 0) == 0) return true;
    return false;
  };
  gemmi::cif::Block out(block.name);
  for (const gemmi::cif::Item& item : block.items) {
    if ((item.type == gemmi::cif::ItemType::Pair && wanted(item.pair[0])) ||
        (item.type == gemmi::cif::ItemType::Loop && !item.loop.tags.empty() && wanted(item.loop.tags[0])))
      out.items.push_back(item);
  }
  return out;
}

double wrapped(double f) {
  const double w = f - std::floor(f);
  return w >= 1.0 ? 0.0 : w;  // a tiny negative f can round up to 1
}

std::optional<FormatError> readSmallMolecule(gemmi::cif::Block& block, Frame& frame) {
  gemmi::SmallStructure small = gemmi::make_small_structure_from_block(block);
  const gemmi::UnitCell& cell = small.cell;
  if (!isProperCell(cell))
    return FormatError{0, "expected a unit cell of lengths above 0 and angles that close (_cell_length_a ... "
                          "_cell_angle_gamma)"};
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
    if (!builder.add(p.x, p.y, p.z, label)) return FormatError{0, std::string(kOutOfRange) + " at site " + site.label};
  }
  frame.cell = cellFromGemmi(small.cell);
  return std::nullopt;
}

}  // namespace

std::optional<FormatError> readCif(std::string bytes, Frame& frame) {
  frame.clear();
  replaceNonText(bytes);
  try {
    gemmi::cif::Document document = gemmi::cif::read_memory(bytes.data(), bytes.size(), "");
    for (gemmi::cif::Block& block : document.blocks) {
      if (auto error = checkIntegers(block)) return error;
      if (block.find_values("_atom_site.Cartn_x")) {
        gemmi::Structure structure = gemmi::make_structure_from_block(atomsAndCell(block));
        return frameFromStructure(structure, frame);
      }
      if (block.find_values("_atom_site_label") || block.find_values("_atom_site_fract_x"))
        return readSmallMolecule(block, frame);
    }
    return FormatError{0, "expected atom sites (_atom_site_fract_x ... or _atom_site.Cartn_x ...), found none"};
  } catch (const std::exception& e) {
    frame.clear();
    return errorFromGemmi(e.what());
  }
}
