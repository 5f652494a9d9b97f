#pragma once
// The shaded sphere of a species: a radial gradient over the disc's circle from a
// highlight at a focus up and left of the centre, through the fill colour, to a darker
// rim. SVG, PDF, the pixel rasteriser and the painter all draw this one gradient.

#include <array>

#include "render/drawing_surface.h"

/// The focus, as a fraction of the radius from the centre along x and y (y down).
inline constexpr double kSphereFocus = -0.4;

struct GradientStop {
  double offset;  ///< 0 at the focus, 1 on the circle
  Colour colour;
};

/// The three stops for a fill colour: highlight, fill colour, rim.
std::array<GradientStop, 3> sphereStops(Colour fill);

/// The gradient position of a point (px, py) given relative to the circle's centre in
/// units of its radius: 0 at the focus, 1 on the circle, above 1 outside.
double sphereGradientPosition(double px, double py);

/// The colour of the gradient at a position (padded beyond 0 and 1).
Colour sphereColourAt(const std::array<GradientStop, 3>& stops, double t);
