#pragma once
// Bonds from distances, by the rule common molecular viewers use: two atoms are bonded
// when kMinBondDistance < d <= r1 + r2 + kBondTolerance, with r the elements' covalent
// radii (in angstroms, the model unit of every format but the native one), or d <= the
// length the user set for that pair of species. Atoms whose species is not an element
// get bonds only from such a length. Across a periodic cell the distance is the one to
// the nearest image. A cell list keeps the time proportional to the atoms; both cores
// share the atoms, and the result is the same whatever their number.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/bonds.h"
#include "model/frame.h"
#include "model/message.h"

inline constexpr double kMinBondDistance = 0.4;
inline constexpr double kBondTolerance = 0.45;
/// Partners an atom keeps at most (the nearest ones): more is not chemistry but
/// overlapping or misread atoms, and would fill memory.
inline constexpr int kMaxBondsPerAtom = 16;

/// A bond length the user set for a pair of species (by name, either order).
struct BondLength {
  std::string first, second;
  double length = 0.0;
  bool operator==(const BondLength&) const = default;
};

/// The longest bond of each pair of species, squared; 0 where the pair never bonds.
struct BondCutoffs {
  int species = 0;
  std::vector<double> maxSquared;  ///< species x species, symmetric
  double at(int i, int j) const { return maxSquared[static_cast<std::size_t>(i * species + j)]; }
};

/// The cutoffs of species by name (an element's covalent radius when the name reads as
/// one, see model/elements.h), lengths taking the place of the rule for their pairs.
BondCutoffs bondCutoffsFor(const std::vector<std::string>& names, const std::vector<BondLength>& lengths);

/// The atoms a search looks at (not owned).
struct BondAtoms {
  const double *x = nullptr, *y = nullptr, *z = nullptr;
  const int* species = nullptr;  ///< indices into the cutoffs; others get no bonds
  std::int64_t count = 0;
};

struct BondSearch {
  BondList list;
  /// The atoms lie so close together that the search would take far longer than the
  /// atoms' number allows (every atom at one point): no bonds were looked for.
  bool crowded = false;
};

/// The bonds of atoms within cell (periodic along its repeating edges; nullptr or no
/// repeating edge: none), ordered by (a, b, image). An atom with more partners than
/// kMaxBondsPerAtom keeps its nearest ones, and a bond stays only when both its atoms
/// keep it. Atoms with a coordinate that is not finite get no bonds.
/// parts: how many threads share the atoms (0: one per core, up to 8).
BondSearch findBonds(const BondAtoms& atoms, const Cell* cell, const BondCutoffs& cutoffs, int parts = 0);

/// What the user is told about a search: its capped atoms or its crowding.
Messages bondSearchNotices(const BondSearch& search);
