#include "model/nearest_neighbours.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "model/parallel_parts.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr int kLeafSize = 8;
// Fewer queries per part are not worth a thread.
constexpr std::size_t kPointsPerPart = 1 << 14;
constexpr int kMaxParts = 8;

std::size_t partStart(std::size_t n, int parts, int k) {
  return n * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts);
}

struct Point {
  double c[3];
  int index;
};

struct Box {
  double lo[3], hi[3];
};

struct Node {
  int begin, end;  // points of this subtree
  int left = -1;   // -1 for a leaf
  int right = -1;
  int axis = 0;
  double split = 0.0;  // left points have c[axis] <= split, right points >= split
};

// Both searches below prune exactly, not approximately. If every point p of a region
// has p[a] >= L on some axis a, then for a query q the computed |q[a] - p[a]| is at least
// the computed L - q[a], because rounding is monotone; so p's computed squared distance
// is at least (L - q[a])^2 as computed. A region is skipped only when that bound cannot
// beat the best squared distance found so far, so the result is exactly the pairwise one.

double squaredDistance(const Point& q, const Point& p) {
  const double dx = q.c[0] - p.c[0];
  const double dy = q.c[1] - p.c[1];
  const double dz = q.c[2] - p.c[2];
  return dx * dx + dy * dy + dz * dz;
}

// Points of a run [first, last) against q (skipping q itself).
void scanPoints(const Point* first, const Point* last, const Point& q, double& best) {
  for (const Point* p = first; p != last; ++p) {
    if (p->index == q.index) continue;
    const double d = squaredDistance(q, *p);
    if (d < best) best = d;
  }
}

class KdTree {
 public:
  explicit KdTree(std::vector<Point>&& points) : points_(std::move(points)) {
    if (points_.empty()) return;
    Box box = boxOf(0, static_cast<int>(points_.size()));
    nodes_.reserve(2 * points_.size() / kLeafSize + 2);
    build(0, static_cast<int>(points_.size()), box);
  }

  void distances(std::vector<double>& result, int parts) const {
    // Queries in tree order: neighbouring queries share cache lines. Each part answers
    // its own stretch of them.
    const std::size_t n = points_.size();
    if (parts <= 0) parts = partsFor(n, kPointsPerPart, kMaxParts);
    runInParts(parts, [&](int k) {
      const std::size_t end = partStart(n, parts, k + 1);
      for (std::size_t i = partStart(n, parts, k); i < end; ++i) {
        const Point& q = points_[i];
        double best = kInfinity;
        const double offset[3] = {0.0, 0.0, 0.0};
        search(0, q, offset, best);
        result[static_cast<std::size_t>(q.index)] = std::sqrt(best);
      }
    });
  }

 private:
  Box boxOf(int begin, int end) const {
    Box box;
    for (int a = 0; a < 3; ++a) box.lo[a] = box.hi[a] = points_[begin].c[a];
    for (int i = begin + 1; i < end; ++i)
      for (int a = 0; a < 3; ++a) {
        box.lo[a] = std::min(box.lo[a], points_[i].c[a]);
        box.hi[a] = std::max(box.hi[a], points_[i].c[a]);
      }
    return box;
  }

  int build(int begin, int end, const Box& region) {
    const int id = static_cast<int>(nodes_.size());
    nodes_.push_back({begin, end});
    if (end - begin <= kLeafSize) return id;
    // Split the widest side of the region (cheaper than the points' own box, as good).
    int axis = 0;
    for (int a = 1; a < 3; ++a)
      if (region.hi[a] - region.lo[a] > region.hi[axis] - region.lo[axis]) axis = a;
    const int mid = begin + (end - begin) / 2;
    std::nth_element(points_.begin() + begin, points_.begin() + mid, points_.begin() + end,
                     [axis](const Point& p, const Point& q) { return p.c[axis] < q.c[axis]; });
    const double split = points_[mid].c[axis];
    Box left = region, right = region;
    left.hi[axis] = split;
    right.lo[axis] = split;
    const int leftId = build(begin, mid, left);
    const int rightId = build(mid, end, right);
    Node& node = nodes_[id];
    node.left = leftId;
    node.right = rightId;
    node.axis = axis;
    node.split = split;
    return id;
  }

  void scan(const Node& leaf, const Point& q, double& best) const {
    scanPoints(points_.data() + leaf.begin, points_.data() + leaf.end, q, best);
  }

  // offset[a]: the computed gap on axis a between q and the region of node id.
  // Returns true once best is 0, which nothing can beat (this also keeps heaps of
  // duplicates from costing n squared).
  bool search(int id, const Point& q, const double (&offset)[3], double& best) const {
    const Node& node = nodes_[id];
    if (node.left < 0) {
      scan(node, q, best);
      return best == 0.0;
    }
    const double qa = q.c[node.axis];
    const bool nearLeft = qa < node.split;
    if (search(nearLeft ? node.left : node.right, q, offset, best)) return true;
    double far[3] = {offset[0], offset[1], offset[2]};
    const double gap = nearLeft ? node.split - qa : qa - node.split;
    far[node.axis] = std::max(far[node.axis], gap);
    if (far[0] * far[0] + far[1] * far[1] + far[2] * far[2] < best)
      return search(nearLeft ? node.right : node.left, q, far, best);
    return false;
  }

  std::vector<Point> points_;
  std::vector<Node> nodes_;
};

// Uniform cell grid: fastest for evenly spread atoms (crystals, liquids). It declines
// (usable() false) when some cell holds many points, i.e. for clustered data, where the
// k-d tree takes over.
class CellGrid {
 public:
  CellGrid(const double* x, const double* y, const double* z, int count) {
    double lo[3], hi[3];
    bool any = false;
    for (int i = 0; i < count; ++i) {
      const double c[3] = {x[i], y[i], z[i]};
      if (!(std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]))) continue;
      for (int a = 0; a < 3; ++a) {
        lo[a] = any ? std::min(lo[a], c[a]) : c[a];
        hi[a] = any ? std::max(hi[a], c[a]) : c[a];
      }
      any = true;
    }
    if (!any) return;
    // Cell side from the volume (or area, or length) per two points.
    double extent[3], logSum = 0.0;
    int dims = 0;
    for (int a = 0; a < 3; ++a) {
      extent[a] = hi[a] - lo[a];
      if (!std::isfinite(extent[a])) return;  // spans more than the doubles' range
      if (extent[a] > 0) {
        logSum += std::log(extent[a]);
        ++dims;
      }
    }
    const double side = dims ? std::exp((logSum - std::log(std::max(count * 0.5, 1.0))) / dims) : 1.0;
    std::size_t cells = 1;
    for (int a = 0; a < 3; ++a) {
      const double columns = extent[a] > 0 ? extent[a] / side : 1.0;
      n_[a] = columns >= kMaxColumns ? kMaxColumns : columns >= 1.0 ? static_cast<int>(columns) : 1;
      lo_[a] = lo[a];
      extent_[a] = extent[a];
      cells *= static_cast<std::size_t>(n_[a]);
    }
    if (cells > 4 * static_cast<std::size_t>(count) + 64) return;

    // Counting sort of the finite points by cell.
    std::vector<int> cellOf(static_cast<std::size_t>(count), -1);
    start_.assign(cells + 1, 0);
    std::size_t finite = 0;
    for (int i = 0; i < count; ++i) {
      const double c[3] = {x[i], y[i], z[i]};
      if (!(std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]))) continue;
      const int cell = cellIndex(column(0, c[0]), column(1, c[1]), column(2, c[2]));
      cellOf[i] = cell;
      if (++start_[static_cast<std::size_t>(cell) + 1] > kMaxOccupancy) return;
      ++finite;
    }
    for (std::size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    points_.resize(finite);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (int i = 0; i < count; ++i)
      if (cellOf[i] >= 0) points_[static_cast<std::size_t>(fill[cellOf[i]]++)] = {{x[i], y[i], z[i]}, i};

    // Per axis and column: the least coordinate in this column or beyond, the greatest
    // in this column or before (the bounds for the points not yet scanned).
    for (int a = 0; a < 3; ++a) {
      fromHere_[a].assign(static_cast<std::size_t>(n_[a]), kInfinity);
      upToHere_[a].assign(static_cast<std::size_t>(n_[a]), -kInfinity);
    }
    for (const Point& p : points_)
      for (int a = 0; a < 3; ++a) {
        const int col = column(a, p.c[a]);
        fromHere_[a][col] = std::min(fromHere_[a][col], p.c[a]);
        upToHere_[a][col] = std::max(upToHere_[a][col], p.c[a]);
      }
    for (int a = 0; a < 3; ++a)
      for (int col = 1; col < n_[a]; ++col) {
        upToHere_[a][col] = std::max(upToHere_[a][col], upToHere_[a][col - 1]);
        const int back = n_[a] - 1 - col;
        fromHere_[a][back] = std::min(fromHere_[a][back], fromHere_[a][back + 1]);
      }
    usable_ = true;
  }

  bool usable() const { return usable_; }
  /// The finite points in cell order (for the k-d tree when the grid declines).
  std::vector<Point>& points() { return points_; }

  void distances(std::vector<double>& result, int parts) const {
    // Each part answers the points of a stretch of cells, about as many points as the others.
    const std::size_t n = points_.size();
    if (parts <= 0) parts = partsFor(n, kPointsPerPart, kMaxParts);
    const int cells = static_cast<int>(start_.size()) - 1;
    auto firstCellOf = [&](int k) {
      const auto at = static_cast<int>(partStart(n, parts, k));
      return k == parts ? cells
                        : static_cast<int>(std::lower_bound(start_.begin(), start_.end() - 1, at) - start_.begin());
    };
    runInParts(parts, [&](int k) {
      const int last = firstCellOf(k + 1);
      for (int cell = firstCellOf(k); cell < last; ++cell) {
        const std::array<int, 3> home{cell / (n_[1] * n_[2]), cell / n_[2] % n_[1], cell % n_[2]};
        for (int i = start_[cell]; i < start_[cell + 1]; ++i) {
          const Point& q = points_[static_cast<std::size_t>(i)];
          result[static_cast<std::size_t>(q.index)] = std::sqrt(nearest(q, home));
        }
      }
    });
  }

 private:
  static constexpr int kMaxColumns = 4096;
  static constexpr int kMaxOccupancy = 32;

  int column(int a, double c) const {
    if (!(extent_[a] > 0)) return 0;
    // (c - lo) / extent lies in [0, 1], so the product is a safe int below n + 1.
    const double t = (c - lo_[a]) / extent_[a] * n_[a];
    return std::min(static_cast<int>(t), n_[a] - 1);
  }
  int cellIndex(int cx, int cy, int cz) const { return (cx * n_[1] + cy) * n_[2] + cz; }

  // Best squared distance of q, ring by ring of cells around its own cell.
  double nearest(const Point& q, const std::array<int, 3>& home) const {
    double best = kInfinity;
    for (int r = 0;; ++r) {
      int from[3], to[3];
      for (int a = 0; a < 3; ++a) {
        from[a] = std::max(home[a] - r, 0);
        to[a] = std::min(home[a] + r, n_[a] - 1);
      }
      for (int cx = from[0]; cx <= to[0]; ++cx)
        for (int cy = from[1]; cy <= to[1]; ++cy)
          for (int cz = from[2]; cz <= to[2]; ++cz) {
            const bool onShell =
                std::abs(cx - home[0]) == r || std::abs(cy - home[1]) == r || std::abs(cz - home[2]) == r;
            if (!onShell) continue;
            const int cell = cellIndex(cx, cy, cz);
            scanPoints(points_.data() + start_[cell], points_.data() + start_[cell + 1], q, best);
          }
      if (best == 0.0) return best;
      // Every point not yet scanned lies beyond the scanned block on some axis.
      double bound = kInfinity;
      for (int a = 0; a < 3; ++a) {
        if (home[a] + r + 1 < n_[a]) {
          const double gap = std::max(fromHere_[a][home[a] + r + 1] - q.c[a], 0.0);
          bound = std::min(bound, gap * gap);
        }
        if (home[a] - r - 1 >= 0) {
          const double gap = std::max(q.c[a] - upToHere_[a][home[a] - r - 1], 0.0);
          bound = std::min(bound, gap * gap);
        }
      }
      const bool allScanned = from[0] == 0 && from[1] == 0 && from[2] == 0 && to[0] == n_[0] - 1 &&
                              to[1] == n_[1] - 1 && to[2] == n_[2] - 1;
      if (allScanned || best <= bound) return best;
    }
  }

  bool usable_ = false;
  int n_[3] = {1, 1, 1};
  double lo_[3] = {}, extent_[3] = {};
  std::vector<int> start_;  // points of cell c: start_[c] .. start_[c + 1]
  std::vector<Point> points_;
  std::vector<double> fromHere_[3], upToHere_[3];
};

std::vector<Point> finitePoints(const double* x, const double* y, const double* z, int count) {
  std::vector<Point> points;
  for (int i = 0; i < count; ++i)
    if (std::isfinite(x[i]) && std::isfinite(y[i]) && std::isfinite(z[i])) points.push_back({{x[i], y[i], z[i]}, i});
  return points;
}

}  // namespace

std::vector<double> exactNearestDistances(const double* x, const double* y, const double* z, int count, int parts) {
  std::vector<double> result(static_cast<std::size_t>(std::max(count, 0)), kInfinity);
  if (count < 2) return result;
  {
    CellGrid grid(x, y, z, count);
    if (grid.usable()) {
      grid.distances(result, parts);
      return result;
    }
  }
  const KdTree tree(finitePoints(x, y, z, count));
  tree.distances(result, parts);
  return result;
}

std::vector<double> exactNearestDistancesByTree(const double* x, const double* y, const double* z, int count,
                                                int parts) {
  std::vector<double> result(static_cast<std::size_t>(std::max(count, 0)), kInfinity);
  if (count < 2) return result;
  const KdTree tree(finitePoints(x, y, z, count));
  tree.distances(result, parts);
  return result;
}
