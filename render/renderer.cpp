#include "render/renderer.h"

#include <cstdint>
#include <optional>

#include "model/scene_state.h"
#include "render/int_coordinate.h"

namespace {

double dotRow(const double row[3], double dX, double dY, double dZ) {
  return row[0] * dX + row[1] * dY + row[2] * dZ;
}

// A frame value computed in 64 bits so that extreme rectangles cannot overflow.
std::optional<int> toInt(std::int64_t v) {
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

// Draws one filled figure with a new solid pen and brush and selects the previous
// ones again; a pen or brush that cannot be created skips just this figure.
template <class Draw>
void withPenAndBrush(DrawingSurface& surface, Colour line, Colour fill, Draw draw) {
  const SurfaceObject pen = surface.createSolidPen(1, line);
  if (pen == 0) return;
  const SurfaceObject brush = surface.createSolidBrush(fill);
  if (brush != 0) {
    const SurfaceObject oldPen = surface.selectPen(pen);
    const SurfaceObject oldBrush = surface.selectBrush(brush);
    draw();
    surface.selectPen(oldPen);
    surface.selectBrush(oldBrush);
    surface.deleteBrush(brush);
  }
  surface.deletePen(pen);
}

void drawBackground(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign) {
  const SceneState& s = scene();
  const std::int64_t m = margin, sign = ySign;
  const auto left = toInt(rect.left + m), top = toInt(-sign * (rect.top + m));
  const auto right = toInt(rect.right - m), bottom = toInt(-sign * (rect.bottom - m));
  if (!left || !top || !right || !bottom) return;
  const Colour colour = rgbColour(s.backR, s.backG, s.backB);
  withPenAndBrush(surface, colour, colour, [&] { surface.rectangle(*left, *top, *right, *bottom); });
}

// Returns whether an atom was handled (its P is then in lastP).
bool drawAtoms(DrawingSurface& surface, int cx, int cy, double scale, int ySign, double& lastP) {
  const SceneState& s = scene();
  bool any = false;
  for (int i = 0; i <= s.lastAtom; ++i) {
    if (static_cast<std::size_t>(i) >= s.drawOrder.size()) break;
    const int a = s.drawOrder[i];
    if (a < 0 || static_cast<std::size_t>(a) >= s.atomSpecies.size()) continue;
    const int sp = s.atomSpecies[a];
    if (sp < 0 || sp >= kSpeciesCapacity) continue;
    const AtomProjection p = projectAtom(a, cx, cy, scale, ySign);
    lastP = p.P;
    any = true;
    // Atoms at the eye, or projected beyond the int range, cannot be drawn.
    const auto left = truncateToInt(p.x - p.r);
    const auto top = truncateToInt(p.y + ySign * p.r);
    const auto right = truncateToInt(p.x + p.r);
    const auto bottom = truncateToInt(p.y - ySign * p.r);
    if (!left || !top || !right || !bottom) continue;
    withPenAndBrush(surface, rgbColour(s.lineR[sp], s.lineG[sp], s.lineB[sp]),
                    rgbColour(s.fillR[sp], s.fillG[sp], s.fillB[sp]),
                    [&] { surface.ellipse(*left, *top, *right, *bottom); });
  }
  return any;
}

void drawAxes(DrawingSurface& surface, int cx, int cy, double scale, int ySign, double lastP) {
  struct AxisPen {
    ModelAxis axis;
    Colour colour;
  };
  static constexpr AxisPen kAxes[] = {{ModelAxis::X, rgbColour(255, 0, 0)},
                                      {ModelAxis::Y, rgbColour(0, 255, 0)},
                                      {ModelAxis::Z, rgbColour(0, 0, 255)}};
  for (const AxisPen& axis : kAxes) {
    const PicturePoint end = axisEndPoint(axis.axis, cx, cy, scale, ySign, lastP);
    const auto x = truncateToInt(end.x), y = truncateToInt(end.y);
    if (!x || !y) continue;
    const SurfaceObject pen = surface.createSolidPen(1, axis.colour);
    if (pen == 0) continue;
    const SurfaceObject oldPen = surface.selectPen(pen);
    surface.moveTo(cx, cy);
    surface.lineTo(*x, *y);
    surface.selectPen(oldPen);
    surface.deletePen(pen);
  }
}

}  // namespace

AtomProjection projectAtom(int a, int cx, int cy, double scale, int ySign) {
  const SceneState& s = scene();
  const double dX = s.atomX[a] - s.centerX;
  const double dY = s.atomY[a] - s.centerY;
  const double dZ = s.atomZ[a] - s.centerZ;
  const double t = dotRow(s.rot[2], dX, dY, dZ);
  AtomProjection p;
  p.P = s.zoom * s.eyeDistance * 0.01 / (s.eyeDistance - t);
  p.x = cx + scale * p.P * dotRow(s.rot[0], dX, dY, dZ);
  p.y = cy + ySign * scale * p.P * dotRow(s.rot[1], dX, dY, dZ);
  p.r = s.atomRadius * s.radiusFactor[s.atomSpecies[a]] * p.P * scale;
  return p;
}

PicturePoint axisEndPoint(ModelAxis axis, int cx, int cy, double scale, int ySign, double P) {
  const SceneState& s = scene();
  const int c = static_cast<int>(axis);
  PicturePoint end;
  end.x = cx + 0.2 * s.screenEdge * P * scale * s.rot[0][c];
  end.y = cy + ySign * 0.2 * s.screenEdge * P * scale * s.rot[1][c];
  return end;
}

void renderScene(DrawingSurface& surface, SurfaceRect rect, int margin, int ySign) {
  const SceneState& s = scene();
  const int cx = rect.right / 2;
  const auto cy = toInt(-((static_cast<std::int64_t>(rect.bottom) * ySign) / 2));
  if (!cy) return;
  const double scale =
      static_cast<double>(static_cast<std::int64_t>(rect.right) - 2 * static_cast<std::int64_t>(margin)) /
      s.screenEdge;

  if (s.lastSpecies >= 0) drawBackground(surface, rect, margin, ySign);
  double lastP = 0.0;
  const bool anyAtom = s.lastAtom >= 0 && drawAtoms(surface, cx, *cy, scale, ySign, lastP);
  // Without an atom in this call there is no perspective factor to size the axes
  // by, and axes over an empty picture tell nothing: they are left out.
  if (s.showAxes != 0 && anyAtom) drawAxes(surface, cx, *cy, scale, ySign, lastP);
}
