/*
 * Turns the bytes of a CIF or mmCIF file into the atoms, names and cell of one frame. readCif has
 * gemmi parse the text, picks the first block with atom sites, refuses integers too large for
 * gemmi, and passes the block to one of two readers. readMmcif feeds table rows to a
 * StructureBuilder, while readSmallMolecule applies the symmetry images to the sites and uses
 * SiteGrid to drop repeated places. Failures come back as a FormatError with a line, and readCif
 * empties the frame when a reader fails or gemmi throws.
 */
#include "formats/cif.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include <gemmi/cif.hpp>
#include <gemmi/smcif.hpp>
#include <gemmi/symmetry.hpp>

#include "formats/frame_builder.h"
#include "formats/structure_builder.h"
#include "formats/structure_frame.h"
#include "formats/text_fields.h"

namespace {

constexpr double kSamePlace = 0.4;  // Å: sites closer than this are one atom

// Decimal numbers in a symmetry operation ("z+.5", "x+0.25", "y+0.3333") as the
// fractions of 24ths gemmi's parser takes ("z+12/24"); a decimal farther than 0.001
// from every such fraction is left as written, for gemmi to refuse.
std::string withFractions(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (std::size_t i = 0; i < text.size();) {
    // A number starts only where no digit or "/" precedes it, so the denominator of "1/2" is
    // copied as it stands.
    const bool starts =
        (isDigit(text[i]) || text[i] == '.') && (i == 0 || (!isDigit(text[i - 1]) && text[i - 1] != '/'));
    if (!starts) {
      out += text[i++];
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && (isDigit(text[end]) || text[end] == '.')) ++end;
    const std::string number = text.substr(i, end - i);
    double value = 0;
    // For ".5", 0.5 * 24 = 12 gives "12/24"; for "0.3333", 7.9992 is within 0.024 (0.001 * 24) of
    // 8 and gives "8/24". The limit of 100 keeps the numerator at 2400 or less, within the four
    // digits setImagesFromList accepts.
    if (number.find('.') != std::string::npos && parseReal(number, value) && value < 100.0) {
      const double twentyFourths = value * 24.0;
      const double whole = std::round(twentyFourths);
      if (std::abs(twentyFourths - whole) < 0.024) {
        out += std::to_string(static_cast<int>(whole)) + "/24";
        i = end;
        continue;
      }
    }
    out += number;
    i = end;
  }
  return out;
}

// The line of an item (0 when gemmi gave none).
std::uint64_t lineOf(const gemmi::cif::Item* item) {
  return item && item->line_number > 0 ? static_cast<std::uint64_t>(item->line_number) : 0;
}

// The symmetry operations listed in the block, as cell images (the identity left out).
// False when the list holds an operation that is not x,y,z-style text.
bool setImagesFromList(gemmi::cif::Block& block, gemmi::UnitCell& cell, std::string& bad, std::uint64_t& line) {
  // The first tag present wins. Without either list the function succeeds and leaves the images
  // gemmi has already set in the cell.
  for (const char* tag : {"_space_group_symop_operation_xyz", "_symmetry_equiv_pos_as_xyz"}) {
    gemmi::cif::Column column = block.find_values(tag);
    if (!column) continue;
    line = lineOf(column.item());
    cell.images.clear();
    for (const std::string& text : column) {
      const std::string written = gemmi::cif::as_string(text);
      const std::string op_text = withFractions(written);
      // Longer runs are refused before parse_triplet sees them, as it would overflow on them:
      // "x+1000/24" passes this test, "x+10000/24" does not.
      std::size_t digitRun = 0;
      for (const char c : op_text) {
        digitRun = c >= '0' && c <= '9' ? digitRun + 1 : 0;
        if (digitRun > 4) {
          bad = written;
          return false;
        }
      }
      gemmi::Op op;
      try {
        op = gemmi::parse_triplet(op_text);
      } catch (const std::exception&) {
        bad = written;
        return false;
      }
      // readSmallMolecule places the listed site itself as its image 0, so the identity would only
      // repeat it.
      if (op == gemmi::Op::identity()) continue;
      cell.images.push_back(gemmi::Transform{gemmi::rot_as_mat33(op), gemmi::tran_as_vec3(op)});
    }
    // gemmi keeps the number of crystallographic images apart from the list, so it has to follow
    // the list just rebuilt.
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
  // n stops growing once it is past INT_MAX, so it cannot overflow 64 bits however long the value
  // is: "99999999999" stops at 9999999999.
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
    if (n <= INT_MAX) n = n * 10 + static_cast<std::uint64_t>(value[i] - '0');
  // The sign is not counted in: 2147483647 passes, while 2147483648 and -2147483648 are both
  // refused. Of longer values, "3000000000.5" passes as a real number and "3000000000A" is
  // refused.
  if (i == digits || n <= INT_MAX) return false;
  return i == value.size() || (value[i] != '.' && value[i] != 'e' && value[i] != 'E');
}

// Checks the whole block, including items the readers do not use, and calls itself for save
// frames; the first value found ends the search.
std::optional<FormatError> checkIntegers(const gemmi::cif::Block& block) {
  for (const gemmi::cif::Item& item : block.items) {
    const auto line = static_cast<std::uint64_t>(std::max(item.line_number, 0));
    auto refuse = [&](const std::string& tag, const std::string& value) {
      return FormatError{line, "expected an integer below 2147483648 in " + tag + ", found " + quotedField(value)};
    };
    if (item.type == gemmi::cif::ItemType::Pair && isIntegerBeyondInt(item.pair[1]))
      return refuse(item.pair[0], item.pair[1]);
    // Loop values are stored row by row, so value i belongs to tag i modulo the number of tags:
    // with 3 tags, value 7 is in column 1. The test for empty tags also keeps that division from
    // being by zero.
    if (item.type == gemmi::cif::ItemType::Loop && !item.loop.tags.empty())
      for (std::size_t i = 0; i < item.loop.values.size(); ++i)
        if (isIntegerBeyondInt(item.loop.values[i]))
          return refuse(item.loop.tags[i % item.loop.tags.size()], item.loop.values[i]);
    if (item.type == gemmi::cif::ItemType::Frame)
      if (auto error = checkIntegers(item.frame)) return error;
  }
  return std::nullopt;
}

double wrapped(double f) {
  const double w = f - std::floor(f);
  return w >= 1.0 ? 0.0 : w;  // a tiny negative f can round up to 1
}

// The sites placed so far, binned by fractional coordinates so that a new one is
// compared only with those in the neighbouring bins (periodic): a bin is at least
// kSamePlace wide in every direction.
class SiteGrid {
 public:
  explicit SiteGrid(const gemmi::UnitCell& cell) : cell_(cell) {
    for (int k = 0; k < 3; ++k) {
      // A move of d Å changes coordinate k by at most d times the length of this row, which also
      // holds for oblique cells. An 8 Å axis at right angles to the others has a row length of
      // 0.125, so a width of 0.05 and 20 bins.
      const gemmi::Vec3 row(cell.frac.mat[k][0], cell.frac.mat[k][1], cell.frac.mat[k][2]);
      const double width = kSamePlace * row.length();  // fractional extent of kSamePlace along k
      const double bins = width > 0.0 ? std::floor(1.0 / width) : 1.0;
      // The cap of 48 bounds the grid at 110592 bins; in a large cell the bins just get wider,
      // which keeps the neighbour search complete.
      bins_[k] = static_cast<int>(std::clamp(bins, 1.0, 48.0));
    }
    cells_.resize(static_cast<std::size_t>(bins_[0] * bins_[1] * bins_[2]));
  }

  /// True (and the site kept) when no kept site is within kSamePlace of f, periodically.
  bool addIfNew(const gemmi::Fractional& f) {
    int at[3];
    int near[3][3];  // the distinct bins next to at along each axis
    int nearCount[3];
    for (std::size_t k = 0; k < 3; ++k) {
      const int n = bins_[k];
      // f must lie in [0, 1). The min catches a coordinate just below 1 whose product with n
      // rounds up to n.
      at[k] = std::min(static_cast<int>(f.at(static_cast<int>(k)) * n), n - 1);
      nearCount[k] = 0;
      for (int step = -1; step <= 1; ++step) {
        // Wraps round the cell: with 20 bins, the step down from bin 0 leads to bin 19. With one
        // or two bins several steps meet the same bin, so repeats are left out.
        const int bin = ((at[k] + step) % n + n) % n;
        bool seen = false;
        for (int m = 0; m < nearCount[k]; ++m) seen = seen || near[k][m] == bin;
        if (!seen) near[k][nearCount[k]++] = bin;
      }
    }
    for (int i = 0; i < nearCount[0]; ++i)
      for (int j = 0; j < nearCount[1]; ++j)
        for (int l = 0; l < nearCount[2]; ++l)
          for (const gemmi::Fractional& other : cells_[index(near[0][i], near[1][j], near[2][l])])
            if (cell_.distance_sq(f, other) < kSamePlace * kSamePlace) return false;
    // Stored in its own bin only, since the search above looks into the neighbouring bins from
    // whichever side a later site comes.
    cells_[index(at[0], at[1], at[2])].push_back(f);
    return true;
  }

 private:
  std::size_t index(int i, int j, int l) const { return static_cast<std::size_t>((i * bins_[1] + j) * bins_[2] + l); }

  // Held by reference, so the cell must outlive the grid and stay unchanged while it is in use.
  const gemmi::UnitCell& cell_;
  int bins_[3] = {1, 1, 1};
  std::vector<std::vector<gemmi::Fractional>> cells_;
};

// A CIF number: its standard uncertainty in parentheses ("0.3048(2)") left out.
bool cifNumber(const std::string& value, double& out) {
  std::string_view text = trimBlanks(value);
  // A closing parenthesis without an opening one leaves the text whole, for parseReal to judge.
  if (!text.empty() && text.back() == ')') {
    const std::size_t open = text.rfind('(');
    if (open != std::string_view::npos) text = text.substr(0, open);
  }
  return parseReal(text, out);
}

// Checks the cell, coordinate columns, symmetry list and sites before it adds an atom, because
// wrapping, binning and orthogonalizing rely on them.
std::optional<FormatError> readSmallMolecule(gemmi::cif::Block& block, Frame& frame) {
  gemmi::SmallStructure small = gemmi::make_small_structure_from_block(block);
  const gemmi::UnitCell& cell = small.cell;
  const std::uint64_t cellLine = lineOf(block.find_values("_cell_length_a").item());
  std::uint64_t sitesLine = lineOf(block.find_values("_atom_site_label").item());
  if (sitesLine == 0) sitesLine = lineOf(block.find_values("_atom_site_fract_x").item());
  if (!isProperCell(cell))
    return FormatError{cellLine ? cellLine : sitesLine,
                       "expected a unit cell of lengths above 0 and angles that close (_cell_length_a ... "
                       "_cell_angle_gamma)"};
  for (const char* tag : {"_atom_site_fract_x", "_atom_site_fract_y", "_atom_site_fract_z"})
    if (!block.find_values(tag)) return FormatError{sitesLine, std::string("expected ") + tag};
  std::string bad;
  std::uint64_t symmetryLine = 0;
  if (!setImagesFromList(block, small.cell, bad, symmetryLine))
    return FormatError{symmetryLine, "expected symmetry operations like x,y,z, found " + quotedField(bad)};
  if (small.sites.empty()) return FormatError{sitesLine, "expected atom sites (_atom_site_label ...), found none"};
  // gemmi gives NaN for a coordinate it cannot read, such as "?". It has to stop here, since
  // SiteGrid turns coordinates into bin numbers and NaN has no valid conversion to int.
  for (const gemmi::SmallStructure::Site& site : small.sites)
    if (!std::isfinite(site.fract.x) || !std::isfinite(site.fract.y) || !std::isfinite(site.fract.z))
      return FormatError{sitesLine, "expected the fractional coordinates of site " + site.label + " as numbers"};

  // Every image of every site, once: images of one site and sites listed under other
  // labels that land on the same place count as one atom (the first one listed).
  FrameBuilder builder(frame);
  SiteGrid placed(small.cell);
  AtomIdentity& identity = frame.identity;  // each atom named by its site's label
  for (const gemmi::SmallStructure::Site& site : small.sites) {
    identity.nameTable.push_back(site.label);
    const auto labelIndex = static_cast<std::uint32_t>(identity.nameTable.size() - 1);
    std::string_view label = site.element.name();
    // El::X is gemmi's unknown element; the text of the file then serves as the species.
    if (site.element == gemmi::El::X) label = site.type_symbol.empty() ? site.label : site.type_symbol;
    // k = 0 is the site as listed and k > 0 is images[k - 1]. Under -x,-y,-z a site at 0,0,0 maps
    // onto itself and gives one atom, while x = 0.25 also gives an image at x = 0.75.
    for (std::size_t k = 0; k <= small.cell.images.size(); ++k) {
      const gemmi::Fractional image = k == 0 ? site.fract : small.cell.images[k - 1].apply(site.fract);
      const gemmi::Fractional f(wrapped(image.x), wrapped(image.y), wrapped(image.z));
      if (!placed.addIfNew(f)) continue;
      const gemmi::Position p = small.cell.orthogonalize(f);
      if (!builder.add(p.x, p.y, p.z, label))
        return FormatError{sitesLine, std::string(kOutOfRange) + " at site " + site.label};
      // Pushed only after a successful add, so that atomNames has one entry for each atom, in the
      // same order.
      identity.atomNames.push_back(labelIndex);
    }
  }
  frame.cell = cellFromGemmi(small.cell);
  return std::nullopt;
}

// mmCIF: the _atom_site loop read as PDB's ATOM records (structure_frame.h), the
// author's names and numbers first (as PDB files give them), the first model only.
std::optional<FormatError> readMmcif(gemmi::cif::Block& block, Frame& frame, std::uint64_t& models) {
  // The values are positions in the tag list given to block.find below, so both must keep the same
  // order. Model stays last because it sizes the values array.
  enum Column {
    X,
    Y,
    Z,
    Id,
    Type,
    AuthAtom,
    LabelAtom,
    Alt,
    AuthComp,
    LabelComp,
    AuthSeq,
    LabelSeq,
    AuthAsym,
    LabelAsym,
    InsCode,
    Model
  };
  gemmi::cif::Table table = block.find(
      "_atom_site.", {"Cartn_x", "Cartn_y", "Cartn_z", "?id", "?type_symbol", "?auth_atom_id", "?label_atom_id",
                      "?label_alt_id", "?auth_comp_id", "?label_comp_id", "?auth_seq_id", "?label_seq_id",
                      "?auth_asym_id", "?label_asym_id", "?pdbx_PDB_ins_code", "?pdbx_PDB_model_num"});
  const std::uint64_t line = lineOf(table.loop_item ? table.loop_item : block.find_values("_atom_site.Cartn_x").item());
  if (!table.ok()) return FormatError{line, "expected _atom_site.Cartn_x, _atom_site.Cartn_y and _atom_site.Cartn_z"};
  StructureBuilder builder(frame, AtomNameColumns::Free);
  std::vector<std::string> modelNames;
  // Owns the unquoted text behind the views that value returns. With one string per column, a view
  // lasts until that column is read again in the next row, which is after builder.add has run.
  std::string values[Model + 1];
  auto value = [&](gemmi::cif::Table::Row& row, int first, int second) -> std::string_view {
    for (const int column : {first, second}) {
      // has2 is false for an absent column and for "?" or ".", so the fallback from the first
      // column to the second is decided row by row.
      if (column < 0 || !row.has2(static_cast<std::size_t>(column))) continue;
      values[column] = gemmi::cif::as_string(row[static_cast<std::size_t>(column)]);
      return values[column];
    }
    return {};
  };
  const std::size_t rows = table.length();
  for (std::size_t i = 0; i < rows; ++i) {
    gemmi::cif::Table::Row row = table[static_cast<int>(i)];
    const std::string_view model = value(row, Model, -1);
    // Rows of later models are skipped but their names still counted: models 1, 1, 2, 2 yield two
    // names and the atoms of the first two rows. Without a model column the name is empty in each
    // row, which makes one model.
    if (std::find(modelNames.begin(), modelNames.end(), model) == modelNames.end()) modelNames.emplace_back(model);
    if (model != modelNames.front()) continue;
    StructureAtom atom;
    double* p[3] = {&atom.x, &atom.y, &atom.z};
    for (const int k : {X, Y, Z})
      if (!cifNumber(row[static_cast<std::size_t>(k)], *p[k]))
        return FormatError{line, std::string("expected a number in _atom_site.Cartn_") + "xyz"[k] + " of atom " +
                                     std::to_string(i + 1) + ", found " +
                                     quotedField(row[static_cast<std::size_t>(k)])};
    long long serial = 0;
    if (parseInteger(value(row, Id, -1), serial)) atom.serial = serial;
    atom.name = value(row, AuthAtom, LabelAtom);
    atom.nameColumns = atom.name;
    const std::string_view alt = value(row, Alt, -1);
    atom.altloc = alt.empty() ? ' ' : alt[0];
    atom.residueName = value(row, AuthComp, LabelComp);
    long long number = 0;
    if (parseInteger(value(row, AuthSeq, LabelSeq), number)) atom.residueNumber = number;
    atom.chain = value(row, AuthAsym, LabelAsym);
    atom.insertion = value(row, InsCode, -1);
    atom.element = value(row, Type, -1);
    if (!builder.add(atom)) return FormatError{line, kOutOfRange};
  }
  models = modelNames.size();
  if (builder.count() == 0) return FormatError{line, "expected atoms in _atom_site, found none"};
  builder.finish();
  double cell[6];
  int given = 0;
  for (const char* tag : {"_cell.length_a", "_cell.length_b", "_cell.length_c", "_cell.angle_alpha", "_cell.angle_beta",
                          "_cell.angle_gamma"}) {
    const std::string* text = block.find_value(tag);
    // given moves on only after a number was read, so it reaches 6 only when all six are there, in
    // order. Otherwise the cell is not set and the atoms are still accepted.
    if (text && cifNumber(*text, cell[given])) ++given;
  }
  if (given == 6) return setStructureCell(cell, lineOf(block.find_values("_cell.length_a").item()), "_cell", frame);
  return std::nullopt;
}

bool hasAtomSites(gemmi::cif::Block& block) {
  return block.find_values("_atom_site.Cartn_x") || block.find_values("_atom_site_label") ||
         block.find_values("_atom_site_fract_x");
}

// The line of the n-th (from 0) "data_" line of bytes, 0 when there is none.
std::uint64_t blockLine(const std::string& bytes, std::size_t n) {
  std::uint64_t line = 1;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t at = start;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t')) ++at;
    // at may equal bytes.size() here, which compare allows, and it shortens the range at the end
    // of the text.
    if (bytes.compare(at, 5, "data_") == 0 || bytes.compare(at, 5, "DATA_") == 0) {
      if (n == 0) return line;
      --n;
    }
    const std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) break;
    start = end + 1;
    ++line;
  }
  return 0;
}

}  // namespace

// Takes the bytes by value because replaceNonText changes them in place before gemmi parses them.
std::optional<FormatError> readCif(std::string bytes, Frame& frame) {
  frame.clear();
  replaceNonText(bytes);
  try {
    gemmi::cif::Document document = gemmi::cif::read_memory(bytes.data(), bytes.size(), "");
    std::size_t withSites = 0;
    // Points into document.blocks, which must not grow or shrink while the pointer is used.
    gemmi::cif::Block* first = nullptr;
    for (gemmi::cif::Block& block : document.blocks) {
      if (!hasAtomSites(block)) continue;
      ++withSites;
      if (!first) first = &block;
    }
    if (!first)
      return FormatError{document.blocks.empty() ? 1 : blockLine(bytes, document.blocks.size() - 1),
                         "expected atom sites (_atom_site_fract_x ... or _atom_site.Cartn_x ...), found none"};
    // Must come before the readers, where gemmi converts values to int.
    if (auto error = checkIntegers(*first)) return error;
    std::optional<FormatError> error;
    std::uint64_t models = 1;
    // A block with both kinds of sites is read as mmCIF.
    if (first->find_values("_atom_site.Cartn_x")) {
      error = readMmcif(*first, frame, models);
    } else {
      error = readSmallMolecule(*first, frame);
    }
    if (error) {
      // A reader can fail after it has added atoms, so the partial frame is dropped.
      frame.clear();
      return error;
    }
    if (models > 1) frame.notices.push_back({0, std::to_string(models) + " models; the first was read"});
    if (withSites > 1)
      frame.notices.push_back({0, std::to_string(withSites) + " data blocks hold atoms; the first was read"});
    return std::nullopt;
  } catch (const std::exception& e) {
    frame.clear();
    return errorFromGemmi(e.what());
  }
}
