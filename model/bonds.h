#pragma once
// Bonds between the atoms of the scene: which pairs, and across which periodic image.
// Found when a frame is committed (model/bond_search.h fills it); drawn as two half
// bonds, each leaving its atom towards the partner's image and stopping half way.

#include <array>
#include <cstdint>
#include <vector>

/// One bond of atoms a < b. The partner of a is atom b moved by image[0] a + image[1] b
/// + image[2] c of the cell (all zero without a periodic cell): the minimum image.
struct Bond {
  std::int32_t a = 0, b = 0;
  std::array<std::int8_t, 3> image{};
  bool operator==(const Bond&) const = default;
};

/// The bonds of one frame, ordered by (a, b, image).
struct BondList {
  std::vector<Bond> bonds;
  /// Atoms that had more partners than the per-atom cap allows (their extra bonds dropped).
  int cappedAtoms = 0;
};
