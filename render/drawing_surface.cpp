/*
 * Fallbacks for a surface's optional drawing: a batch becomes one ellipse() per figure, each with
 * its own pen and brush; text and sticks draw nothing.
 */
#include "render/drawing_surface.h"

void DrawingSurface::ellipses(const EllipseFigure* figures, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const EllipseFigure& f = figures[i];
    withPenAndBrush(*this, f.line, f.fill, [&] { ellipse(f.left, f.top, f.right, f.bottom); });
  }
}

void DrawingSurface::text(int, int, int, Colour, TextAnchor, std::string_view) {}

void DrawingSurface::stick(double, double, double, double, int, Colour, Colour) {}
