/*
 * Generates a repeatable, jittered FCC block and hands it out as a vector, as text in two formats
 * or as a loaded scene. One template walks the lattice and passes each atom to a visitor, so the
 * same count and seed give the same atoms in the same order in each form. The scene loaders
 * replace what the shared scene() held, and the coloured ones build on the plain one.
 */
#include "bench_data.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "io/safe_file_writer.h"
#include "model/atom_file.h"
#include "model/defaults.h"
#include "model/scene_state.h"

namespace {

constexpr double kLattice = 4.05;  // FCC lattice constant, model units
constexpr double kJitter = 0.05;   // largest random shift per coordinate

// Walks the FCC lattice cell by cell: 4 atoms per cubic cell, species by sublattice
// (like an ordered alloy), each coordinate shifted by a small uniform jitter.
template <class Visit>
void forEachFccAtom(int atoms, unsigned seed, Visit visit) {
  static const double basis[4][3] = {{0, 0, 0}, {0.5, 0.5, 0}, {0.5, 0, 0.5}, {0, 0.5, 0.5}};
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-kJitter, kJitter);
  // Smallest cube with enough sites: 10,000 atoms give side 14, as 13 holds 8,788 and 14 holds
  // 10,976, and the walk stops before the last sites. The 4.0 keeps the product in double, clear
  // of int overflow.
  int side = 1;
  while (4.0 * side * side * side < atoms) ++side;
  int made = 0;
  for (int i = 0; i < side && made < atoms; ++i)
    for (int j = 0; j < side && made < atoms; ++j)
      for (int k = 0; k < side && made < atoms; ++k)
        for (int b = 0; b < 4 && made < atoms; ++b, ++made) {
          FccAtom a;
          // Separate statements fix the order of the draws as x, y, z; another order would change
          // the atoms a seed gives.
          a.x = (i + basis[b][0]) * kLattice + jitter(rng);
          a.y = (j + basis[b][1]) * kLattice + jitter(rng);
          a.z = (k + basis[b][2]) * kLattice + jitter(rng);
          a.species = b == 0 ? 0 : 1;
          visit(a);
        }
}

const char* const kSpeciesNames[2] = {"Au", "Cu"};

}  // namespace

std::vector<FccAtom> makeFccAtoms(int atoms, unsigned seed) {
  std::vector<FccAtom> out;
  out.reserve(static_cast<std::size_t>(std::max(atoms, 0)));
  forEachFccAtom(atoms, seed, [&](const FccAtom& a) { out.push_back(a); });
  return out;
}

std::string makeFccAtomText(int atoms, unsigned seed) {
  std::string text = "# FCC lattice with jitter, generated for benchmarks\n";
  // A line with three-digit coordinates takes 45 characters: 14 for each number with its space,
  // then the name and the newline.
  text.reserve(text.size() + static_cast<std::size_t>(atoms > 0 ? atoms : 0) * 46);
  forEachFccAtom(atoms, seed, [&](const FccAtom& a) {
    char line[96];
    char* p = line;
    for (double v : {a.x, a.y, a.z}) {
      p = std::to_chars(p, line + sizeof line, v, std::chars_format::fixed, 9).ptr;
      *p++ = ' ';
    }
    text.append(line, p);
    text += kSpeciesNames[a.species];
    text += '\n';
  });
  return text;
}

void loadFccScene(int atoms, unsigned seed) {
  atoms = std::clamp(atoms, 0, kSceneAtomLimit);
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(atoms);
  const int species[2] = {internSpecies(kSpeciesNames[0]), internSpecies(kSpeciesNames[1])};
  int n = 0;
  forEachFccAtom(atoms, seed, [&](const FccAtom& a) {
    s.atomX[n] = a.x;
    s.atomY[n] = a.y;
    s.atomZ[n] = a.z;
    s.atomSpecies[n] = species[a.species];
    ++n;
  });
  // Zero atoms give -1, the empty scene; set before initAll so that the fit sees the new atoms.
  s.lastAtom = n - 1;
  initAll();
}

double peakResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

BenchFile::BenchFile(const std::string& name, const std::string& bytes) {
  path_ = "/tmp/zelto_bench_" + std::to_string(::getpid()) + "_" + name;
  bytes_ = bytes.size();
  // The empty path also keeps the destructor from removing anything.
  if (!writeFileSafely(path_, bytes)) path_.clear();
}

BenchFile::~BenchFile() {
  if (!path_.empty()) std::remove(path_.c_str());
}

void loadColouredFccScene(int atoms) {
  loadFccScene(atoms, 42);
  SceneState& s = scene();
  // Colours go to indices 0 and 1 directly, so this counts on Au and Cu being interned as these
  // two after the reset.
  s.fillR[0] = 255, s.fillG[0] = 200, s.fillB[0] = 0, s.lineR[0] = 0, s.lineG[0] = 0, s.lineB[0] = 0;
  s.fillR[1] = 200, s.fillG[1] = 110, s.fillB[1] = 50, s.lineR[1] = 90, s.lineG[1] = 0, s.lineB[1] = 0;
  s.showAxes = 1;
}

void loadColouredFccSceneOnce(int atoms) {
  // The flag ignores both the count and later changes to the scene: after 1,000 atoms, a call for
  // 5,000 still leaves 1,000.
  static bool loaded = false;
  if (loaded) return;
  loadColouredFccScene(atoms);
  loaded = true;
}

std::string makeFccExtendedXyz(int atoms, unsigned seed) {
  std::string text = std::to_string(atoms) +
                     "\nLattice=\"400.0 0.0 0.0 0.0 400.0 0.0 0.0 0.0 400.0\" Properties=species:S:1:pos:R:3 "
                     "pbc=\"T T T\"\n";
  text.reserve(text.size() + static_cast<std::size_t>(atoms) * 48);
  for (const FccAtom& a : makeFccAtoms(atoms, seed)) {
    text += a.species == 0 ? "Au" : "Cu";
    for (const double v : {a.x, a.y, a.z}) {
      char number[40];
      text += "  ";
      text.append(number, std::to_chars(number, number + sizeof number, v, std::chars_format::fixed, 8).ptr);
    }
    text += '\n';
  }
  return text;
}
