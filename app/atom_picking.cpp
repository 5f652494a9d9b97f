/*
 * Turns a pointer position into an atom index, keeps the short list of chosen atoms and words that
 * list as text. An index from atomAt goes to choose or extend, and the resulting atoms go to
 * selectionText, which picks the wording by their number. Indices count from 0 inside and from 1
 * in the text; -1 stands for no atom.
 */
#include "app/atom_picking.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

#include "model/scene_state.h"

namespace {

// Shortest text that reads back as the same double: coordinates appear as the file gave them.
std::string exact(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v).ptr);
}

std::string rounded(double v) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr);
}

// With no atoms loaded lastAtom is -1, so each index fails here.
bool valid(const SceneState& s, int atom) {
  return atom >= 0 && atom <= s.lastAtom && static_cast<std::size_t>(atom) < s.atomX.size();
}

std::string number(int atom) { return std::to_string(atom + 1); }

}  // namespace

int atomAt(const Projection& drawn, double x, double y) {
  // Near atoms are drawn last and cover the far ones.
  for (auto it = drawn.discs.rbegin(); it != drawn.discs.rend(); ++it) {
    const double dx = x - it->x, dy = y - it->y;
    // Squares are compared, which needs no root, and the rim counts as inside: 3 across and 4 down
    // from the centre of a circle of radius 5 gives 25 <= 25, a hit.
    if (dx * dx + dy * dy <= it->r * it->r) return it->atom;
  }
  return -1;
}

void AtomSelection::choose(int atom) {
  atoms_.clear();
  if (atom >= 0) atoms_.push_back(atom);
}

void AtomSelection::extend(int atom) {
  // A click beside the atoms leaves the choice as it was, whereas choose(-1) empties it.
  if (atom < 0) return;
  if (const auto it = std::find(atoms_.begin(), atoms_.end(), atom); it != atoms_.end()) {
    atoms_.erase(it);
    return;
  }
  // The front is the oldest choice: with 4, 7, 2 chosen, adding 9 leaves 7, 2, 9.
  if (atoms_.size() == kMost) atoms_.erase(atoms_.begin());
  atoms_.push_back(atom);
}

std::string atomText(const SceneState& s, int atom) {
  if (!valid(s, atom)) return {};
  const int sp = s.atomSpecies[static_cast<std::size_t>(atom)];
  // strnlen stops at the array's size, since a name may fill it with no closing null.
  const std::string name =
      sp >= 0 && sp < kSpeciesCapacity ? std::string(s.speciesName[sp], strnlen(s.speciesName[sp], kSpeciesNameSize))
                                       : std::string("?");
  const auto i = static_cast<std::size_t>(atom);
  return "Atom " + number(atom) + ": " + name + " (" + exact(s.atomX[i]) + ", " + exact(s.atomY[i]) + ", " +
         exact(s.atomZ[i]) + ")";
}

// Indexes the arrays unchecked, as bondAngle does: the caller must pass valid atoms.
double atomSeparation(const SceneState& s, int a, int b) {
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  return std::hypot(s.atomX[i] - s.atomX[j], s.atomY[i] - s.atomY[j], s.atomZ[i] - s.atomZ[j]);
}

double bondAngle(const SceneState& s, int a, int b, int c) {
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b), k = static_cast<std::size_t>(c);
  const double u[3] = {s.atomX[i] - s.atomX[j], s.atomY[i] - s.atomY[j], s.atomZ[i] - s.atomZ[j]};
  const double v[3] = {s.atomX[k] - s.atomX[j], s.atomY[k] - s.atomY[j], s.atomZ[k] - s.atomZ[j]};
  // atan2 of |u x v| and u . v stays exact near 0 and 180 degrees, where acos does not.
  const double cross = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
  const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  // A right angle has a zero dot but a non-zero cross, so both are zero when an arm has no length;
  // atan2(0, 0) would pass that off as 0 degrees.
  if (cross == 0.0 && dot == 0.0) return std::nan("");
  return std::atan2(cross, dot) * 180.0 / 3.14159265358979323846;
}

std::string selectionText(const SceneState& s, const std::vector<int>& atoms) {
  // One stale index, say from a larger scene, empties the whole text before the unchecked measures
  // below can use it.
  for (int a : atoms)
    if (!valid(s, a)) return {};
  switch (atoms.size()) {
    case 1:
      return atomText(s, atoms[0]);
    case 2:
      return "Distance " + number(atoms[0]) + "-" + number(atoms[1]) + ": " +
             rounded(atomSeparation(s, atoms[0], atoms[1]));
    case 3: {
      const double angle = bondAngle(s, atoms[0], atoms[1], atoms[2]);
      return "Angle " + number(atoms[0]) + "-" + number(atoms[1]) + "-" + number(atoms[2]) + ": " +
             (std::isnan(angle) ? std::string("none (two atoms at one place)") : rounded(angle) + " degrees");
    }
    default:
      return {};
  }
}
