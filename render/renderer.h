#pragma once
// Draws the scene (background, atoms far to near, axes) onto a drawing surface.

#include "render/drawing_surface.h"

/// Picture position, radius and perspective factor of one atom.
struct AtomProjection {
  double x = 0.0, y = 0.0, r = 0.0, P = 0.0;
};

struct PicturePoint {
  double x = 0.0, y = 0.0;
};

enum class ModelAxis { X = 0, Y = 1, Z = 2 };

/// Target rectangle in the surface's logical units; every caller passes left = top = 0.
struct SurfaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

/// Projects atom a with the frame (cx, cy, scale, ySign).
AtomProjection projectAtom(int a, int cx, int cy, double scale, int ySign);

/// End point of the line of one model axis, using the perspective factor P passed in.
PicturePoint axisEndPoint(ModelAxis axis, int cx, int cy, double scale, int ySign, double P);

/// Draws background (when species are known), atoms in drawOrder, and axes.
void renderScene(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign);
