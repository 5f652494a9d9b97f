#pragma once
// A small scene shared by the renderer and writer tests: two atoms of two species,
// seen straight down the z axis from 100 units away, the near atom drawn last.

#include <cstring>

#include "model/scene_state.h"

inline void loadTwoAtomScene() {
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(2);
  s.lastAtom = 1;
  s.atomX[0] = 0, s.atomY[0] = 0, s.atomZ[0] = 0, s.atomSpecies[0] = 0;
  s.atomX[1] = 2, s.atomY[1] = 1, s.atomZ[1] = 10, s.atomSpecies[1] = 1;
  std::strcpy(s.speciesName[0], "Si");
  std::strcpy(s.speciesName[1], "O");
  s.lastSpecies = 1;
  s.radiusFactor[0] = 1.0, s.fillR[0] = 255, s.fillG[0] = 0, s.fillB[0] = 0;
  s.lineR[0] = 0, s.lineG[0] = 0, s.lineB[0] = 255;
  s.radiusFactor[1] = 0.5, s.fillR[1] = 0, s.fillG[1] = 255, s.fillB[1] = 0;
  s.lineR[1] = 0, s.lineG[1] = 0, s.lineB[1] = 0;
  s.topOrientation = 3, s.phi = 0, s.theta = 90, s.zoom = 100;
  s.eyeDistance = 100, s.atomRadius = 1, s.screenEdge = 10;
  s.backR = 255, s.backG = 255, s.backB = 255;
  // The rotation of that view, exact: screen x = model x, screen y = model y, depth = z.
  const double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::memcpy(s.rot, rot, sizeof rot);
  s.atomDepth[0] = 100, s.atomDepth[1] = 90.02777349240621;
  s.drawOrder[0] = 0, s.drawOrder[1] = 1;
}
