#pragma once
// The one process-wide record of atoms, species, view parameters and derived geometry.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/bond_search.h"
#include "model/bonds.h"
#include "model/frame.h"
#include "model/geometry.h"
#include "model/colour_choice.h"

// The native atom file reads at most this many atoms; frames of other formats are kept whole.
inline constexpr int kAtomCapacity = 1'000'000;
// The most atoms the scene holds (atoms are counted in int).
inline constexpr int kSceneAtomLimit = 2'147'483'646;
inline constexpr int kSpeciesCapacity = 100;
inline constexpr int kSpeciesNameSize = 5;  // 4 characters and a NUL
// Degrees to radians: this decimal value exactly, not the full-precision pi/180.
inline constexpr double DEG2RAD = 0.01745329252;
// The radius of bond sticks until the user sets one: 0.15 angstroms, as molecular viewers draw them.
inline constexpr double kDefaultBondRadius = 0.15;

/// A number no scene had before: what tells one scene's atoms from another's. Freed
/// blocks are reused, so an old buffer address can come back; a generation never does.
std::uint64_t newSceneGeneration();

struct AtomColouring;

struct SceneState {
  // Taken anew (markAtomsChanged) on every change of the atoms: commit, close, reset.
  // Consumers ask "did the scene change?" by comparing it, never buffer addresses.
  std::uint64_t generation = newSceneGeneration();

  // Atom table. Vectors grow on demand up to kSceneAtomLimit; slots above lastAtom
  // keep what an earlier load left in them.
  std::vector<double> atomX, atomY, atomZ;
  std::vector<int> atomSpecies;
  int lastAtom = -1;
  // What the file said about each atom (ids, names, residues): entries 0..lastAtom of
  // its vectors, or empty vectors when the file said nothing.
  AtomIdentity atomIdentity;
  // The numbers the file gives for each atom (entries 0..lastAtom of each column).
  AtomQuantities atomQuantities;
  // The atoms' fill colours and legend when they are coloured by a quantity
  // (model/scene_colours.h); none: the species' colours. Every change of the atoms drops
  // them. Shared, never changed, with the pictures being drawn of them.
  std::shared_ptr<const AtomColouring> colouring;
  // What the window colours the atoms by (its Colour by dialog), applied again to each
  // frame. A setting of the session: the parameter file does not hold it.
  ColourChoice colourChoice;

  // Species table: all kSpeciesCapacity slots always exist.
  char speciesName[kSpeciesCapacity][kSpeciesNameSize] = {};
  double radiusFactor[kSpeciesCapacity] = {};
  int fillR[kSpeciesCapacity] = {}, fillG[kSpeciesCapacity] = {}, fillB[kSpeciesCapacity] = {};
  int lineR[kSpeciesCapacity] = {}, lineG[kSpeciesCapacity] = {}, lineB[kSpeciesCapacity] = {};
  int lastSpecies = -1;
  // Names of the species left out of every picture and of the fit. A setting of the
  // session: the parameter file does not hold it.
  std::vector<std::string> hiddenSpeciesNames;

  // View parameters.
  int topOrientation = 0;
  int phi = 0;
  int theta = 0;
  int zoom = 0;
  double eyeDistance = 0.0;
  double atomRadius = 0.0;
  double centerX = 0.0, centerY = 0.0, centerZ = 0.0;
  double screenEdge = 0.0;
  int backR = 0, backG = 0, backB = 0;
  int showAxes = 0;

  // The atoms came from a file of another format than the native atom file: its first
  // view (and Reset view) fits every atom and the cell.
  bool atomsFromOtherFormat = false;

  // The periodic cell of the file, when it gives one, and how it is drawn.
  std::optional<Cell> cell;
  int showCell = 0;
  int cellR = 0, cellG = 0, cellB = 0;

  // Bonds of the current atoms (empty when not shown or not found), and how they are
  // drawn. Settings of the session: the parameter file does not hold them.
  BondList bonds;
  bool showBonds = false;
  // Bonds on or off as the command line chose (--bonds, --no-bonds), over the default
  // each file opens with; none: the default.
  std::optional<bool> bondsChosen;
  double bondRadius = kDefaultBondRadius;  ///< stick radius in model units
  // Bond lengths the user set for pairs of species (--bond-length), and the bonds the
  // file lists between the current atoms (PDB CONECT), atom indices a < b.
  std::vector<BondLength> bondLengths;
  std::vector<std::array<std::int32_t, 2>> fileBonds;
  // The atoms' generation the bonds were found for (0: none found).
  std::uint64_t bondsGeneration = 0;

  // Derived geometry, written only by updateGeometry and its steps.
  double rot[3][3] = {};
  std::vector<double> atomDepth;
  std::vector<int> drawOrder = std::vector<int>(1, 0);  // drawOrder[0] exists even with no atoms
  DepthSortScratch sortScratch;

  // User-interface fields.
  int viewDlgOpen = 0, atomDlgOpen = 0, backDlgOpen = 0;
  int lastMouseX = 0, lastMouseY = 0;
};

/// The process-wide scene.
SceneState& scene();

/// Puts the scene back to its start-up values (tests and fuzzers).
void resetScene();

/// Close data file: forgets the atoms, what the file said of them, their bonds, the
/// species (and which were hidden) and the cell. The view and the colours stay.
void closeScene(SceneState& s);

/// Makes sure each per-atom array holds at least n slots (n <= kSceneAtomLimit).
/// Gives s a new generation: its atoms are not the ones any consumer saw.
void markAtomsChanged(SceneState& s);

void ensureAtomSlots(SceneState& s, int n);
void ensureAtomSlots(int n);

/// True on the thread that owns the scene (the one that started the program). What
/// changes the scene asserts it in debug builds; other threads work on snapshots.
bool onSceneThread();
