#pragma once
// The one projection of atoms to a picture. Every output (window, printer, clipboard,
// PostScript, Ngraph, EMF and the newer files) draws the discs it returns, in order.

#include <array>
#include <cstdint>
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
  int atomCount = 0;          ///< entries of x, y, z, species
  const int* drawOrder = nullptr;
  int drawCount = 0;          ///< entries of drawOrder to draw (lastAtom + 1, bounded)
  int lastSpecies = -1;
  std::array<SpeciesStyle, kSpeciesCapacity> styles{};
  /// Per species: false leaves its atoms out of every picture (empty: all shown).
  std::vector<bool> hiddenSpecies;
  int zoom = 0;
  double eyeDistance = 0.0, atomRadius = 0.0, screenEdge = 0.0;
  double centerX = 0.0, centerY = 0.0, centerZ = 0.0;
  double rot[3][3] = {};
  int backR = 0, backG = 0, backB = 0;
  int showAxes = 0;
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

struct Projection {
  std::vector<Disc> discs;   ///< drawing order, far first
  bool anyAtom = false;      ///< an atom was projected (the axes are drawn only then)
  double lastP = 0.0;        ///< perspective factor of the last atom projected
  std::array<PicturePoint, 3> axisEnd{};  ///< end of the x, y, z axis lines (centre to end)
  int notFinite = 0;         ///< atoms projected to no finite place (at the eye, bad values)
  int behindEye = 0;         ///< atoms at or behind the eye (counted; drawn as before)
};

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
  PictureInput input_;
};

/// Projects the atoms of in, in drawing order, into out (its buffer is reused).
void projectPicture(const PictureInput& in, const PictureFrame& frame, Projection& out);
