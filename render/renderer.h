#pragma once
// Draws a picture (background, atoms far to near, lines) onto a drawing surface.

#include <optional>

#include "render/drawing_surface.h"
#include "render/picture.h"
#include "render/projection.h"

/// Target rectangle in the surface's logical units; every caller passes left = top = 0.
struct SurfaceRect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

/// The frame of a picture in rect: centre (right / 2, -(bottom * ySign) / 2) and the
/// scale (right - 2 margin) / screenEdge; nothing when the centre leaves the int range.
std::optional<PictureFrame> pictureFrame(const PictureInput& in, SurfaceRect rect, int margin, int ySign);

/// The canvas of a picture in rect: its frame, and the background square inside the
/// margin (none when a side leaves the int range); nothing without a frame.
std::optional<PictureCanvas> surfaceCanvas(const PictureInput& in, SurfaceRect rect, int margin, int ySign);

/// Draws a picture described for a surface: the background square, the discs far to near,
/// then the lines, with whole-unit coordinates.
void drawPicture(DrawingSurface& surface, const Picture& picture);

/// The legend alone, as drawPicture draws it last: the panel, the bar's steps, the bar's
/// outline as four lines, and the text.
void drawLegend(DrawingSurface& surface, const PictureLegend& legend);

/// Describes and draws the picture of in. keep, when given, receives the discs (its
/// buffer is reused between calls).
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
