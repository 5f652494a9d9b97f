#pragma once
// A bonded pair shared by the tests of sticks: a large red atom (blue outline) at the
// origin and a small green one (black outline) at `partner`, seen down the z axis from
// 100 units away (depth grows toward the eye), the nearer atom drawn last.

#include <array>
#include <cstring>

#include "model/scene_state.h"

inline void loadBondedPair(std::array<double, 3> partner) {
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(2);
  s.lastAtom = 1;
  s.atomX[0] = s.atomY[0] = s.atomZ[0] = 0, s.atomSpecies[0] = 0;
  s.atomX[1] = partner[0], s.atomY[1] = partner[1], s.atomZ[1] = partner[2], s.atomSpecies[1] = 1;
  std::strcpy(s.speciesName[0], "Cu");
  std::strcpy(s.speciesName[1], "O");
  s.lastSpecies = 1;
  s.radiusFactor[0] = 2.0, s.fillR[0] = 255, s.fillG[0] = 0, s.fillB[0] = 0;
  s.lineR[0] = 0, s.lineG[0] = 0, s.lineB[0] = 255;
  s.radiusFactor[1] = 0.5, s.fillR[1] = 0, s.fillG[1] = 255, s.fillB[1] = 0;
  s.lineR[1] = s.lineG[1] = s.lineB[1] = 0;
  s.zoom = 100, s.eyeDistance = 100, s.atomRadius = 1, s.screenEdge = 10;
  s.backR = s.backG = s.backB = 255;
  const double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::memcpy(s.rot, rot, sizeof rot);
  // Far first.
  s.drawOrder[0] = partner[2] > 0 ? 0 : 1;
  s.drawOrder[1] = partner[2] > 0 ? 1 : 0;
  s.bonds.bonds = {Bond{0, 1, {0, 0, 0}}};
  s.showBonds = true;
  s.bondRadius = 0.3;
}

/// The partner at (3, 0, smallZ): in front of the large atom for smallZ > 0.
inline void loadBondedPair(double smallZ) { loadBondedPair({3.0, 0.0, smallZ}); }
