#include "render/stick_shading.h"

#include <algorithm>
#include <cmath>

double stickFocus(double nx, double ny) { return kSphereFocus * nx + kSphereFocus * ny; }

double stickGradientPosition(double across, double focus) {
  // The one-dimensional form of the sphere's gradient: the position t spans from the
  // focus to the side on each side of it.
  const double s = std::clamp(across, -1.0, 1.0);
  return s >= focus ? (s - focus) / (1.0 - focus) : (focus - s) / (1.0 + focus);
}

std::array<GradientStop, 5> stickStops(Colour fill, double focus) {
  const std::array<GradientStop, 3> sphere = sphereStops(fill);
  const double middle = sphere[1].offset;
  // The offsets of the positions across, from -1 .. 1 onto 0 .. 1.
  auto offset = [](double across) { return (across + 1.0) / 2.0; };
  return {GradientStop{0.0, sphere[2].colour}, GradientStop{offset(focus - middle * (1.0 + focus)), sphere[1].colour},
          GradientStop{offset(focus), sphere[0].colour},
          GradientStop{offset(focus + middle * (1.0 - focus)), sphere[1].colour}, GradientStop{1.0, sphere[2].colour}};
}
