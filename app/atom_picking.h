#pragma once
// Which atom is under the pointer, found from the circles the picture drew, and what
// the status bar says about one, two or three chosen atoms.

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
  void clear() { atoms_.clear(); }
  const std::vector<int>& atoms() const { return atoms_; }

 private:
  std::vector<int> atoms_;
};

/// "Atom 12: Si (1.5, 0, 0)": index from 1 as in the file, species and coordinates.
std::string atomText(const SceneState& s, int atom);

/// One atom: atomText; two: their distance; three: the angle at the middle one; none: "".
std::string selectionText(const SceneState& s, const std::vector<int>& atoms);

/// Distance between atoms a and b.
double atomSeparation(const SceneState& s, int a, int b);

/// Angle a-b-c at b, in degrees (NaN when a or c is where b is).
double bondAngle(const SceneState& s, int a, int b, int c);
