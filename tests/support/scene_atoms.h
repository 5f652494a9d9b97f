#pragma once
// Puts the given positions into the scene as atoms 0..n-1 (species untouched).

#include <array>
#include <vector>

#include "model/scene_state.h"

inline void setAtoms(const std::vector<std::array<double, 3>>& atoms) {
  SceneState& s = scene();
  ensureAtomSlots(static_cast<int>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    s.atomX[i] = atoms[i][0];
    s.atomY[i] = atoms[i][1];
    s.atomZ[i] = atoms[i][2];
  }
  s.lastAtom = static_cast<int>(atoms.size()) - 1;
}
