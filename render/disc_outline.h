#pragma once
// How a disc and its outline become one circle path, filled and stroked, in the vector
// and pixel files (and how the hidden-disc test models them).

#include <algorithm>

/// Where the outline lies: a ring of width inside the disc's radius (the drawn extent is
/// the radius, as on the window), or a stroke of width centred on the radius.
struct OutlineRule {
  double width = 1.0;
  bool inside = true;
};

/// One disc as drawn: a circle of pathRadius, filled, then stroked with strokeWidth
/// centred on it.
struct PaintedCircle {
  double pathRadius = 0.0;
  double strokeWidth = 0.0;
  double extent() const { return pathRadius + strokeWidth / 2; }
};

/// The painted circle of a disc of radius r. An inside ring never exceeds the radius:
/// a disc narrower than the ring is all outline.
inline PaintedCircle paintedCircle(double r, OutlineRule rule) {
  if (!rule.inside) return {r, rule.width};
  const double ring = std::clamp(rule.width, 0.0, std::max(r, 0.0));
  return {std::max(r, 0.0) - ring / 2, ring};
}
