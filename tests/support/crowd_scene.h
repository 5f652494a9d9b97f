#pragma once
// A crowd of atoms in the scene: random places in a cube, three species with distinct
// colours and large radii, so that most atoms of a picture hide behind others.

#include <random>

#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/scene_state.h"

inline void loadCrowdScene(int atoms, unsigned seed) {
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(atoms);
  const int species[3] = {internSpecies("Si"), internSpecies("O"), internSpecies("Na")};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> place(0.0, 20.0);
  for (int i = 0; i < atoms; ++i) {
    s.atomX[i] = place(rng), s.atomY[i] = place(rng), s.atomZ[i] = place(rng);
    s.atomSpecies[i] = species[i % 3];
  }
  s.lastAtom = atoms - 1;
  initAll();
  const int fills[3][3] = {{200, 30, 30}, {30, 160, 60}, {40, 60, 220}};
  for (int k = 0; k < 3; ++k) {
    const int sp = species[k];
    s.radiusFactor[sp] = 6.0;
    s.fillR[sp] = fills[k][0], s.fillG[sp] = fills[k][1], s.fillB[sp] = fills[k][2];
  }
  s.backR = 250, s.backG = 250, s.backB = 200;
  s.showAxes = 1;
}
