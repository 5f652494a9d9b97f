#pragma once
// The bonds of the scene's atoms: found by the bond search (model/bond_search.h) from
// the species' names and the user's bond lengths, joined by the bonds the file lists,
// whenever the atoms change or bonds are turned on.

#include <optional>
#include <string>
#include <vector>

#include "model/message.h"
#include "model/scene_state.h"

/// Bonds are on when a file of another format opens whose species are all elements and
/// whose atoms are at most this many; above it the search and the sticks would slow
/// the first picture noticeably. The native atom file opens without bonds.
inline constexpr int kBondsByDefaultAtoms = 100'000;

/// True when every species of the scene reads as an element (model/elements.h).
bool speciesAreElements(const SceneState& s);

/// Whether a file of another format opens with bonds shown.
bool bondsByDefault(const SceneState& s);

/// The bonds of s's atoms, found and joined with the file's, without changing s (any
/// thread, while nothing changes s).
BondSearch findSceneBonds(const SceneState& s);

/// Puts bonds found by findSceneBonds for s's present atoms in place, shown; returns
/// the search's notices.
Messages takeSceneBonds(SceneState& s, BondSearch found);

/// Finds the bonds of s's atoms when they are shown and not yet found for these atoms
/// (s.bondsGeneration), else leaves them; clears them when they are not shown. Returns
/// the search's notices (a capped atom, crowded atoms).
Messages updateBonds(SceneState& s);

/// Shows or hides the bonds, finding them when needed.
Messages showBonds(SceneState& s, bool show);

/// Sets the user's bond lengths; the bonds are found again when shown.
Messages setBondLengths(SceneState& s, std::vector<BondLength> lengths);

/// Sets the user's bond lengths without finding the bonds: the bonds found so far no
/// longer count as found (the window finds them again off its thread). True when the
/// lengths changed.
bool storeBondLengths(SceneState& s, std::vector<BondLength> lengths);

/// The length the user set for the pair (either order; the last one given wins).
std::optional<double> pairBondLength(const std::vector<BondLength>& lengths, const std::string& first,
                                     const std::string& second);

/// The lengths with the pair's set to length, or removed when there is none (the pair
/// then bonds by the elements' rule); the other pairs' stay as they are, in their order.
std::vector<BondLength> withPairBondLength(std::vector<BondLength> lengths, const std::string& first,
                                           const std::string& second, std::optional<double> length);

/// The longest bond of the elements' rule for two names (covalent radii and the
/// tolerance); none when either name is not an element.
std::optional<double> elementBondLength(const std::string& first, const std::string& second);
