#pragma once
// The atoms of a biomolecular structure (PDB, mmCIF, GRO) as a Frame, one atom record at a
// time in file order: every atom kept but the alternative conformations (an atom with
// a non-blank alternate location is kept when its letter is the first one seen in its
// residue, so "A" of A/B; atoms with a blank one always), residue numbers taken as
// written (they may wrap or repeat), species from the element the file gives, else
// from the atom and residue names (element_from_names.h), else the atom name. The identity
// of each atom is kept: serial, name, residue (one entry per run of consecutive atoms
// of the same residue name, number, insertion code and chain). Occupancies, B-factors
// and velocities become per-atom quantities once an atom gives one (NaN before).

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "formats/element_from_names.h"
#include "formats/frame_builder.h"
#include "model/frame.h"

/// One atom record as the file gives it (views into the file's text, blanks trimmed
/// but for nameColumns).
struct StructureAtom {
  double x = 0, y = 0, z = 0;
  std::optional<std::int64_t> serial;
  std::string_view name;         ///< "CA"
  std::string_view nameColumns;  ///< PDB columns 13-16 as written (" CA "); else as name
  char altloc = ' ';             ///< ' ' when none
  std::string_view residueName;
  std::int64_t residueNumber = 0;
  std::string_view insertion;  ///< insertion code
  std::string_view chain;
  std::string_view element;  ///< element symbol, empty when the file gives none
  // Kept as per-atom quantities of these names; NaN where the file gives none.
  double occupancy = kNoValue;                         ///< "occupancy"
  double bfactor = kNoValue;                           ///< "bfactor"
  double vx = kNoValue, vy = kNoValue, vz = kNoValue;  ///< "vx", "vy", "vz" (GRO, nm/ps)

  static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
};

class StructureBuilder {
 public:
  /// Clears frame and appends to it.
  StructureBuilder(Frame& frame, AtomNameColumns columns);
  /// Appends the atom unless it is an alternative conformation; false (nothing
  /// appended) when a coordinate is not finite.
  [[nodiscard]] bool add(const StructureAtom& atom);
  /// Reserves room for atoms, at most cap of them.
  void reserve(std::uint64_t atoms, std::uint64_t cap);
  /// Atoms appended so far.
  std::size_t count() const { return frame_.atomCount(); }
  /// Ends the frame: ids are dropped unless every atom had one.
  void finish();

 private:
  using Interned = std::unordered_map<std::string, std::uint32_t>;
  /// The number of text in map (numbered in order of first use), appended to table when new.
  std::uint32_t intern(Interned& map, std::string_view text, std::vector<std::string>* table);
  std::uint32_t lookUp(Interned& map, std::string_view text, std::vector<std::string>* table);
  std::string_view speciesOf(const StructureAtom& atom, std::uint32_t nameColumnsId);
  void addQuantities(const StructureAtom& atom);

  static constexpr std::size_t kQuantities = 5;

  struct Recent {
    const Interned* map = nullptr;
    std::string text;
    std::uint32_t id = 0;
  };
  static constexpr std::size_t kRecent = 8;

  Frame& frame_;
  FrameBuilder builder_;
  AtomNameColumns columns_;
  bool everySerial_ = true;
  // Per quantity of StructureAtom: its column in the frame, once an atom gave a value.
  std::array<std::optional<std::size_t>, kQuantities> quantityColumn_{};
  Interned names_, nameColumns_, residueNames_;
  std::uint32_t residueNameId_ = 0;
  // By element (top bit set), or by residue name and name columns: the species.
  std::unordered_map<std::uint64_t, std::string> species_;
  std::uint64_t lastSpeciesKey_ = ~std::uint64_t{0};
  const std::string* lastSpecies_ = nullptr;
  Recent recent_[kRecent];
  std::size_t nextRecent_ = 0;
  // The residue of the last atom kept, and the first alternate location seen in the
  // residue's number, insertion code and chain (whatever its name: a residue can have
  // another name in another conformation).
  bool inResidue_ = false;
  std::string residueName_, insertion_, chain_;
  std::int64_t residueNumber_ = 0;
  bool inGroup_ = false;
  std::string groupInsertion_, groupChain_;
  std::int64_t groupNumber_ = 0;
  char groupAltloc_ = ' ';
  std::string key_;
};
