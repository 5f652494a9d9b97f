#pragma once
// Generated scenes for the benchmarks.

#include <cstddef>
#include <string>
#include <vector>

/// One generated atom: position and species 0 or 1 (by FCC sublattice).
struct FccAtom {
  double x, y, z;
  int species;
};

/// The atoms of makeFccAtomText, in the same order.
std::vector<FccAtom> makeFccAtoms(int atoms, unsigned seed);

/// Atom data file text: a comment line, then an FCC lattice with jitter, two species,
/// about 45 bytes per line, the same for the same arguments.
std::string makeFccAtomText(int atoms, unsigned seed);

/// One extended XYZ frame of the same atoms as ASE writes it (a 400 Angstrom cubic
/// Lattice, species, positions with 8 decimals).
std::string makeFccExtendedXyz(int atoms, unsigned seed);

/// Fills scene() with the same atoms and runs the first-load fit (initAll), no messages.
void loadFccScene(int atoms, unsigned seed);

/// The process's peak resident memory so far (VmHWM), in megabytes.
double peakResidentMegabytes();

/// A file written in /tmp for a benchmark and removed when this object goes; the path
/// is empty when it could not be written.
class BenchFile {
 public:
  BenchFile(const std::string& name, const std::string& bytes);
  ~BenchFile();
  BenchFile(const BenchFile&) = delete;
  BenchFile& operator=(const BenchFile&) = delete;
  const std::string& path() const { return path_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::string path_;
  std::size_t bytes_ = 0;
};
/// The export benchmarks' scene: loadFccScene(atoms, 42) with two differently coloured
/// species (so that writers switch pens and brushes between neighbours) and the axes.
void loadColouredFccScene(int atoms);
/// loadColouredFccScene the first time it is called; later calls keep that scene.
void loadColouredFccSceneOnce(int atoms);
