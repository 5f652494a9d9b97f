#pragma once
// Draws a picture (background, atoms far to near, axes) onto a drawing surface.

#include <optional>

#include "render/drawing_surface.h"
#include "render/projection.h"

/// Target rectangle in the surface's logical units; every caller passes left = top = 0.
struct SurfaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

/// The frame of a picture in rect: centre (right / 2, -(bottom * ySign) / 2) and the
/// scale (right - 2 margin) / screenEdge; nothing when the centre leaves the int range.
std::optional<PictureFrame> pictureFrame(const PictureInput& in, SurfaceRect rect, int margin, int ySign);

/// Draws background (when species are known), the projected discs far to near, and the
/// axes. keep, when given, receives the discs (its buffer is reused between calls).
ProjectionSummary renderPicture(DrawingSurface& surface, const PictureInput& in, SurfaceRect rect, int margin,
                                int ySign, Projection* keep = nullptr);

/// renderPicture of the process-wide scene.
ProjectionSummary renderScene(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign);

/// Picture position, radius and perspective factor of one atom of the scene.
struct AtomProjection {
  double x = 0.0, y = 0.0, r = 0.0, P = 0.0;
};

/// Projects atom a of the scene with the frame (cx, cy, scale, ySign).
AtomProjection projectAtom(int a, int cx, int cy, double scale, int ySign);

/// End point of the line of one model axis of the scene, using the perspective factor P.
PicturePoint axisEndPoint(ModelAxis axis, int cx, int cy, double scale, int ySign, double P);
