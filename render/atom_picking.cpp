#include "render/atom_picking.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/atom_expression.h"
#include "model/expression_values.h"
#include "model/name_table.h"
#include "model/periodic.h"
#include "model/scene_colours.h"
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

bool valid(const SceneState& s, int atom) {
  return atom >= 0 && atom <= s.lastAtom && static_cast<std::size_t>(atom) < s.atomX.size();
}

bool hasIds(const SceneState& s) {
  return s.atomIdentity.ids.size() >= static_cast<std::size_t>(s.lastAtom + 1) && !s.atomIdentity.ids.empty();
}

// Where the atoms of s are among the file's atoms, when a selection or a slab left some
// out; nullptr when they are all there.
const std::vector<std::uint32_t>* placesInFile(const SceneState& s) {
  const std::vector<std::uint32_t>& places = s.atomIdentity.fileIndex;
  return places.size() >= static_cast<std::size_t>(s.lastAtom + 1) && !places.empty() ? &places : nullptr;
}

// The atom's number: its id in the file, else its place in the file from 1.
std::string number(const SceneState& s, int atom) {
  const auto i = static_cast<std::size_t>(atom);
  if (hasIds(s)) return std::to_string(s.atomIdentity.ids[i]);
  if (const std::vector<std::uint32_t>* places = placesInFile(s))
    return std::to_string(std::uint64_t{(*places)[i]} + 1);
  return std::to_string(atom + 1);
}

// "CA, ALA 45 A": the atom's name and residue where the file gives them; "" otherwise.
std::string identityText(const SceneState& s, int atom) {
  const AtomIdentity& who = s.atomIdentity;
  const auto i = static_cast<std::size_t>(atom);
  std::string text;
  if (i < who.atomNames.size() && who.atomNames[i] < who.nameTable.size()) text = who.nameTable[who.atomNames[i]];
  if (i < who.residues.size() && who.residues[i] < who.residueTable.size()) {
    const ResidueLabel& r = who.residueTable[who.residues[i]];
    std::string residue = r.name;
    residue += (residue.empty() ? "" : " ") + std::to_string(r.number);
    if (!r.chain.empty()) residue += " " + r.chain;
    text += (text.empty() ? "" : ", ") + residue;
  }
  return text;
}

// Columns of the hover text after the coloured quantity.
constexpr std::size_t kHoverColumns = 3;

// The value of quantity (as typed for colouring) at atom: a column of the file read
// straight, anything else evaluated on that atom alone, so that resting the pointer
// costs the same at any number of atoms. NaN when the scene cannot say.
double valueAt(const SceneState& s, int atom, const std::string& quantity) {
  const auto i = static_cast<std::size_t>(atom);
  if (const std::vector<double>* column = s.atomQuantities.find(quantity))
    return i < column->size() ? (*column)[i] : std::nan("");
  AtomExpression expression;
  if (parseAtomExpression(quantity, expression)) return std::nan("");
  Frame one;
  one.x = {s.atomX[i]};
  one.y = {s.atomY[i]};
  one.z = {s.atomZ[i]};
  one.species = {s.atomSpecies[i]};
  for (int sp = 0; sp <= s.lastSpecies && sp < kSpeciesCapacity; ++sp) one.names.emplace_back(speciesNameOf(s, sp));
  if (hasIds(s)) one.identity.ids = {s.atomIdentity.ids[i]};
  if (const std::vector<std::uint32_t>* places = placesInFile(s)) one.identity.fileIndex = {(*places)[i]};
  const AtomQuantities& q = s.atomQuantities;
  for (std::size_t k = 0; k < q.names.size(); ++k)
    one.quantities.add(q.names[k]).push_back(i < q.columns[k].size() ? q.columns[k][i] : std::nan(""));
  std::vector<double> value;
  if (evaluateExpression(expression, one, value, i) || value.empty()) return std::nan("");
  return value.front();
}

bool periodicScene(const SceneState& s) { return s.cell && anyPeriodic(*s.cell); }

// From atom b to atom a: to a's nearest image in a periodic cell.
Vector3 separation(const SceneState& s, int a, int b) {
  const auto i = static_cast<std::size_t>(a), j = static_cast<std::size_t>(b);
  const Vector3 d = {s.atomX[i] - s.atomX[j], s.atomY[i] - s.atomY[j], s.atomZ[i] - s.atomZ[j]};
  return periodicScene(s) ? minimumImage(*s.cell, d) : d;
}

}  // namespace

int atomAt(const Projection& drawn, double x, double y) {
  // Near atoms are drawn last and cover the far ones.
  for (auto it = drawn.discs.rbegin(); it != drawn.discs.rend(); ++it) {
    const double dx = x - it->x, dy = y - it->y;
    if (dx * dx + dy * dy <= it->r * it->r) return it->atom;
  }
  return -1;
}

void AtomSelection::choose(int atom) {
  atoms_.clear();
  keys_.clear();
  if (atom >= 0) atoms_.push_back(atom);
}

void AtomSelection::extend(int atom) {
  if (atom < 0) return;
  keys_.clear();  // rememberIds notes them again
  if (const auto it = std::find(atoms_.begin(), atoms_.end(), atom); it != atoms_.end()) {
    atoms_.erase(it);
    return;
  }
  if (atoms_.size() == kMost) atoms_.erase(atoms_.begin());
  atoms_.push_back(atom);
}

void AtomSelection::rememberIds(const SceneState& s) {
  keys_.clear();
  keysAreIds_ = hasIds(s);
  if (!std::all_of(atoms_.begin(), atoms_.end(), [&](int a) { return valid(s, a); })) return;
  const std::vector<std::uint32_t>* places = placesInFile(s);
  for (int a : atoms_) {
    const auto i = static_cast<std::size_t>(a);
    keys_.push_back(keysAreIds_ ? s.atomIdentity.ids[i] : places ? std::int64_t{(*places)[i]} : std::int64_t{a});
  }
}

bool AtomSelection::follow(const SceneState& s) {
  if (atoms_.empty()) return true;
  const bool ids = hasIds(s);
  const std::vector<std::uint32_t>* places = ids ? nullptr : placesInFile(s);
  if (!keys_.empty() && keysAreIds_ == ids) {
    std::vector<int> found(keys_.size(), -1);
    if (ids || places) {
      // One pass over the frame finds every chosen one (the first atom of an id).
      for (int i = 0; i <= s.lastAtom; ++i) {
        const auto at = static_cast<std::size_t>(i);
        const std::int64_t key = ids ? s.atomIdentity.ids[at] : std::int64_t{(*places)[at]};
        for (std::size_t k = 0; k < keys_.size(); ++k)
          if (found[k] < 0 && key == keys_[k]) found[k] = i;
      }
    } else {  // every atom of the file is there, in its order
      for (std::size_t k = 0; k < keys_.size(); ++k)
        if (keys_[k] <= s.lastAtom) found[k] = static_cast<int>(keys_[k]);
    }
    if (std::find(found.begin(), found.end(), -1) != found.end()) {
      clear();
      return false;
    }
    atoms_ = found;
    return true;
  }
  if (!std::all_of(atoms_.begin(), atoms_.end(), [&](int a) { return valid(s, a); })) {
    clear();
    return false;
  }
  rememberIds(s);
  return true;
}

std::string atomText(const SceneState& s, int atom) {
  if (!valid(s, atom)) return {};
  const int sp = s.atomSpecies[static_cast<std::size_t>(atom)];
  const std::string name = sp >= 0 && sp < kSpeciesCapacity ? std::string(speciesNameOf(s, sp)) : std::string("?");
  const auto i = static_cast<std::size_t>(atom);
  const std::string who = identityText(s, atom);
  return "Atom " + number(s, atom) + (who.empty() ? "" : " (" + who + ")") + ": " + name + " (" + exact(s.atomX[i]) +
         ", " + exact(s.atomY[i]) + ", " + exact(s.atomZ[i]) + ")";
}

std::string hoverText(const SceneState& s, int atom) {
  std::string text = atomText(s, atom);
  if (text.empty()) return text;
  std::string coloured;
  if (s.colouring && !s.colouring->quantity.empty()) {
    coloured = s.colouring->quantity;
    text += "  " + coloured + " " + rounded(valueAt(s, atom, coloured));
  }
  const AtomQuantities& q = s.atomQuantities;
  const auto i = static_cast<std::size_t>(atom);
  std::size_t shown = 0;
  for (std::size_t k = 0; k < q.names.size() && shown < kHoverColumns; ++k) {
    if (q.names[k] == coloured || i >= q.columns[k].size()) continue;
    text += "  " + q.names[k] + " " + rounded(q.columns[k][i]);
    ++shown;
  }
  return text;
}

double atomSeparation(const SceneState& s, int a, int b) {
  const Vector3 d = separation(s, a, b);
  return std::hypot(d[0], d[1], d[2]);
}

double bondAngle(const SceneState& s, int a, int b, int c) {
  const Vector3 u = separation(s, a, b), v = separation(s, c, b);
  // atan2 of |u x v| and u . v stays exact near 0 and 180 degrees, where acos does not.
  const double cross = std::hypot(u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]);
  const double dot = u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
  if (cross == 0.0 && dot == 0.0) return std::nan("");
  return std::atan2(cross, dot) * 180.0 / 3.14159265358979323846;
}

std::string selectionText(const SceneState& s, const std::vector<int>& atoms) {
  for (int a : atoms)
    if (!valid(s, a)) return {};
  const std::string images = periodicScene(s) ? " (nearest image)" : "";
  switch (atoms.size()) {
    case 1: return atomText(s, atoms[0]);
    case 2:
      return "Distance " + number(s, atoms[0]) + "-" + number(s, atoms[1]) + ": " +
             rounded(atomSeparation(s, atoms[0], atoms[1])) + images;
    case 3: {
      const double angle = bondAngle(s, atoms[0], atoms[1], atoms[2]);
      return "Angle " + number(s, atoms[0]) + "-" + number(s, atoms[1]) + "-" + number(s, atoms[2]) + ": " +
             (std::isnan(angle) ? std::string("none (two atoms at one place)") : rounded(angle) + " degrees" + images);
    }
    default: return {};
  }
}
