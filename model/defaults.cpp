#include "model/defaults.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "model/geometry.h"
#include "model/scene_state.h"
#include "model/shell_hooks.h"
#include "resources/command_ids.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// With one atom there is no neighbour to measure: one model unit is a neutral size that
// the user can change in the view dialog, and a finite radius keeps the picture defined.
constexpr double kSingleAtomRadius = 1.0;

void redraw() { sendCommand(cmd::ID_REDRAW); }

int atomCount() { return std::clamp(scene().lastAtom + 1, 0, kAtomCapacity); }

// Squared distance exactly as atomDistance computes it before the square root.
inline double squaredDistance(double ax, double ay, double az, double bx, double by, double bz) {
  const double dx = ax - bx;
  const double dy = ay - by;
  const double dz = az - bz;
  return dx * dx + dy * dy + dz * dz;
}

// Exact nearest-neighbour distances by a k-d tree over the atoms with finite coordinates.
// Pruning is exact, not approximate: a point beyond a split plane at computed offset G has
// a computed squared distance of at least G*G (rounding is monotone), so a subtree is
// skipped only when none of its points can beat the best squared distance found so far.
class NearestNeighbours {
 public:
  explicit NearestNeighbours(const SceneState& s, int count) {
    points_.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const double p[3] = {s.atomX[i], s.atomY[i], s.atomZ[i]};
      if (std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2])) points_.push_back({{p[0], p[1], p[2]}, i});
    }
    if (!points_.empty()) build(0, static_cast<int>(points_.size()));
  }

  // Distance of every atom to its nearest other atom; +infinity for atoms without a
  // finite neighbour (any distance involving a non-finite coordinate is inf or NaN).
  std::vector<double> distances(int count) const {
    std::vector<double> result(static_cast<std::size_t>(count), kInfinity);
    for (const Point& p : points_) {  // tree order: neighbouring queries share cache lines
      double best = kInfinity;
      search(0, p, best);
      result[static_cast<std::size_t>(p.index)] = std::sqrt(best);
    }
    return result;
  }

 private:
  struct Point {
    double c[3];
    int index;
  };
  struct Node {
    int begin, end;        // points of this subtree
    int left = -1;         // -1 for a leaf; the right child follows the left subtree
    int right = -1;
    int axis = 0;
    double split = 0.0;    // left points have c[axis] <= split, right points >= split
  };
  static constexpr int kLeafSize = 8;

  int build(int begin, int end) {
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back({begin, end});
    if (end - begin <= kLeafSize) return id;
    double lo[3], hi[3];
    for (int a = 0; a < 3; ++a) lo[a] = hi[a] = points_[begin].c[a];
    for (int i = begin + 1; i < end; ++i)
      for (int a = 0; a < 3; ++a) {
        lo[a] = std::min(lo[a], points_[i].c[a]);
        hi[a] = std::max(hi[a], points_[i].c[a]);
      }
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
    const int mid = begin + (end - begin) / 2;
    std::nth_element(points_.begin() + begin, points_.begin() + mid, points_.begin() + end,
                     [axis](const Point& p, const Point& q) { return p.c[axis] < q.c[axis]; });
    const double split = points_[mid].c[axis];
    const int left = build(begin, mid);
    const int right = build(mid, end);
    Node& node = nodes_[id];
    node.left = left;
    node.right = right;
    node.axis = axis;
    node.split = split;
    return id;
  }

  // Returns true once best is 0, which nothing can beat.
  bool search(int id, const Point& q, double& best) const {
    const Node& node = nodes_[id];
    if (node.left < 0) {
      for (int i = node.begin; i < node.end; ++i) {
        const Point& p = points_[i];
        if (p.index == q.index) continue;
        const double d = squaredDistance(q.c[0], q.c[1], q.c[2], p.c[0], p.c[1], p.c[2]);
        if (d < best) {
          best = d;
          if (best == 0.0) return true;
        }
      }
      return false;
    }
    const double qa = q.c[node.axis];
    const bool nearLeft = qa < node.split;
    if (search(nearLeft ? node.left : node.right, q, best)) return true;
    const double gap = nearLeft ? node.split - qa : qa - node.split;
    if (gap * gap < best) return search(nearLeft ? node.right : node.left, q, best);
    return false;
  }

  std::vector<Point> points_;
  std::vector<Node> nodes_;
};

}  // namespace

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
  double best = kInfinity;
  const int count = atomCount();
  for (int i = 0; i < count; ++i) {
    if (i == k) continue;
    const double d = atomDistance(k, i);
    if (d < best) best = d;
  }
  return best;
}

std::vector<double> nearestNeighbourDistances() {
  const int count = atomCount();
  const NearestNeighbours tree(scene(), count);
  return tree.distances(count);
}

double meanNearestNeighbourDistance() {
  const int count = atomCount();
  if (count == 0) return 0.0;
  const std::vector<double> nearest = nearestNeighbourDistances();
  double sum = 0.0;
  for (double d : nearest) sum += d;
  return sum / count;
}

double meanExtent() {
  const SceneState& s = scene();
  const int count = atomCount();
  if (count == 0) return 0.0;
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

Centroid atomCentroid() {
  const SceneState& s = scene();
  const int count = atomCount();
  if (count == 0) return {0.0, 0.0, 0.0};
  double sx = 0.0, sy = 0.0, sz = 0.0;
  for (int i = 0; i < count; ++i) {
    sx += s.atomX[i];
    sy += s.atomY[i];
    sz += s.atomZ[i];
  }
  return {sx / count, sy / count, sz / count};
}

void initViewParams() {
  SceneState& s = scene();
  s.topOrientation = 3;
  s.phi = 75;
  s.theta = 5;
  s.zoom = 50;
  const double extent = meanExtent();
  s.atomRadius = atomCount() == 1 ? kSingleAtomRadius : roundToOneDigit(meanNearestNeighbourDistance() * 0.25);
  s.eyeDistance = roundToOneDigit(extent * 4.0);
  s.screenEdge = roundToOneDigit(extent);
  const Centroid c = atomCentroid();
  s.centerX = roundToOneDigit(c.x);
  s.centerY = roundToOneDigit(c.y);
  s.centerZ = roundToOneDigit(c.z);
  s.showAxes = 0;
  updateGeometry();
  redraw();
}

void initAtomParams() {
  SceneState& s = scene();
  for (int i = 0; i < kSpeciesCapacity; ++i) {
    s.radiusFactor[i] = 1.0;
    s.fillR[i] = s.fillG[i] = s.fillB[i] = 255;
    s.lineR[i] = s.lineG[i] = s.lineB[i] = 0;
  }
  redraw();
}

void initBackground() {
  SceneState& s = scene();
  s.backR = s.backG = s.backB = 255;
  redraw();
}

void initAll() {
  initViewParams();
  initAtomParams();
  initBackground();
  redraw();
  refreshOpenDialogs();
}
