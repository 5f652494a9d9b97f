/*
 * Prepares a new scene on a copy of the live scene's parameters and swaps it in if the live scene
 * has not moved on. The constructor keeps two copies: before_ stays as the reference for the
 * comparison, state_ is what the commit changes. applyTo either swaps state_ in or refuses without
 * touching it, and after a refusal takeFrame can still pull the atoms out for an ordinary commit.
 */
#include "model/prepared_commit.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <utility>

namespace {

// What a copy of the parameters leaves behind: the per-atom arrays, the bonds and the geometry.
struct AtomArrays {
  std::vector<double> x, y, z, depth;
  std::vector<int> species, order;
  AtomIdentity identity;
  AtomQuantities quantities;
  DepthSortScratch scratch;
  BondList bonds;
  std::vector<std::array<std::int32_t, 2>> fileBonds;

  // A swap undoes itself, so calling this twice on the same scene restores it. A per-atom array
  // missing here would be copied whole by parameterCopy.
  void swapWith(SceneState& s) {
    x.swap(s.atomX);
    y.swap(s.atomY);
    z.swap(s.atomZ);
    depth.swap(s.atomDepth);
    species.swap(s.atomSpecies);
    order.swap(s.drawOrder);
    std::swap(identity, s.atomIdentity);
    std::swap(quantities, s.atomQuantities);
    std::swap(scratch, s.sortScratch);
    std::swap(bonds, s.bonds);
    fileBonds.swap(s.fileBonds);
  }
};

SceneState parameterCopy(SceneState& s) {
  // The arrays step out of s while it is copied and then return, so the cost does not grow with
  // the number of atoms. In between s has no atoms, so nothing else may read it.
  AtomArrays arrays;
  arrays.swapWith(s);
  SceneState copy = s;
  arrays.swapWith(s);
  // The copied index still speaks of atoms whose arrays stayed behind; -1 means no atoms.
  copy.lastAtom = -1;
  copy.drawOrder.assign(1, 0);
  return copy;
}

template <class T, std::size_t N>
bool sameArray(const T (&a)[N], const T (&b)[N]) {
  return std::equal(a, a + N, b);
}

bool sameCell(const std::optional<Cell>& a, const std::optional<Cell>& b) {
  if (a.has_value() != b.has_value()) return false;
  // Two absent cells are equal, and !a settles that before either is dereferenced.
  return !a || (a->a == b->a && a->b == b->b && a->c == b->c && a->origin == b->origin && a->periodic == b->periodic);
}

}  // namespace

// Numbers are compared exactly and species names over their whole buffers, bytes after a
// terminator included. A parameter left out would let applyTo overwrite an edit made during the
// preparation.
bool sameParameters(const SceneState& a, const SceneState& b) {
  // Every parameter field of SceneState; a new one belongs here too.
  return std::memcmp(a.speciesName, b.speciesName, sizeof a.speciesName) == 0 &&
         sameArray(a.radiusFactor, b.radiusFactor) && sameArray(a.fillR, b.fillR) && sameArray(a.fillG, b.fillG) &&
         sameArray(a.fillB, b.fillB) && sameArray(a.lineR, b.lineR) && sameArray(a.lineG, b.lineG) &&
         sameArray(a.lineB, b.lineB) && a.lastSpecies == b.lastSpecies &&
         a.hiddenSpeciesNames == b.hiddenSpeciesNames && a.topOrientation == b.topOrientation && a.phi == b.phi &&
         a.theta == b.theta && a.zoom == b.zoom && a.eyeDistance == b.eyeDistance && a.atomRadius == b.atomRadius &&
         a.centerX == b.centerX && a.centerY == b.centerY && a.centerZ == b.centerZ && a.screenEdge == b.screenEdge &&
         a.backR == b.backR && a.backG == b.backG && a.backB == b.backB && a.showAxes == b.showAxes &&
         sameCell(a.cell, b.cell) && a.showCell == b.showCell && a.cellR == b.cellR && a.cellG == b.cellG &&
         a.cellB == b.cellB && a.showBonds == b.showBonds && a.bondRadius == b.bondRadius &&
         a.bondLengths == b.bondLengths && a.bondsChosen == b.bondsChosen && a.colourChoice == b.colourChoice;
}

// state_ is copied from before_, which relies on before_ being declared first in the class.
PreparedCommit::PreparedCommit(SceneState& s)
    : before_(parameterCopy(s)), state_(before_), generationBefore_(s.generation) {}

bool PreparedCommit::applyTo(SceneState& s) {
  assert(&s != &scene() || onSceneThread());
  // The generation covers a change of atoms, sameParameters a change of settings; either one makes
  // the prepared scene out of date.
  if (!prepared_ || s.generation != generationBefore_ || !sameParameters(s, before_)) return false;
  // sameParameters does not look at these fields, so they may have changed since the copy; the
  // live values win.
  state_.viewDlgOpen = s.viewDlgOpen;
  state_.atomDlgOpen = s.atomDlgOpen;
  state_.backDlgOpen = s.backDlgOpen;
  state_.lastMouseX = s.lastMouseX;
  state_.lastMouseY = s.lastMouseY;
  std::swap(s, state_);
  state_ = SceneState{};  // the previous atoms, freed now
  prepared_ = false;
  return true;
}

// Empties the prepared scene into a frame. Arrays longer than lastAtom + 1 are cut to that size,
// and a lastAtom of -1 gives an empty frame. Names are taken in table order, so the species
// numbers of the atoms still index them.
Frame PreparedCommit::takeFrame() {
  Frame frame;
  const auto atoms = static_cast<std::size_t>(std::max(state_.lastAtom + 1, 0));
  frame.x.swap(state_.atomX);
  frame.y.swap(state_.atomY);
  frame.z.swap(state_.atomZ);
  frame.species.swap(state_.atomSpecies);
  frame.x.resize(atoms);
  frame.y.resize(atoms);
  frame.z.resize(atoms);
  frame.species.resize(atoms);
  for (int i = 0; i <= state_.lastSpecies; ++i) frame.names.emplace_back(state_.speciesName[i]);
  frame.cell = state_.cell;
  frame.identity = std::move(state_.atomIdentity);
  frame.quantities = std::move(state_.atomQuantities);
  frame.bondPairs = std::move(state_.fileBonds);
  // Back to the bare parameters, so prepare can run again; until then applyTo refuses.
  state_ = before_;
  prepared_ = false;
  return frame;
}
