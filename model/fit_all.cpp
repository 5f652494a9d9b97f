#include "model/fit_all.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/geometry.h"
#include "model/parallel_parts.h"
#include "model/visibility.h"
#include "model/scene_state.h"

namespace {

// Atom i, relative to the view centre, in the view's axes: u right, v up, t toward the eye.
struct ViewPoint {
  double u, v, t, r;
};

bool finitePosition(const SceneState& s, int i) {
  return std::isfinite(s.atomX[i]) && std::isfinite(s.atomY[i]) && std::isfinite(s.atomZ[i]);
}

// The atoms a picture draws: those of shown species, at finite places.
class DrawnAtoms {
 public:
  explicit DrawnAtoms(const SceneState& s) : s_(s), hidden_(hiddenSpeciesSlots(s)) {}
  bool shown(int i) const {
    const int sp = s_.atomSpecies[i];
    return !(sp >= 0 && static_cast<std::size_t>(sp) < hidden_.size() && hidden_[static_cast<std::size_t>(sp)]);
  }
  bool fitted(int i) const { return shown(i) && finitePosition(s_, i); }

 private:
  const SceneState& s_;
  std::vector<bool> hidden_;
};

// The model radius of atom i's circle; one that is no number counts as a point.
double atomRadiusOf(const SceneState& s, int i) {
  const int sp = s.atomSpecies[i];
  if (sp < 0 || sp >= kSpeciesCapacity) return 0.0;
  const double r = std::fabs(s.atomRadius * s.radiusFactor[sp]);
  return std::isfinite(r) ? r : 0.0;
}

ViewPoint viewPointOf(const SceneState& s, const double (&p)[3], double r, double cx, double cy, double cz) {
  const double dx = p[0] - cx, dy = p[1] - cy, dz = p[2] - cz;
  const double(&m)[3][3] = s.rot;
  return {m[0][0] * dx + m[0][1] * dy + m[0][2] * dz, m[1][0] * dx + m[1][1] * dy + m[1][2] * dz,
          m[2][0] * dx + m[2][1] * dy + m[2][2] * dz, r};
}

ViewPoint viewPoint(const SceneState& s, int i, double cx, double cy, double cz) {
  return viewPointOf(s, {s.atomX[i], s.atomY[i], s.atomZ[i]}, atomRadiusOf(s, i), cx, cy, cz);
}

struct CellCorner {
  double p[3];
};

// The eight corners of the cell when the picture shows it (those with finite places).
std::vector<CellCorner> shownCellCorners(const SceneState& s) {
  std::vector<CellCorner> corners;
  if (!s.cell || !s.showCell) return corners;
  const Cell& c = *s.cell;
  for (int corner = 0; corner < 8; ++corner) {
    const std::array<double, 3> p = cellCorner(c, corner);
    if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) corners.push_back({{p[0], p[1], p[2]}});
  }
  return corners;
}

int atomCount(const SceneState& s) {
  const std::size_t held = std::min({s.atomX.size(), s.atomY.size(), s.atomZ.size(), s.atomSpecies.size()});
  return std::clamp(s.lastAtom + 1, 0, static_cast<int>(std::min<std::size_t>(held, kSceneAtomLimit)));
}

// The smallest value of three significant digits that is not below x (x > 0). Division
// by an exact power of ten keeps values such as 38.3 the double its text reads as.
double roundUpToThreeDigits(double x) {
  if (!(x > 0.0) || !std::isfinite(x)) return x;
  const int e = static_cast<int>(std::floor(std::log10(x))) - 2;
  const double p = std::pow(10.0, std::abs(e));
  double q = e >= 0 ? std::ceil(x / p) : std::ceil(x * p);
  double rounded = e >= 0 ? q * p : q / p;
  while (rounded < x) rounded = e >= 0 ? ++q * p : ++q / p;  // the product fell short by an ulp
  return rounded;
}

// Fewer atoms per part are not worth a thread.
constexpr std::size_t kAtomsPerPart = 1 << 16;
constexpr int kMaxParts = 8;

// Runs work(first, last) on stretches of atoms 0..n-1 at once; returns each stretch's
// result, in order. Folding them in order with std::min and std::max gives what one
// pass over all the atoms gives: the leftmost of equal values wins either way.
template <class Result, class Work>
std::vector<Result> inParts(int n, const Work& work) {
  const auto size = static_cast<std::size_t>(std::max(n, 0));
  const int parts = partsFor(size, kAtomsPerPart, kMaxParts);
  std::vector<Result> results(static_cast<std::size_t>(parts));
  runInParts(parts, [&](int k) {
    const auto at = [&](int part) { return static_cast<int>(size * static_cast<std::size_t>(part) / results.size()); };
    results[static_cast<std::size_t>(k)] = work(at(k), at(k + 1));
  });
  return results;
}

struct Bounds {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void include(const double (&p)[3]) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k]);
      hi[k] = std::max(hi[k], p[k]);
    }
  }
  void include(const Bounds& b) {
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], b.lo[k]);
      hi[k] = std::max(hi[k], b.hi[k]);
    }
  }
};

}  // namespace

FitAllChange fitAllAtoms(SceneState& s) {
  FitAllChange change;
  change.before = {s.centerX, s.centerY, s.centerZ, s.eyeDistance, s.screenEdge};
  const int n = atomCount(s);
  const DrawnAtoms drawn(s);
  const std::vector<CellCorner> corners = shownCellCorners(s);
  Bounds box;
  for (const Bounds& part : inParts<Bounds>(n, [&](int first, int last) {
         Bounds b;
         for (int i = first; i < last; ++i)
           if (drawn.fitted(i)) b.include({s.atomX[i], s.atomY[i], s.atomZ[i]});
         return b;
       })) {
    box.include(part);
  }
  for (const CellCorner& c : corners) box.include(c.p);
  const double(&lo)[3] = box.lo;
  const double(&hi)[3] = box.hi;
  if (lo[0] > hi[0]) return change;
  // Halves first: the sum of two large coordinates could overflow.
  const double cx = lo[0] / 2 + hi[0] / 2, cy = lo[1] / 2 + hi[1] / 2, cz = lo[2] / 2 + hi[2] / 2;
  // The largest of measure(p) over every fitted atom's circle and every shown cell
  // corner (a point), in the view's axes, and 0.
  auto largest = [&](auto&& measure) {
    double most = 0.0;
    for (double part : inParts<double>(n, [&](int first, int last) {
           double m = 0.0;
           for (int i = first; i < last; ++i)
             if (drawn.fitted(i)) m = std::max(m, measure(viewPoint(s, i, cx, cy, cz)));
           return m;
         }))
      most = std::max(most, part);
    for (const CellCorner& c : corners) most = std::max(most, measure(viewPointOf(s, c.p, 0.0, cx, cy, cz)));
    return most;
  };

  // The eye stands four bounding-sphere radii from the centre: every atom is then at
  // least three radii of that sphere (and so two of its own radii) in front of it.
  double sphere = largest([](const ViewPoint& p) { return std::sqrt(p.u * p.u + p.v * p.v + p.t * p.t) + p.r; });
  if (!(sphere > 0.0) || !std::isfinite(sphere)) sphere = 1.0;  // all atoms points at one place
  const double eye = roundUpToThreeDigits(4.0 * sphere);

  // The picture's half edge in model units at the centre is screenEdge / 2; an atom's
  // circle reaches P * (|u| + r) from the middle, P = zoom * eye / 100 / (eye - t).
  const double reach = largest([&](const ViewPoint& p) {
    const double P = std::fabs(s.zoom * eye * 0.01 / (eye - p.t));
    return P * (std::max(std::fabs(p.u), std::fabs(p.v)) + p.r);
  });
  double edge = reach / (0.5 - kFitMargin);
  if (!(edge > 0.0) || !std::isfinite(edge)) edge = 2.0 * sphere;  // zoom 0: no size to fit
  edge = roundUpToThreeDigits(edge);

  s.centerX = cx;
  s.centerY = cy;
  s.centerZ = cz;
  s.eyeDistance = eye;
  s.screenEdge = edge;
  change.applied = true;
  change.after = {cx, cy, cz, eye, edge};
  return change;
}

bool fitAllWhereAtomsHidden(SceneState& s) {
  if (viewShowsAtoms(s) || !fitAllAtoms(s).applied) return false;
  updateGeometry(s);
  return true;
}

bool viewShowsAtoms(const SceneState& s) {
  const int n = atomCount(s);
  const double half = s.screenEdge / 2;
  // Without a positive, finite edge the picture has no size to show anything in.
  if (!(half > 0.0) || !std::isfinite(half)) return false;
  struct Seen {
    bool behindEye = false, onPicture = false;
  };
  const DrawnAtoms drawn(s);
  bool onPicture = false;
  for (const Seen& part : inParts<Seen>(n, [&](int first, int last) {
         Seen seen;
         for (int i = first; i < last; ++i) {
           if (!drawn.shown(i)) continue;
           const ViewPoint p = viewPoint(s, i, s.centerX, s.centerY, s.centerZ);
           if (!(s.eyeDistance - p.t > 0.0)) {
             if (finitePosition(s, i)) return Seen{true, false};  // at or behind the eye
             continue;
           }
           const double P = s.zoom * s.eyeDistance * 0.01 / (s.eyeDistance - p.t);
           const double x = std::fabs(P * p.u), y = std::fabs(P * p.v), r = std::fabs(P * p.r);
           if (x - r < half && y - r < half) seen.onPicture = true;
         }
         return seen;
       })) {
    if (part.behindEye) return false;
    onPicture = onPicture || part.onPicture;
  }
  return onPicture;
}
