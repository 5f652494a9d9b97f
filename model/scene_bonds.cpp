/*
 * Keeps the scene's bond list in step with its atoms and the user's bond lengths. The list counts
 * as current while bondsGeneration equals generation; setting bondsGeneration to 0 marks it stale.
 * updateBonds searches when bonds are shown and stale, by way of findSceneBonds, which reads the
 * scene, and takeSceneBonds, which stores the result. A caller may also run those two itself, with
 * the search on another thread, provided the atoms stay the same in between.
 */
#include "model/scene_bonds.h"

#include <algorithm>
#include <cassert>
#include <string>
#include <tuple>

#include "model/elements.h"
#include "model/name_table.h"

namespace {

// The position in the result is the species number, which is how atomSpecies refers to it.
std::vector<std::string> speciesNames(const SceneState& s) {
  std::vector<std::string> names;
  for (int sp = 0; sp <= std::min(s.lastSpecies, kSpeciesCapacity - 1); ++sp) names.emplace_back(speciesNameOf(s, sp));
  return names;
}

bool byAtomsThenImage(const Bond& p, const Bond& q) {
  return std::tie(p.a, p.b, p.image) < std::tie(q.a, q.b, q.image);
}

// The file's bonds between atoms of the scene, in with the found ones.
void addFileBonds(const SceneState& s, BondList& list) {
  if (s.fileBonds.empty()) return;
  const std::size_t found = list.bonds.size();
  // The test a < b drops an atom bonded to itself and pairs listed in reverse; the others drop
  // atoms the scene does not hold.
  for (const auto& [a, b] : s.fileBonds)
    if (a >= 0 && a < b && b <= s.lastAtom) list.bonds.push_back(Bond{a, b, {}});
  // The merge needs both halves in order, so the added tail is sorted here and the found bonds
  // must already arrive sorted this way. With equal images, found (0,1), (2,3) and file (2,3),
  // (1,2) become (0,1), (1,2), (2,3), the repeat removed by unique.
  std::sort(list.bonds.begin() + static_cast<std::ptrdiff_t>(found), list.bonds.end(), byAtomsThenImage);
  std::inplace_merge(list.bonds.begin(), list.bonds.begin() + static_cast<std::ptrdiff_t>(found), list.bonds.end(),
                     byAtomsThenImage);
  list.bonds.erase(std::unique(list.bonds.begin(), list.bonds.end()), list.bonds.end());
}

}  // namespace

bool speciesAreElements(const SceneState& s) {
  // The species of the atoms, not every name the table kept from earlier files.
  const std::vector<std::string> names = speciesNames(s);
  std::vector<bool> used(names.size(), false);
  for (int i = 0; i <= s.lastAtom; ++i) {
    const int sp = s.atomSpecies[static_cast<std::size_t>(i)];
    // Species numbers without a name are passed over.
    if (sp >= 0 && static_cast<std::size_t>(sp) < names.size()) used[static_cast<std::size_t>(sp)] = true;
  }
  bool any = false;
  for (std::size_t sp = 0; sp < names.size(); ++sp) {
    if (!used[sp]) continue;
    if (!elementForName(names[sp])) return false;
    any = true;
  }
  // Still false when no atom uses a named species, so an empty scene does not count as elements.
  return any;
}

bool bondsByDefault(const SceneState& s) { return speciesAreElements(s) && s.lastAtom + 1 <= kBondsByDefaultAtoms; }

Messages updateBonds(SceneState& s) {
  assert(&s != &scene() || onSceneThread());
  if (!s.showBonds) {
    // Hiding drops the list, and the 0 makes the next showing search again.
    s.bonds = BondList{};
    s.bondsGeneration = 0;
    return {};
  }
  // Bonds already found for these atoms stay, and their notices are not repeated.
  if (s.bondsGeneration == s.generation) return {};
  s.bonds = BondList{};  // the old bonds freed before the new ones are found
  return takeSceneBonds(s, findSceneBonds(s));
}

BondSearch findSceneBonds(const SceneState& s) {
  const BondAtoms atoms{s.atomX.data(), s.atomY.data(), s.atomZ.data(), s.atomSpecies.data(),
                        static_cast<std::int64_t>(s.lastAtom) + 1};
  const std::optional<Cell>& cell = s.cell;
  // Without a cell the search gets a null pointer.
  BondSearch search = findBonds(atoms, cell ? &*cell : nullptr, bondCutoffsFor(speciesNames(s), s.bondLengths));
  addFileBonds(s, search.list);
  return search;
}

Messages takeSceneBonds(SceneState& s, BondSearch found) {
  assert(&s != &scene() || onSceneThread());
  BondSearch told;  // what the notices need, without the bonds
  // Copied out first, because the move below takes found.list away.
  told.crowded = found.crowded;
  told.list.cappedAtoms = found.list.cappedAtoms;
  s.bonds = std::move(found.list);
  s.showBonds = true;
  // Stamps the list as belonging to the present atoms, so found must come from a search on this
  // same generation.
  s.bondsGeneration = s.generation;
  return bondSearchNotices(told);
}

Messages showBonds(SceneState& s, bool show) {
  s.showBonds = show;
  return updateBonds(s);
}

Messages setBondLengths(SceneState& s, std::vector<BondLength> lengths) {
  storeBondLengths(s, std::move(lengths));
  // Unchanged lengths leave bondsGeneration alone, so this returns without a new search.
  return updateBonds(s);
}

bool storeBondLengths(SceneState& s, std::vector<BondLength> lengths) {
  if (lengths == s.bondLengths) return false;
  s.bondLengths = std::move(lengths);
  s.bondsGeneration = 0;
  return true;
}

namespace {

bool samePair(const BondLength& set, const std::string& first, const std::string& second) {
  return (set.first == first && set.second == second) || (set.first == second && set.second == first);
}

}  // namespace

std::optional<double> pairBondLength(const std::vector<BondLength>& lengths, const std::string& first,
                                     const std::string& second) {
  // Searched from the back, so a later entry for the same pair overrides an earlier one.
  for (auto it = lengths.rbegin(); it != lengths.rend(); ++it)
    if (samePair(*it, first, second)) return it->length;
  return std::nullopt;
}

std::vector<BondLength> withPairBondLength(std::vector<BondLength> lengths, const std::string& first,
                                           const std::string& second, std::optional<double> length) {
  // Removes each entry for the pair, in either order, so that with no length given no older one
  // comes back into force.
  std::erase_if(lengths, [&](const BondLength& set) { return samePair(set, first, second); });
  if (length) lengths.push_back({first, second, *length});
  return lengths;
}

std::optional<double> elementBondLength(const std::string& first, const std::string& second) {
  const Element* a = elementForName(first);
  const Element* b = elementForName(second);
  if (a == nullptr || b == nullptr) return std::nullopt;
  return a->covalentRadius + b->covalentRadius + kBondTolerance;
}
