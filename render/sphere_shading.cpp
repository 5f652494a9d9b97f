#include "render/sphere_shading.h"

#include <cmath>

namespace {

int channel(Colour c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); }

// a + (b - a) * f per channel, rounded.
Colour mix(Colour a, Colour b, double f) {
  auto one = [&](int shift) {
    const double v = channel(a, shift) + (channel(b, shift) - channel(a, shift)) * f;
    return static_cast<int>(std::lround(v));
  };
  return rgbColour(one(0), one(8), one(16));
}

}  // namespace

std::array<GradientStop, 3> sphereStops(Colour fill) {
  return {GradientStop{0.0, mix(fill, rgbColour(255, 255, 255), 0.7)}, GradientStop{0.45, fill},
          GradientStop{1.0, mix(fill, rgbColour(0, 0, 0), 0.5)}};
}

double sphereGradientPosition(double px, double py) {
  // The circle of position t has its centre at focus + t * (centre - focus) and radius t:
  // solve |p - focus - t * e| = t with e = -focus, taking the root t >= 0.
  const double dx = px - kSphereFocus, dy = py - kSphereFocus;
  const double ex = -kSphereFocus, ey = -kSphereFocus;
  const double a = ex * ex + ey * ey - 1.0;  // negative: the focus lies inside the circle
  const double de = dx * ex + dy * ey, dd = dx * dx + dy * dy;
  return (de - std::sqrt(de * de - a * dd)) / a;
}

Colour sphereColourAt(const std::array<GradientStop, 3>& stops, double t) {
  if (!(t > stops[0].offset)) return stops[0].colour;
  for (std::size_t i = 1; i < stops.size(); ++i)
    if (t < stops[i].offset)
      return mix(stops[i - 1].colour, stops[i].colour,
                 (t - stops[i - 1].offset) / (stops[i].offset - stops[i - 1].offset));
  return stops.back().colour;
}
