#include "render/renderer.h"

#include <cstdint>
#include <optional>

#include "model/scene_state.h"
#include "render/int_coordinate.h"
#include "render/disc_batch.h"

namespace {

// A frame value computed in 64 bits so that extreme rectangles cannot overflow.
std::optional<int> toInt(std::int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

void drawBackground(DrawingSurface& surface, const PictureInput& in, SurfaceRect rect, int margin, int ySign) {
  const std::int64_t m = margin, sign = ySign;
  const auto left = toInt(rect.left + m), top = toInt(-sign * (rect.top + m));
  const auto right = toInt(rect.right - m), bottom = toInt(-sign * (rect.bottom - m));
  if (!left || !top || !right || !bottom) return;
  const Colour colour = rgbColour(in.backR, in.backG, in.backB);
  withPenAndBrush(surface, colour, colour, [&] { surface.rectangle(*left, *top, *right, *bottom); });
}

void drawDisc(DrawingSurface& surface, const PictureInput& in, const Disc& d, int ySign) {
  const std::optional<EllipseFigure> f = discFigure(in, d, ySign);
  if (f) withPenAndBrush(surface, f->line, f->fill, [&] { surface.ellipse(f->left, f->top, f->right, f->bottom); });
}

void drawLine(DrawingSurface& surface, Colour colour, PicturePoint from, PicturePoint to) {
  const auto x1 = truncateToInt(from.x), y1 = truncateToInt(from.y);
  const auto x2 = truncateToInt(to.x), y2 = truncateToInt(to.y);
  if (!x1 || !y1 || !x2 || !y2) return;
  const SurfaceObject pen = surface.createSolidPen(1, colour);
  if (pen == 0) return;
  const SurfaceObject oldPen = surface.selectPen(pen);
  surface.moveTo(*x1, *y1);
  surface.lineTo(*x2, *y2);
  surface.selectPen(oldPen);
  surface.deletePen(pen);
}

void drawAxes(DrawingSurface& surface, const PictureFrame& frame, const ProjectionSummary& summary) {
  static constexpr Colour kColours[] = {rgbColour(255, 0, 0), rgbColour(0, 255, 0), rgbColour(0, 0, 255)};
  for (int c = 0; c < 3; ++c) {
    const PicturePoint end = summary.axisEnd[c];
    const auto x = truncateToInt(end.x), y = truncateToInt(end.y);
    if (!x || !y) continue;
    const SurfaceObject pen = surface.createSolidPen(1, kColours[c]);
    if (pen == 0) continue;
    const SurfaceObject oldPen = surface.selectPen(pen);
    surface.moveTo(frame.cx, frame.cy);
    surface.lineTo(*x, *y);
    surface.selectPen(oldPen);
    surface.deletePen(pen);
  }
}

}  // namespace

std::optional<PictureFrame> pictureFrame(const PictureInput& in, SurfaceRect rect, int margin, int ySign) {
  const auto cy = toInt(-((static_cast<std::int64_t>(rect.bottom) * ySign) / 2));
  if (!cy) return std::nullopt;
  PictureFrame frame;
  frame.cx = rect.right / 2;
  frame.cy = *cy;
  frame.scale =
      static_cast<double>(static_cast<std::int64_t>(rect.right) - 2 * static_cast<std::int64_t>(margin)) /
      in.screenEdge;
  frame.ySign = ySign;
  return frame;
}

ProjectionSummary renderPicture(DrawingSurface& surface, const PictureInput& in, SurfaceRect rect, int margin,
                                int ySign, Projection* keep) {
  const bool batch = drawsAsBatch(surface, in);
  if (keep != nullptr) {
    if (!batch) keep->discs.clear();  // the batch reuses the buffer as it stands
    keep->summary = ProjectionSummary{};
  }
  const std::optional<PictureFrame> frame = pictureFrame(in, rect, margin, ySign);
  if (!frame) {
    if (keep != nullptr) keep->discs.clear();
    return {};
  }
  if (in.lastSpecies >= 0) drawBackground(surface, in, rect, margin, ySign);
  ProjectionSummary summary;
  if (batch) {
    summary = drawDiscBatch(surface, in, *frame, ySign, keep != nullptr ? &keep->discs : nullptr);
  } else if (in.drawCount > 0) {
    summary = forEachDisc(in, *frame, [&](const Disc& d) {
      drawDisc(surface, in, d, ySign);
      if (keep != nullptr) keep->discs.push_back(d);
    });
  }
  if (keep != nullptr) keep->summary = summary;
  for (const PictureLine& line : cellLines(in, *frame))
    drawLine(surface, rgbColour(in.cellR, in.cellG, in.cellB), line.from, line.to);
  // Without an atom there is no perspective factor to size the axes by, and axes over
  // an empty picture tell nothing: they are left out.
  if (in.showAxes != 0 && summary.anyAtom) drawAxes(surface, *frame, summary);
  return summary;
}

ProjectionSummary renderScene(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign) {
  return renderPicture(surface, pictureInput(scene()), rect, margin, ySign, nullptr);
}

AtomProjection projectAtom(int a, int cx, int cy, double scale, int ySign) {
  const SceneState& s = scene();
  const PictureInput in = pictureInput(s);
  const ProjectedAtom p = ::projectAtom(in, PictureFrame{cx, cy, scale, ySign}, a, s.radiusFactor[s.atomSpecies[a]]);
  return {p.disc.x, p.disc.y, p.disc.r, p.P};
}

PicturePoint axisEndPoint(ModelAxis axis, int cx, int cy, double scale, int ySign, double P) {
  return ::axisEndPoint(pictureInput(scene()), PictureFrame{cx, cy, scale, ySign}, axis, P);
}
