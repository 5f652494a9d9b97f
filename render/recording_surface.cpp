/*
 * Logs each drawing call with its arguments instead of painting, and keeps just enough state to
 * answer like a real surface: the selected pen and brush, the mapping mode and the next handle.
 * The log can be compared call by call or printed as text.
 */
#include "render/recording_surface.h"

// Pens and brushes draw handles from one counter, so a first pen gets 100 and a following brush
// 101. A failed creation is logged with handle 0 and uses up no number.
SurfaceObject RecordingSurface::createSolidPen(int width, Colour colour) {
  const SurfaceObject pen = failPens ? 0 : nextHandle_++;
  calls_.push_back({"createPen", {width, colour, pen}});
  return pen;
}

SurfaceObject RecordingSurface::createSolidBrush(Colour colour) {
  const SurfaceObject brush = failBrushes ? 0 : nextHandle_++;
  calls_.push_back({"createBrush", {colour, brush}});
  return brush;
}

// Returning the previous pen lets callers restore it; the first selection returns the initial pen,
// 1.
SurfaceObject RecordingSurface::selectPen(SurfaceObject pen) {
  calls_.push_back({"selectPen", {pen}});
  const SurfaceObject old = pen_;
  pen_ = pen;
  return old;
}

SurfaceObject RecordingSurface::selectBrush(SurfaceObject brush) {
  calls_.push_back({"selectBrush", {brush}});
  const SurfaceObject old = brush_;
  brush_ = brush;
  return old;
}

void RecordingSurface::deletePen(SurfaceObject pen) { calls_.push_back({"deletePen", {pen}}); }

void RecordingSurface::deleteBrush(SurfaceObject brush) { calls_.push_back({"deleteBrush", {brush}}); }

void RecordingSurface::rectangle(int left, int top, int right, int bottom) {
  calls_.push_back({"rectangle", {left, top, right, bottom}});
}

void RecordingSurface::ellipse(int left, int top, int right, int bottom) {
  calls_.push_back({"ellipse", {left, top, right, bottom}});
}

void RecordingSurface::moveTo(int x, int y) { calls_.push_back({"moveTo", {x, y}}); }

void RecordingSurface::lineTo(int x, int y) { calls_.push_back({"lineTo", {x, y}}); }

void RecordingSurface::text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) {
  // The string becomes part of the call's name because args holds numbers only.
  calls_.push_back({"text:" + std::string(text), {x, y, height, colour, anchor == TextAnchor::End ? 1 : 0}});
}

MappingMode RecordingSurface::setMappingMode(MappingMode mode) {
  calls_.push_back({"setMappingMode", {static_cast<int>(mode)}});
  const MappingMode old = mode_;
  mode_ = mode;
  return old;
}

std::string RecordingSurface::text() const {
  std::string out;
  for (const Call& call : calls_) {
    // A pen of width 1 and colour value 255 prints as "createPen 1 255 100" when it gets the first
    // handle.
    out += call.op;
    for (long long v : call.args) out += " " + std::to_string(v);
    out += "\n";
  }
  return out;
}
