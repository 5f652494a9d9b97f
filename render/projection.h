#pragma once
// The one projection of atoms to a picture. Every output (window, printer, clipboard,
// PostScript, Ngraph, EMF and the newer files) draws the discs it returns, in order.

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/scene_state.h"

/// Per-species drawing values, as the scene stores them (components may exceed 255).
struct SpeciesStyle {
  double radiusFactor = 0.0;
  int fillR = 0, fillG = 0, fillB = 0;
  int lineR = 0, lineG = 0, lineB = 0;
};

/// What a picture needs of a scene. The atom arrays are borrowed: from the live scene
/// on the window's thread, or from a SceneSnapshot's own copies anywhere else.
struct PictureInput {
  const double* x = nullptr;
  const double* y = nullptr;
  const double* z = nullptr;
  const int* species = nullptr;
  int atomCount = 0;  ///< entries of x, y, z, species
  const int* drawOrder = nullptr;
  int drawCount = 0;  ///< entries of drawOrder to draw (lastAtom + 1, bounded)
  int lastSpecies = -1;
  std::array<SpeciesStyle, kSpeciesCapacity> styles{};
  /// Per species: true leaves its atoms out of every picture (empty: all shown).
  std::vector<bool> hiddenSpecies;
  int zoom = 0;
  double eyeDistance = 0.0, atomRadius = 0.0, screenEdge = 0.0;
  double centerX = 0.0, centerY = 0.0, centerZ = 0.0;
  double rot[3][3] = {};
  int backR = 0, backG = 0, backB = 0;
  int showAxes = 0;
  /// The cell drawn as 12 lines when showCell is set and the scene has one.
  std::optional<Cell> cell;
  int showCell = 0;
  int cellR = 0, cellG = 0, cellB = 0;
  /// The bonds drawn as sticks (none while bonds are not shown) and their radius in
  /// model units; bonds across the boundary take their partner's image from cell.
  const Bond* bonds = nullptr;
  int bondCount = 0;
  double bondRadius = 0.0;
  /// The atoms' own fill colours and legend when they are coloured by a quantity (one
  /// colour for each of the scene's atoms); none: the species' colours.
  std::shared_ptr<const AtomColouring> colouring;
};

/// The picture's frame: centre point, units per model unit over the perspective
/// factor, and +1 (y grows downward in the output) or -1.
struct PictureFrame {
  int cx = 0, cy = 0;
  double scale = 0.0;
  int ySign = 1;
};

/// One atom as drawn: centre and radius in picture units (all finite), the atom's
/// index in the scene and its species.
struct Disc {
  double x = 0.0, y = 0.0, r = 0.0;
  int atom = 0;
  int species = 0;
};

struct PicturePoint {
  double x = 0.0, y = 0.0;
};

enum class ModelAxis { X = 0, Y = 1, Z = 2 };

/// What a projection found besides the discs.
struct ProjectionSummary {
  bool anyAtom = false;                   ///< an atom was projected (the axes are drawn only then)
  double lastP = 0.0;                     ///< perspective factor of the last atom projected
  std::array<PicturePoint, 3> axisEnd{};  ///< end of the x, y, z axis lines (from the centre)
  int projected = 0;                      ///< atoms projected (shown species, valid entries)
  int notFinite = 0;                      ///< of those, projected to no finite place (at the eye, bad values)
  int behindEye = 0;                      ///< of those, at or behind the eye (counted; drawn as before)
};

struct Projection {
  std::vector<Disc> discs;  ///< drawing order, far first
  ProjectionSummary summary;
};

struct PictureLine {
  PicturePoint from, to;
};

/// The edges of the cell in the picture: those with both ends in front of the eye and
/// at finite places (none when the cell is not shown or not known).
std::vector<PictureLine> cellLines(const PictureInput& in, const PictureFrame& frame);

/// One end of a cell edge: the model point and its projection.
struct EdgeEnd {
  std::array<double, 3> model{};
  double P = 0.0;
  PicturePoint place;
};

/// The same edges with their ends in the model and the picture.
std::vector<std::array<EdgeEnd, 2>> cellEdges(const PictureInput& in, const PictureFrame& frame);

/// The input of a picture of the live scene (borrows its arrays).
PictureInput pictureInput(const SceneState& s);

/// A picture input that owns copies of the atom arrays, for work off the window's thread.
class SceneSnapshot {
 public:
  explicit SceneSnapshot(const SceneState& s);
  const PictureInput& input() const { return input_; }

 private:
  std::vector<double> x_, y_, z_;
  std::vector<int> species_, drawOrder_;
  std::vector<Bond> bonds_;
  PictureInput input_;
};

struct ProjectedAtom {
  Disc disc;
  double P = 0.0;          ///< perspective factor
  bool behindEye = false;  ///< at or behind the eye along the view direction
};

/// A model point in the picture: its place, perspective factor and distance along the
/// view direction from the centre (the eye is at eyeDistance).
struct ProjectedPoint {
  PicturePoint place;
  double P = 0.0;
  double t = 0.0;
  bool behindEye = false;  ///< at or behind the eye: drawn nowhere sensible
};

/// The one projection of a model point; atoms, cell corners and bond ends all take it.
inline ProjectedPoint projectPoint(const PictureInput& in, const PictureFrame& frame, double px, double py, double pz) {
  const double dX = px - in.centerX;
  const double dY = py - in.centerY;
  const double dZ = pz - in.centerZ;
  ProjectedPoint p;
  p.t = in.rot[2][0] * dX + in.rot[2][1] * dY + in.rot[2][2] * dZ;
  p.behindEye = !(p.t < in.eyeDistance);
  p.P = in.zoom * in.eyeDistance * 0.01 / (in.eyeDistance - p.t);
  p.place.x = frame.cx + frame.scale * p.P * (in.rot[0][0] * dX + in.rot[0][1] * dY + in.rot[0][2] * dZ);
  p.place.y = frame.cy + frame.ySign * frame.scale * p.P * (in.rot[1][0] * dX + in.rot[1][1] * dY + in.rot[1][2] * dZ);
  return p;
}

/// Picture position, perspective factor and radius (with radiusFactor) of atom a.
ProjectedAtom projectAtom(const PictureInput& in, const PictureFrame& frame, int a, double radiusFactor);

/// End point of the line of one model axis, using the perspective factor P passed in.
PicturePoint axisEndPoint(const PictureInput& in, const PictureFrame& frame, ModelAxis axis, double P);

/// The species of atom a (a valid index), or -1 when it names no species or a hidden
/// one; and the same for the atom at entry i of the draw order, or -1 when the entry
/// names no atom: the atoms every picture passes over.
inline int drawnSpeciesOf(const PictureInput& in, int a) {
  const int sp = in.species[a];
  if (sp < 0 || sp >= kSpeciesCapacity) return -1;
  if (static_cast<std::size_t>(sp) < in.hiddenSpecies.size() && in.hiddenSpecies[sp]) return -1;
  return sp;
}

inline int drawnSpecies(const PictureInput& in, int i) {
  const int a = in.drawOrder[i];
  if (a < 0 || a >= in.atomCount) return -1;
  return drawnSpeciesOf(in, a);
}

/// Hands every drawable atom of in to visit(const Disc&), far to near: entries of the
/// draw order that name no atom or species, and hidden species, are passed over; atoms
/// that project to no finite place are counted and passed over.
template <class Visit>
ProjectionSummary forEachDisc(const PictureInput& in, const PictureFrame& frame, Visit&& visit) {
  ProjectionSummary summary;
  for (int i = 0; i < in.drawCount; ++i) {
    const int sp = drawnSpecies(in, i);
    if (sp < 0) continue;
    const int a = in.drawOrder[i];
    ProjectedAtom p = projectAtom(in, frame, a, in.styles[sp].radiusFactor);
    const Disc& disc = p.disc;
    p.disc.species = sp;
    summary.lastP = p.P;
    summary.anyAtom = true;
    ++summary.projected;
    if (p.behindEye) ++summary.behindEye;
    if (!std::isfinite(disc.x) || !std::isfinite(disc.y) || !std::isfinite(disc.r)) {
      ++summary.notFinite;
      continue;
    }
    visit(disc);
  }
  if (summary.anyAtom)
    for (int c = 0; c < 3; ++c) summary.axisEnd[c] = axisEndPoint(in, frame, static_cast<ModelAxis>(c), summary.lastP);
  return summary;
}

/// Projects the atoms of in, in drawing order, into out (its buffer is reused): the
/// discs forEachDisc hands over, large pictures projected in parts at once.
void projectPicture(const PictureInput& in, const PictureFrame& frame, Projection& out);

/// The same into a list of discs (its buffer reused as it stands); returns the summary.
ProjectionSummary projectDiscs(const PictureInput& in, const PictureFrame& frame, std::vector<Disc>& discs);
