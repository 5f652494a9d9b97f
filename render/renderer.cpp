/*
 * Draws a picture onto a DrawingSurface, from target rectangle to finished strokes. renderPicture
 * derives the frame and background box from the rectangle, has describePicture fill a Picture, and
 * passes that to drawPicture, which paints background, discs and lines, then the legend. Each
 * thread keeps one Picture between calls so that its buffers are reused. The functions at the end
 * apply the same projection to the process-wide scene.
 */
#include "render/renderer.h"

#include <algorithm>
#include <cmath>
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

void drawLine(DrawingSurface& surface, Colour colour, PicturePoint from, PicturePoint to, int width = 1) {
  const auto x1 = truncateToInt(from.x), y1 = truncateToInt(from.y);
  const auto x2 = truncateToInt(to.x), y2 = truncateToInt(to.y);
  // A line with an end outside the int range is dropped whole, before any pen exists that would
  // need deleting.
  if (!x1 || !y1 || !x2 || !y2) return;
  const SurfaceObject pen = surface.createSolidPen(width, colour);
  if (pen == 0) return;
  const SurfaceObject oldPen = surface.selectPen(pen);
  surface.moveTo(*x1, *y1);
  surface.lineTo(*x2, *y2);
  // The old pen goes back first, so that the pen being deleted is no longer selected.
  surface.selectPen(oldPen);
  surface.deletePen(pen);
}

// A half bond as a pen of its width in the outline colour under one two units narrower
// in its own colour.
// On a surface of whole pixels, a stick straight into them.
void drawHalfBond(DrawingSurface& surface, const Picture::Line& line, bool intoPixels) {
  const double rounded = std::round(line.width);
  // The width is bounded before the cast, which would be undefined for a double beyond int. A
  // width of 0.3 becomes 1, and 2.5 becomes 3.
  const int width = rounded < 1.0 ? 1 : rounded > 1.0e6 ? 1000000 : static_cast<int>(rounded);
  if (intoPixels && width >= 2) {
    surface.stick(line.from.x, line.from.y, line.to.x, line.to.y, width, line.colour, line.outline);
  } else if (width > 2) {
    // The narrower stroke must come second, as it covers the middle of the first: width 6 leaves
    // one unit of outline on each side of a 4 unit core. At width 2 nothing would remain for the
    // core, so thinner bonds are one stroke in their own colour.
    drawLine(surface, line.outline, line.from, line.to, width);
    drawLine(surface, line.colour, line.from, line.to, width - 2);
  } else {
    drawLine(surface, line.colour, line.from, line.to, width);
  }
}

// The clamp keeps the result within int, and within a 32-bit long as on Windows. Halves round away
// from zero: 2.5 gives 3 and -2.5 gives -3.
int rounded(double v) { return static_cast<int>(std::lround(std::clamp(v, -1.0e9, 1.0e9))); }

void fillRect(DrawingSurface& surface, const LegendRect& r, Colour line) {
  withPenAndBrush(surface, line, r.colour,
                  [&] { surface.rectangle(rounded(r.left), rounded(r.top), rounded(r.right), rounded(r.bottom)); });
}

}  // namespace

void drawLegend(DrawingSurface& surface, const PictureLegend& legend) {
  fillRect(surface, legend.panel, legend.textColour);
  // Each step is outlined in its own colour, so no contrasting lines appear between neighbouring
  // steps.
  for (const LegendRect& step : legend.steps) fillRect(surface, step, step.colour);
  const LegendRect& bar = legend.bar;
  // The first corner is repeated at the end so that four lines close the outline.
  const PicturePoint corners[5] = {
      {bar.left, bar.top}, {bar.right, bar.top}, {bar.right, bar.bottom}, {bar.left, bar.bottom}, {bar.left, bar.top}};
  for (int k = 0; k < 4; ++k) drawLine(surface, legend.textColour, corners[k], corners[k + 1]);
  for (const LegendText& t : legend.texts)
    surface.text(rounded(t.x), rounded(t.y), rounded(legend.textSize), legend.textColour, t.anchor, t.text);
}

std::optional<PictureFrame> pictureFrame(const PictureInput& in, SurfaceRect rect, int margin, int ySign) {
  // With bottom 600 the centre is at 300 for ySign -1 and at -300 for ySign 1.
  const auto cy = toInt(-((static_cast<std::int64_t>(rect.bottom) * ySign) / 2));
  if (!cy) return std::nullopt;
  PictureFrame frame;
  frame.cx = rect.right / 2;
  frame.cy = *cy;
  // Only the width sets the scale: right 600 and margin 20 spread screenEdge over 560 units,
  // whatever the height.
  frame.scale = static_cast<double>(static_cast<std::int64_t>(rect.right) - 2 * static_cast<std::int64_t>(margin)) /
                in.screenEdge;
  frame.ySign = ySign;
  return frame;
}

std::optional<PictureCanvas> surfaceCanvas(const PictureInput& in, SurfaceRect rect, int margin, int ySign) {
  const std::optional<PictureFrame> frame = pictureFrame(in, rect, margin, ySign);
  if (!frame) return std::nullopt;
  PictureCanvas canvas;
  canvas.frame = *frame;
  const std::int64_t m = margin, sign = ySign;
  // The vertical sides take the same sign as the centre: for a height of 600, margin 20 and ySign
  // 1, top is -20 and bottom is -580.
  const auto left = toInt(rect.left + m), top = toInt(-sign * (rect.top + m));
  const auto right = toInt(rect.right - m), bottom = toInt(-sign * (rect.bottom - m));
  // If one side does not fit, the box stays unset but the canvas is still returned, so the picture
  // is drawn without a background square.
  if (left && top && right && bottom) canvas.box = PictureBox{*left, *top, *right, *bottom};
  return canvas;
}

void drawPicture(DrawingSurface& surface, const Picture& picture) {
  const bool intoPixels = surface.pixelArea().has_value();
  if (picture.background) {
    const PictureBox& box = picture.backgroundBox;
    withPenAndBrush(surface, picture.backColour, picture.backColour,
                    [&] { surface.rectangle(box.left, box.top, box.right, box.bottom); });
  }
  // Discs arrive as index ranges and lines one at a time. Both callbacks must draw at once, since
  // later figures paint over earlier ones.
  forEachInDrawingOrder(
      picture,
      [&](std::size_t first, std::size_t last) {
        drawDiscs(surface, picture.discs, first, last, picture.frame.ySign, picture.line.data(),
                  DiscFills{picture.fill.data(), picture.atomFill.data(), picture.atomFill.size()});
      },
      [&](const Picture::Line& line) {
        if (line.kind == LineKind::HalfBond)
          drawHalfBond(surface, line, intoPixels);
        else
          drawLine(surface, line.colour, line.from, line.to);
      });
  if (picture.legend) drawLegend(surface, *picture.legend);
}

ProjectionSummary renderPicture(DrawingSurface& surface, const PictureInput& in, SurfaceRect rect, int margin,
                                int ySign, Projection* keep) {
  const std::optional<PictureCanvas> canvas = surfaceCanvas(in, rect, margin, ySign);
  if (!canvas) {
    // The kept projection is emptied, so the caller does not go on using discs of an earlier
    // picture.
    if (keep != nullptr) {
      keep->discs.clear();
      keep->summary = {};
    }
    return {};
  }
  // Kept between pictures: a drag repaints a million atoms many times a second. The
  // kept discs lend their buffer and take it back with the discs drawn.
  // Pixels painted over whole: the half bonds under nearer discs are never made.
  std::optional<PixelCulling> culling;
  // Culling is set only for a surface that reports a pixel area; on others it stays empty.
  if (const std::optional<PixelArea> pixels = surface.pixelArea())
    culling = PixelCulling{DiscPixels::PixelCentres, pixels->width, pixels->height};
  thread_local Picture picture;
  // The caller's buffer moves in here, and the thread's own waits in keep until the second swap.
  // That swap hands over the new discs and returns the thread's buffer without copying either.
  if (keep != nullptr) picture.discs.swap(keep->discs);
  describePicture(in, *canvas, picture, culling);
  drawPicture(surface, picture);
  if (keep != nullptr) {
    keep->discs.swap(picture.discs);
    keep->summary = picture.summary;
  }
  return picture.summary;
}

ProjectionSummary renderScene(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign) {
  return renderPicture(surface, pictureInput(scene()), rect, margin, ySign, nullptr);
}

AtomProjection projectAtom(int a, int cx, int cy, double scale, int ySign) {
  const SceneState& s = scene();
  const PictureInput in = pictureInput(s);
  // Neither a nor its species is checked, so both must be valid indices. Hidden species are not
  // passed over here. Each call builds a whole PictureInput, so for many atoms it is cheaper to
  // build one and use the overload that takes it.
  const ProjectedAtom p = ::projectAtom(in, PictureFrame{cx, cy, scale, ySign}, a, s.radiusFactor[s.atomSpecies[a]]);
  return {p.disc.x, p.disc.y, p.disc.r, p.P};
}

PicturePoint axisEndPoint(ModelAxis axis, int cx, int cy, double scale, int ySign, double P) {
  return ::axisEndPoint(pictureInput(scene()), PictureFrame{cx, cy, scale, ySign}, axis, P);
}
