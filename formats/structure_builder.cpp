/*
 * Takes atoms one by one in file order and fills the frame: position and species through builder_,
 * names, residues, serials and quantities directly. add() first passes over other conformations,
 * then starts a new residue if needed, and only then looks up the species, whose key uses the
 * current residue name. The per-atom lists must grow in step with the frame's atoms. finish()
 * belongs after the last atom, because only then is it known whether the serials are complete.
 */
#include "formats/structure_builder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "formats/elements.h"

StructureBuilder::StructureBuilder(Frame& frame, AtomNameColumns columns)
    : frame_(frame), builder_(frame), columns_(columns) {}

// recent_ is shared by several maps, so an entry counts only if its map matches too; the same text
// has different ids in different maps. A new entry overwrites the oldest one.
std::uint32_t StructureBuilder::intern(Interned& map, std::string_view text, std::vector<std::string>* table) {
  // Names repeat in short cycles (OW HW1 HW2, N CA C O): the last few are compared first.
  for (const Recent& recent : recent_)
    if (recent.map == &map && recent.text == text) return recent.id;
  const std::uint32_t id = lookUp(map, text, table);
  Recent& slot = recent_[nextRecent_++ % kRecent];
  slot.map = &map;
  slot.text.assign(text);
  slot.id = id;
  return id;
}

std::uint32_t StructureBuilder::lookUp(Interned& map, std::string_view text, std::vector<std::string>* table) {
  key_.assign(text);
  // The size before insertion becomes the id, so ids run 0, 1, 2 and equal the position in table.
  // That holds only if a map is used with the same table in each call.
  auto [it, added] = map.try_emplace(key_, static_cast<std::uint32_t>(map.size()));
  if (added && table) table->push_back(key_);
  return it->second;
}

std::string_view StructureBuilder::speciesOf(const StructureAtom& atom, std::uint32_t nameColumnsId) {
  // The rules read tables; a file holds few distinct elements, residue and atom names,
  // so each combination is looked up once.
  if (!atom.element.empty() && atom.element.size() <= 2) {
    // Bit 63 keeps element keys apart from the keys made of residue and atom name ids below. A
    // one-letter symbol is padded with a blank.
    const std::uint64_t key = std::uint64_t{1} << 63 | static_cast<unsigned char>(atom.element[0]) << 8 |
                              static_cast<unsigned char>(atom.element.size() > 1 ? atom.element[1] : ' ');
    auto [it, added] = species_.try_emplace(key);
    if (added) {
      it->second = elementSymbolAnyCase(atom.element);
      if (atom.element == "D" || atom.element == "d") it->second = "D";  // deuterium
    }
    // An empty entry records an element that was not recognised; the names decide then.
    if (!it->second.empty()) return it->second;
  }
  const std::uint64_t key = std::uint64_t{residueNameId_} << 32 | nameColumnsId;
  if (key == lastSpeciesKey_) return *lastSpecies_;
  auto [it, added] = species_.try_emplace(key);
  lastSpeciesKey_ = key;
  lastSpecies_ = &it->second;
  if (added) {
    const std::string_view element = elementOfAtom(atom.residueName, atom.nameColumns, columns_);
    // Falls back from the element told by the names to the atom name itself, and to "X" if that is
    // empty.
    it->second = !element.empty() ? std::string(element) : !atom.name.empty() ? std::string(atom.name) : "X";
  }
  return it->second;
}

void StructureBuilder::reserve(std::uint64_t atoms, std::uint64_t cap) {
  builder_.reserve(atoms, cap);
  const auto n = static_cast<std::size_t>(std::min(atoms, cap));
  frame_.identity.ids.reserve(n);
  frame_.identity.atomNames.reserve(n);
  frame_.identity.residues.reserve(n);
}

bool StructureBuilder::add(const StructureAtom& atom) {
  // The group leaves out the residue name, so two residue types sharing one place are
  // alternatives: with SER as A and THR as B at the same number, only the A atoms stay.
  const bool sameGroup =
      inGroup_ && atom.residueNumber == groupNumber_ && atom.insertion == groupInsertion_ && atom.chain == groupChain_;
  if (!sameGroup) {
    inGroup_ = true;
    groupNumber_ = atom.residueNumber;
    groupInsertion_.assign(atom.insertion);
    groupChain_.assign(atom.chain);
    groupAltloc_ = ' ';
  }
  if (atom.altloc != ' ') {
    // The first letter met in the group is the one kept; atoms with a blank stay in addition to
    // it.
    if (groupAltloc_ == ' ') groupAltloc_ = atom.altloc;
    if (atom.altloc != groupAltloc_) return true;  // another conformation
  }
  AtomIdentity& identity = frame_.identity;
  const bool sameResidue = inResidue_ && sameGroup && atom.residueName == residueName_ &&
                           atom.residueNumber == residueNumber_ && atom.insertion == insertion_ && atom.chain == chain_;
  if (!sameResidue) {
    inResidue_ = true;
    residueName_.assign(atom.residueName);
    residueNumber_ = atom.residueNumber;
    insertion_.assign(atom.insertion);
    chain_.assign(atom.chain);
    residueNameId_ = intern(residueNames_, atom.residueName, nullptr);
    identity.residueTable.push_back({residueName_, residueNumber_, chain_});
  }
  const std::uint32_t nameId = intern(names_, atom.name, &identity.nameTable);
  // Bit 31 separates ids of untrimmed columns from ids of trimmed names. "CA  " and " CA " share
  // the name CA but need different species keys, as calcium and alpha carbon do.
  const std::uint32_t columnsId =
      atom.nameColumns == atom.name ? nameId : intern(nameColumns_, atom.nameColumns, nullptr) | 1u << 31;
  if (!builder_.add(atom.x, atom.y, atom.z, speciesOf(atom, columnsId))) return false;
  // The first atom without a serial ends the collecting for good, and finish() clears what was
  // gathered, so ids has one entry per atom or none.
  if (atom.serial && everySerial_) {
    identity.ids.push_back(*atom.serial);
  } else {
    everySerial_ = false;
  }
  identity.atomNames.push_back(nameId);
  identity.residues.push_back(static_cast<std::uint32_t>(identity.residueTable.size() - 1));
  addQuantities(atom);
  return true;
}

void StructureBuilder::addQuantities(const StructureAtom& atom) {
  static constexpr std::array<std::pair<const char*, double StructureAtom::*>, kQuantities> kNames = {{
      {"occupancy", &StructureAtom::occupancy},
      {"bfactor", &StructureAtom::bfactor},
      {"vx", &StructureAtom::vx},
      {"vy", &StructureAtom::vy},
      {"vz", &StructureAtom::vz},
  }};
  AtomQuantities& quantities = frame_.quantities;
  for (std::size_t k = 0; k < kQuantities; ++k) {
    const double value = atom.*kNames[k].second;
    // A column is created at the first real value, and earlier atoms are filled with kNoValue. The
    // current atom is already in the frame, hence the - 1: a first occupancy at atom 5 puts four
    // fillers before it. From then on missing values are pushed as well, to keep the column as
    // long as the atom list.
    if (!quantityColumn_[k]) {
      if (std::isnan(value)) continue;
      // The atoms before gave none.
      quantities.add(kNames[k].first).assign(frame_.atomCount() - 1, StructureAtom::kNoValue);
      quantityColumn_[k] = quantities.columns.size() - 1;
    }
    quantities.columns[*quantityColumn_[k]].push_back(value);
  }
}

void StructureBuilder::finish() {
  if (!everySerial_) frame_.identity.ids.clear();
}
