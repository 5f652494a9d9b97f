/*
 * Fits the view to a scene's atoms and sets the default look. A clamped atom count bounds the
 * measures over the scene (nearest neighbours, extent, centroid), and initViewParams cuts these to
 * one digit for the radius, eye distance, edge and centre. It sets the view values first and
 * updates the geometry last; initAll then sets the species slots and the background. Functions
 * that take a SceneState work on that one, the others on scene().
 */
#include "model/defaults.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <vector>

#include "model/geometry.h"
#include "model/nearest_neighbours.h"
#include "model/scene_state.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Atoms 0..lastAtom, never more than the arrays hold.
int atomCount(const SceneState& s) {
  // lastAtom is an index, so -1 gives 0 atoms, and lastAtom = 9 with 8 coordinates gives 8. Only
  // atomX is measured: atomY and atomZ must be at least as long.
  return std::clamp(s.lastAtom + 1, 0, static_cast<int>(std::min<std::size_t>(s.atomX.size(), kSceneAtomLimit)));
}

// Squared distance exactly as atomDistance computes it before the square root.
inline double squaredDistance(double ax, double ay, double az, double bx, double by, double bz) {
  const double dx = ax - bx;
  const double dy = ay - by;
  const double dz = az - bz;
  return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// Divides by the power of ten of the leading digit, truncates and multiplies back: 0.037 has a
// logarithm near -1.43, so e = -2, the quotient 3.7 becomes 3 and the result is 0.03.
double roundToOneDigit(double x) {
  // NaN is "not greater than 1e-100" too, so it gives 0 and never reaches the exponent.
  if (!(std::fabs(x) > 1e-100)) return 0.0;
  if (std::isinf(x)) return x;  // no finite leading digit to keep
  const double t = std::log10(std::fabs(x));
  int e;
  if (t >= 32767) {
    e = 32767;
  } else if (t <= -32767) {
    e = -32767;
  } else if (t >= 0) {
    e = static_cast<int>(t);
  } else {
    // The cast cuts toward zero, which for a negative logarithm is upward (-1.43 to -1), so one
    // more is taken off to reach the exponent of the leading digit.
    e = static_cast<int>(t) - 1;
  }
  const double d = std::pow(10.0, e);
  // |x / d| stays below about 10 for finite x, so truncating in double equals the
  // integer conversion without its overflow risk.
  const double q = std::trunc(x / d);
  return q * d;
}

double atomDistance(int i, int j) {
  const SceneState& s = scene();
  return std::sqrt(squaredDistance(s.atomX[i], s.atomY[i], s.atomZ[i], s.atomX[j], s.atomY[j], s.atomZ[j]));
}

double nearestNeighbourDistance(int k) {
  // Starting at infinity gives a lone atom its documented result, and a NaN distance fails the
  // comparison below.
  double best = kInfinity;
  const int count = atomCount(scene());
  for (int i = 0; i < count; ++i) {
    if (i == k) continue;
    const double d = atomDistance(k, i);
    if (d < best) best = d;
  }
  return best;
}

std::vector<double> nearestNeighbourDistances() { return nearestNeighbourDistances(scene()); }

std::vector<double> nearestNeighbourDistances(const SceneState& s) {
  return exactNearestDistances(s.atomX.data(), s.atomY.data(), s.atomZ.data(), atomCount(s));
}

double meanNearestNeighbourDistance() { return meanNearestNeighbourDistance(scene()); }

double meanNearestNeighbourDistance(const SceneState& s) {
  const int count = atomCount(s);
  if (count == 0) return 0.0;
  const std::vector<double> nearest = nearestNeighbourDistances(s);
  double sum = 0.0;
  for (double d : nearest) sum += d;
  return sum / count;
}

double meanExtent() { return meanExtent(scene()); }

double meanExtent(const SceneState& s) {
  const int count = atomCount(s);
  if (count == 0) return 0.0;
  // Needs count >= 1, which the early return ensures. A NaN after the first element fails both
  // comparisons and is passed over; a NaN in v[0] stays and makes the result NaN.
  auto span = [count](const std::vector<double>& v) {
    double lo = v[0], hi = v[0];
    for (int i = 1; i < count; ++i) {
      if (v[i] < lo) lo = v[i];
      if (v[i] > hi) hi = v[i];
    }
    return hi - lo;
  };
  return (span(s.atomX) + span(s.atomY) + span(s.atomZ)) * 0.3333333333333333;
}

Centroid atomCentroid() { return atomCentroid(scene()); }

Centroid atomCentroid(const SceneState& s) {
  const int count = atomCount(s);
  if (count == 0) return {0.0, 0.0, 0.0};
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (int i = 0; i < count; ++i) {
    sx += s.atomX[i];
    sy += s.atomY[i];
    sz += s.atomZ[i];
  }
  return {sx / count, sy / count, sz / count};
}

// A lone atom's mean would be infinite, so 0.0 is passed instead; the overload below does not use
// it then, because it takes kSingleAtomRadius.
void initViewParams(SceneState& s) { initViewParams(s, atomCount(s) == 1 ? 0.0 : meanNearestNeighbourDistance(s)); }

void initViewParams(SceneState& s, double meanNearest) {
  s.topOrientation = 3;
  s.phi = 75;
  s.theta = 5;
  s.zoom = 50;
  const double extent = meanExtent(s);
  // A quarter of the mean distance: 1.53 gives 0.3825, cut to 0.3. Without atoms the mean is 0 and
  // so is the radius.
  s.atomRadius = atomCount(s) == 1 ? kSingleAtomRadius : roundToOneDigit(meanNearest * 0.25);
  // An extent of 12.7 gives 50.8, cut to 50, and an edge of 10. The cut is made after the
  // multiplication; cutting first would give 40.
  s.eyeDistance = roundToOneDigit(extent * 4.0);
  s.screenEdge = roundToOneDigit(extent);
  const Centroid c = atomCentroid(s);
  s.centerX = roundToOneDigit(c.x);
  s.centerY = roundToOneDigit(c.y);
  s.centerZ = roundToOneDigit(c.z);
  s.showAxes = 0;
  updateGeometry(s);
}

void initAtomParams(SceneState& s) {
  // Every slot is reset, also those beyond lastSpecies, so a species added later finds defaults in
  // its slot.
  for (int i = 0; i < kSpeciesCapacity; ++i) {
    s.radiusFactor[i] = 1.0;
    s.fillR[i] = s.fillG[i] = s.fillB[i] = 255;
    s.lineR[i] = s.lineG[i] = s.lineB[i] = 0;
  }
}

void initBackground(SceneState& s) {
  s.backR = s.backG = s.backB = 255;
  s.cellR = s.cellG = s.cellB = 0;
}

void initAll(SceneState& s) {
  initViewParams(s);
  initAtomParams(s);
  initBackground(s);
}

void initAll(SceneState& s, double meanNearest) {
  initViewParams(s, meanNearest);
  initAtomParams(s);
  initBackground(s);
}

// The process-wide scene belongs to the window's thread.
void initViewParams() {
  assert(onSceneThread());
  initViewParams(scene());
}
void initAtomParams() {
  assert(onSceneThread());
  initAtomParams(scene());
}
void initBackground() {
  assert(onSceneThread());
  initBackground(scene());
}
void initAll() {
  assert(onSceneThread());
  initAll(scene());
}
