#pragma once
// The shaded stick of a half bond: a cylinder lit as the spheres are. Across the stick
// the colour runs from the highlight, where the sphere's light falls on the cylinder,
// through the fill colour to the rim colour at both sides, with the sphere's stops; along
// it the colour stays. The pixel rasteriser, SVG, PDF and the printed page draw this one
// gradient.

#include <array>

#include "render/sphere_shading.h"

/// Where the highlight lies across a stick whose axis has the unit normal (nx, ny)
/// (picture units, y down): the sphere's focus projected onto the normal, in half widths
/// from the axis toward +normal.
double stickFocus(double nx, double ny);

/// The gradient position of a point `across` half widths from the axis toward +normal
/// (-1 and 1 are the sides): 0 at the focus, 1 at either side.
double stickGradientPosition(double across, double focus);

/// The same gradient as five stops from the side at -normal (offset 0) to the side at
/// +normal (offset 1): rim, fill, highlight, fill, rim. Linear between them, as the
/// outputs with linear gradients draw them, it is the gradient exactly.
std::array<GradientStop, 5> stickStops(Colour fill, double focus);
