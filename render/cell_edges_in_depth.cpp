#include "render/cell_edges_in_depth.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

struct Eye {
  double x = 0.0, y = 0.0, z = 0.0;
  // The distance from the eye, as the atoms' drawing order measures it.
  double distance(double px, double py, double pz) const {
    const double dx = x - px, dy = y - py, dz = z - pz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
  }
};

// Where along the picture's segment from a to b (0 at a, 1 at b) it is inside a disc.
struct Span {
  double from = 0.0, to = 0.0;
};

bool spanInDisc(PicturePoint a, PicturePoint b, const Disc& d, Span& span) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double fx = a.x - d.x, fy = a.y - d.y;
  const double qa = dx * dx + dy * dy;
  const double qb = 2 * (fx * dx + fy * dy);
  const double qc = fx * fx + fy * fy - d.r * d.r;
  const double disc = qb * qb - 4 * qa * qc;
  if (!(qa > 0.0) || !(disc > 0.0)) return false;
  const double root = std::sqrt(disc);
  span.from = std::max((-qb - root) / (2 * qa), 0.0);
  span.to = std::min((-qb + root) / (2 * qa), 1.0);
  return span.from < span.to;
}

}  // namespace

void addCellEdges(const PictureInput& in, const PictureFrame& frame, double lineOffset, Picture& picture) {
  const std::vector<std::array<EdgeEnd, 2>> edges = cellEdges(in, frame);
  if (edges.empty()) return;
  const Eye eye{in.centerX + in.eyeDistance * in.rot[2][0], in.centerY + in.eyeDistance * in.rot[2][1],
                in.centerZ + in.eyeDistance * in.rot[2][2]};
  const std::vector<Disc>& discs = picture.discs;
  // The discs are far first: the count of those farther than a distance is a partition point.
  auto farther = [&](double distance) {
    return static_cast<std::size_t>(
        std::partition_point(
            discs.begin(), discs.end(),
            [&](const Disc& d) { return eye.distance(in.x[d.atom], in.y[d.atom], in.z[d.atom]) > distance; }) -
        discs.begin());
  };
  const StoredColour stored{in.cellR, in.cellG, in.cellB};
  auto moved = [lineOffset](PicturePoint q) { return PicturePoint{q.x + lineOffset, q.y + lineOffset}; };
  std::vector<std::pair<double, int>> cuts;  // place along the edge, +1 entering a disc, -1 leaving
  for (const std::array<EdgeEnd, 2>& edge : edges) {
    const PicturePoint a = edge[0].place, b = edge[1].place;
    const double left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const double top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    cuts.clear();
    for (const Disc& d : discs) {
      if (d.x + d.r < left || d.x - d.r > right || d.y + d.r < top || d.y - d.r > bottom) continue;
      Span span;
      if (!spanInDisc(a, b, d, span)) continue;
      cuts.emplace_back(span.from, +1);
      cuts.emplace_back(span.to, -1);
    }
    std::sort(cuts.begin(), cuts.end());
    // The model point at a place along the picture's segment: perspective divides
    // the picture's places by the distance along the view, so the model's share of the
    // edge is weighted by the perspective factors of the ends.
    auto distanceAt = [&](double s) {
      const double P0 = edge[0].P, P1 = edge[1].P;
      const double w = s * P1 / ((1 - s) * P0 + s * P1);
      const std::array<double, 3>& m0 = edge[0].model;
      const std::array<double, 3>& m1 = edge[1].model;
      return eye.distance(m0[0] + w * (m1[0] - m0[0]), m0[1] + w * (m1[1] - m0[1]), m0[2] + w * (m1[2] - m0[2]));
    };
    auto pointAt = [&](double s) {
      if (s <= 0.0) return a;
      if (s >= 1.0) return b;
      return PicturePoint{a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
    };
    // Pieces between neighbouring cuts; a piece inside no disc is drawn over them all.
    Picture::Line line{moved(a), moved(a), stored.colour(), stored, LineKind::CellEdge, distanceAt(0.5), kOverAllDiscs};
    double start = 0.0;
    int inside = 0;
    bool open = false;
    auto piece = [&](double from, double to) {
      if (!(to > from)) return;
      const double middle = distanceAt((from + to) / 2);
      std::size_t after = inside > 0 ? farther(middle) : kOverAllDiscs;
      if (after >= discs.size()) after = kOverAllDiscs;
      if (open && after == line.afterDiscs) {
        line.to = moved(pointAt(to));
        return;
      }
      if (open) picture.lines.push_back(line);
      line.from = moved(pointAt(from));
      line.to = moved(pointAt(to));
      line.depth = middle;
      line.afterDiscs = after;
      open = true;
    };
    for (const auto& [at, step] : cuts) {
      piece(start, at);
      start = std::max(start, at);
      inside += step;
    }
    piece(start, 1.0);
    if (open) picture.lines.push_back(line);
  }
  std::stable_sort(picture.lines.begin(), picture.lines.end(),
                   [](const Picture::Line& x, const Picture::Line& y) { return x.afterDiscs < y.afterDiscs; });
}
