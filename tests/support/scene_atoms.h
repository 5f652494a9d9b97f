#pragma once
// Atoms put into the scene by tests: given positions, or a next frame in the old buffers.

#include <array>
#include <vector>

#include "model/commit_frame.h"
#include "model/scene_state.h"

/// Puts the given positions into the scene as atoms 0..n-1 (species untouched).
inline void setAtoms(const std::vector<std::array<double, 3>>& atoms) {
  SceneState& s = scene();
  ensureAtomSlots(static_cast<int>(atoms.size()));
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    s.atomX[i] = atoms[i][0];
    s.atomY[i] = atoms[i][1];
    s.atomZ[i] = atoms[i][2];
  }
  s.lastAtom = static_cast<int>(atoms.size()) - 1;
  markAtomsChanged(s);
}

/// Commits the next frame, its x shifted by shift, into the scene's own buffers, as a
/// reader reusing freed blocks may: the addresses come back, the atoms are new.
/// Returns the x buffer the scene had before.
inline const double* commitIntoTheSameBuffers(SceneState& s, double shift) {
  const double* before = s.atomX.data();
  Frame reused;
  reused.x.swap(s.atomX);
  reused.y.swap(s.atomY);
  reused.z.swap(s.atomZ);
  reused.species.swap(s.atomSpecies);
  const auto atoms = static_cast<std::size_t>(s.lastAtom + 1);
  for (auto* v : {&reused.x, &reused.y, &reused.z}) v->resize(atoms);
  reused.species.resize(atoms);
  for (double& x : reused.x) x += shift;
  for (int i = 0; i <= s.lastSpecies; ++i) reused.names.emplace_back(s.speciesName[i]);
  commitFrame(s, reused, FrameSource::NextFrame);
  return before;
}
