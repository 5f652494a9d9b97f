#pragma once
// One set of atoms as a reader found it: positions, a species per atom (an index into
// the frame's own labels) and, where the file gives one, the cell. Readers fill a Frame
// and never touch the scene; commitFrame (model/commit_frame.h) moves it in.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A periodic cell: three edge vectors and the corner it starts from (model units).
struct Cell {
  std::array<double, 3> a{}, b{}, c{};
  std::array<double, 3> origin{};
  /// Along a, b and c: whether the file says the cell repeats (LAMMPS pp/ff, pbc="T F T").
  std::array<bool, 3> periodic{true, true, true};
};

/// Corner k (0..7) of the cell: origin plus a when bit 1 of k is set, b for bit 2, c for bit 4.
inline std::array<double, 3> cellCorner(const Cell& c, int k) {
  std::array<double, 3> p{};
  for (int i = 0; i < 3; ++i)
    p[i] = c.origin[i] + ((k & 1) ? c.a[i] : 0.0) + ((k & 2) ? c.b[i] : 0.0) + ((k & 4) ? c.c[i] : 0.0);
  return p;
}

/// A residue of a biomolecular file: its name, number and chain, as the file gives them.
struct ResidueLabel {
  std::string name;         ///< "ALA", "SOL"
  std::int64_t number = 0;  ///< as written (may wrap or repeat)
  std::string chain;        ///< "A"; empty when the file gives none
  bool operator==(const ResidueLabel&) const = default;
};

/// What a file says about each atom beyond its place and species. Each per-atom vector
/// is either empty (the file does not say it) or holds one entry per atom of the frame.
struct AtomIdentity {
  std::vector<std::int64_t> ids;         ///< LAMMPS id, PDB serial, GRO number, extended XYZ id
  std::vector<std::uint32_t> atomNames;  ///< per atom: index into nameTable ("CA", "OW")
  std::vector<std::string> nameTable;
  std::vector<std::uint32_t> residues;  ///< per atom: index into residueTable
  std::vector<ResidueLabel> residueTable;
  /// Per atom: its place among the atoms of the file's frame, from 0, once a selection or
  /// a slab left atoms out; empty while every atom is there in the file's order.
  std::vector<std::uint32_t> fileIndex;

  bool empty() const { return ids.empty() && atomNames.empty() && residues.empty(); }
  void clear() { *this = AtomIdentity{}; }
};

/// What a reader read otherwise than the file has it ("20 models; the first was read"):
/// said once as a notice naming the file, the frame and the line (0: no line applies).
struct ReaderNotice {
  std::uint64_t line = 0;
  std::string text;  ///< no final period
};

/// Numbers the file gives for every atom beyond its place, species and identity, under
/// the names the file gives them: LAMMPS columns ("c_pe", "f_1[2]"), extended XYZ
/// properties ("charge"; a property of three columns "forces" as "forces[1]" to
/// "forces[3]"), PDB "occupancy" and "bfactor", GRO "vx", "vy", "vz". Columnar: one
/// array of doubles per name, so a frame holds only the columns its file has. A value
/// the file leaves out or that is no number is NaN.
struct AtomQuantities {
  std::vector<std::string> names;
  std::vector<std::vector<double>> columns;  ///< columns[k][atom], one per name

  /// The column of name, or nullptr.
  const std::vector<double>* find(std::string_view name) const;
  /// Appends an empty column named name (the caller keeps names unique).
  std::vector<double>& add(std::string name);
  /// Bytes the columns take per atom.
  std::size_t bytesPerAtom() const { return columns.size() * sizeof(double); }
  bool empty() const { return names.empty(); }
  void clear() { *this = AtomQuantities{}; }
};

struct Frame {
  std::vector<double> x, y, z;
  std::vector<int> species;        ///< per atom: index into names
  std::vector<std::string> names;  ///< the frame's labels, in order of first use, as read
  std::optional<Cell> cell;
  AtomIdentity identity;  ///< ids, names and residues, where the file gives them
  std::vector<ReaderNotice> notices;
  /// Bonds the file lists (PDB CONECT): pairs of atom indices of this frame, a < b.
  std::vector<std::array<std::int32_t, 2>> bondPairs;

  // What the file says about each atom in numbers: per-atom quantities by name.
  AtomQuantities quantities;

  std::size_t atomCount() const { return x.size(); }
  /// Index of label in names, appending it when new.
  int speciesIndex(std::string_view label);
  /// Appends one atom of the species labelled label.
  void addAtom(double ax, double ay, double az, std::string_view label);
  void clear();
};
