#include "formats/structure_builder.h"

#include <algorithm>

#include "formats/elements.h"

StructureBuilder::StructureBuilder(Frame& frame, AtomNameColumns columns)
    : frame_(frame), builder_(frame), columns_(columns) {}

std::uint32_t StructureBuilder::nameIndex(std::string_view name) {
  key_.assign(name);
  auto [it, added] = names_.try_emplace(key_, static_cast<std::uint32_t>(frame_.identity.nameTable.size()));
  if (added) frame_.identity.nameTable.push_back(key_);
  return it->second;
}

std::string_view StructureBuilder::speciesOf(const StructureAtom& atom) {
  if (!atom.element.empty()) {
    if (const std::string_view symbol = elementSymbolAnyCase(atom.element); !symbol.empty()) return symbol;
    if (atom.element == "D" || atom.element == "d") return "D";  // deuterium
  }
  // The rule reads a few tables; a file holds few distinct residue and atom names.
  key_.assign(atom.residueName);
  key_ += '\n';
  key_ += atom.nameColumns;
  auto [it, added] = species_.try_emplace(key_);
  if (added) {
    const std::string_view element = elementOfAtom(atom.residueName, atom.nameColumns, columns_);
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
  const bool sameGroup = inGroup_ && atom.residueNumber == groupNumber_ && atom.insertion == groupInsertion_ &&
                         atom.chain == groupChain_;
  if (!sameGroup) {
    inGroup_ = true;
    groupNumber_ = atom.residueNumber;
    groupInsertion_.assign(atom.insertion);
    groupChain_.assign(atom.chain);
    groupAltloc_ = ' ';
  }
  if (atom.altloc != ' ') {
    if (groupAltloc_ == ' ') groupAltloc_ = atom.altloc;
    if (atom.altloc != groupAltloc_) return true;  // another conformation
  }
  if (!builder_.add(atom.x, atom.y, atom.z, speciesOf(atom))) return false;
  AtomIdentity& identity = frame_.identity;
  if (atom.serial && everySerial_) {
    identity.ids.push_back(*atom.serial);
  } else {
    everySerial_ = false;
  }
  identity.atomNames.push_back(nameIndex(atom.name));
  const bool sameResidue = inResidue_ && sameGroup && atom.residueName == residueName_ &&
                           atom.residueNumber == residueNumber_ && atom.insertion == insertion_ &&
                           atom.chain == chain_;
  if (!sameResidue) {
    inResidue_ = true;
    residueName_.assign(atom.residueName);
    residueNumber_ = atom.residueNumber;
    insertion_.assign(atom.insertion);
    chain_.assign(atom.chain);
    identity.residueTable.push_back({residueName_, residueNumber_, chain_});
  }
  identity.residues.push_back(static_cast<std::uint32_t>(identity.residueTable.size() - 1));
  return true;
}

void StructureBuilder::finish() {
  if (!everySerial_) frame_.identity.ids.clear();
}

