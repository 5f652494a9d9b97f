/*
 * Finds the shortest images of a separation, and the shortest translation, in a cell that may be
 * skewed and may repeat along some edges only. Both searches step -1..1 along the repeating edges
 * and 0 along the others, build each candidate with shifted and compare lengths. minimumImage
 * first wraps the separation, so that this small search starts near the answer.
 */
#include "model/periodic.h"

#include <cmath>
#include <limits>

namespace {

double norm2(const Vector3& v) { return v[0] * v[0] + v[1] * v[1] + v[2] * v[2]; }

// d + u a + v b + w c.
Vector3 shifted(const Cell& c, const Vector3& d, double u, double v, double w) {
  return {d[0] + u * c.a[0] + v * c.b[0] + w * c.c[0], d[1] + u * c.a[1] + v * c.b[1] + w * c.c[1],
          d[2] + u * c.a[2] + v * c.b[2] + w * c.c[2]};
}

// -1..1 along a repeating edge, 0 along another.
int reach(const Cell& c, int k) { return c.periodic[static_cast<std::size_t>(k)] ? 1 : 0; }

}  // namespace

bool anyPeriodic(const Cell& cell) { return cell.periodic[0] || cell.periodic[1] || cell.periodic[2]; }

Vector3 minimumImage(const Cell& cell, const Vector3& d) {
  if (!anyPeriodic(cell)) return d;
  // Fractional coordinates of d: the solution of [a b c] f = d by Cramer's rule.
  const Vector3 &a = cell.a, &b = cell.b, &c = cell.c;
  auto det = [](const Vector3& p, const Vector3& q, const Vector3& r) {
    return p[0] * (q[1] * r[2] - q[2] * r[1]) - q[0] * (p[1] * r[2] - p[2] * r[1]) + r[0] * (p[1] * q[2] - p[2] * q[1]);
  };
  const double volume = det(a, b, c);
  // Written as a negated test so that a NaN volume is caught along with zero; the divisions below
  // need a finite, non-zero one.
  if (!(std::fabs(volume) > 0.0) || !std::isfinite(volume)) return d;
  const double f[3] = {det(d, b, c) / volume, det(a, d, c) / volume, det(a, b, d) / volume};
  double whole[3] = {0.0, 0.0, 0.0};
  // A fraction of 1.7 rounds to 2, so whole is -2 and -0.3 remains. Edges that do not repeat keep
  // 0.
  for (int k = 0; k < 3; ++k)
    if (cell.periodic[static_cast<std::size_t>(k)] && std::isfinite(f[k])) whole[k] = -std::nearbyint(f[k]);
  // The wrapped separation, then its 26 neighbours: in a skewed cell one of them can be shorter.
  Vector3 best = shifted(cell, d, whole[0], whole[1], whole[2]);
  double bestLength = norm2(best);
  for (int u = -reach(cell, 0); u <= reach(cell, 0); ++u)
    for (int v = -reach(cell, 1); v <= reach(cell, 1); ++v)
      for (int w = -reach(cell, 2); w <= reach(cell, 2); ++w) {
        const Vector3 image = shifted(cell, d, whole[0] + u, whole[1] + v, whole[2] + w);
        const double length = norm2(image);
        // Squared lengths order the same way as lengths, so no root is needed. On a tie the
        // earlier candidate stays.
        if (length < bestLength) {
          best = image;
          bestLength = length;
        }
      }
  return best;
}

// Sums of edges count too: with a = (4, 0, 0) and b = (3, 1, 0) repeating, b - a = (-1, 1, 0) has
// length 1.41, shorter than either edge.
double shortestRepeat(const Cell& cell) {
  double best = std::numeric_limits<double>::infinity();
  for (int u = -reach(cell, 0); u <= reach(cell, 0); ++u)
    for (int v = -reach(cell, 1); v <= reach(cell, 1); ++v)
      for (int w = -reach(cell, 2); w <= reach(cell, 2); ++w) {
        if (u == 0 && v == 0 && w == 0) continue;
        const double length = std::sqrt(norm2(shifted(cell, {0.0, 0.0, 0.0}, u, v, w)));
        // A zero edge would otherwise make the shortest repeat 0; NaN lengths fail both tests.
        if (length > 0.0 && length < best) best = length;
      }
  return best;
}
