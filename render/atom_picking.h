#pragma once
// Which atom is under the pointer, found from the circles the picture drew, and what
// the status bar says about one, two or three chosen atoms.

#include <cstdint>
#include <string>
#include <vector>

#include "render/projection.h"

struct SceneState;

/// The atom whose drawn circle is topmost at (x, y), in the picture's units; -1 for none.
int atomAt(const Projection& drawn, double x, double y);

/// Up to three chosen atoms, in the order they were chosen.
class AtomSelection {
 public:
  static constexpr std::size_t kMost = 3;

  /// A plain click: atom alone (-1: none).
  void choose(int atom);
  /// A Shift+click: atom added (the oldest goes when three are chosen); again: removed.
  void extend(int atom);
  void clear() {
    atoms_.clear();
    keys_.clear();
  }
  const std::vector<int>& atoms() const { return atoms_; }

  /// After a choice: notes what finds the chosen atoms of s in another frame: the ids the
  /// file gave them, else their places among the file's atoms.
  void rememberIds(const SceneState& s);
  /// Another frame of the file is in s: each chosen atom is found again by its id when
  /// both frames give ids (the lines of a trajectory need not keep their order), else by
  /// its place in the file (a selection or a slab may leave other atoms out), else by its
  /// index. False, and nothing chosen, when one of them is not in s.
  bool follow(const SceneState& s);

 private:
  std::vector<int> atoms_;
  std::vector<std::int64_t> keys_;  // the ids or the places in the file of atoms_, or empty
  bool keysAreIds_ = false;
};

/// "Atom 12: Si (1.5, 0, 0)": the atom's number (the file's id, else its index from 1),
/// species and coordinates; with what the file says of it where it says it:
/// "Atom 600 (CA, ALA 45 A): C (1.5, 0, 0)".
std::string atomText(const SceneState& s, int atom);

/// What resting the pointer on atom says: atomText, then the value of the quantity the
/// atoms are coloured by (when they are) and of up to three more of the file's columns,
/// in the file's order: "Atom 12: Si (1.5, 0, 0)  c_pe -3.54  c_csym 0.02  vx 0.1".
std::string hoverText(const SceneState& s, int atom);

/// One atom: atomText; two: their distance; three: the angle at the middle one; none: "".
/// In a periodic cell distance and angle are those of the nearest images, and say so.
std::string selectionText(const SceneState& s, const std::vector<int>& atoms);

/// Distance between atoms a and b (between nearest images in a periodic cell).
double atomSeparation(const SceneState& s, int a, int b);

/// Angle a-b-c at b, in degrees (NaN when a or c is where b is), between the nearest
/// images of a and c to b in a periodic cell.
double bondAngle(const SceneState& s, int a, int b, int c);
