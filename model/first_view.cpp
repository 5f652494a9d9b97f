/*
 * Picks a scene's opening view by where its atoms came from. Native atoms keep the initViewParams
 * view unless it hides them; other formats get a starting view, which is then refitted to the
 * shown atoms and cell. The starting view must come first, because the refit keeps its angles and
 * zoom.
 */
#include "model/first_view.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/defaults.h"
#include "model/element_colours.h"
#include "model/fit_all.h"
#include "model/geometry.h"
#include "model/periodic.h"
#include "model/scene_state.h"

void initFewAtomsView(SceneState& s) {
  initViewParams(s);
  double radius = kSingleAtomRadius;
  if (s.cell) {
    const double repeat = shortestRepeat(*s.cell);
    if (repeat > 0.0 && std::isfinite(repeat)) radius = roundToOneDigit(repeat * 0.25);
    if (!(radius > 0.0)) radius = kSingleAtomRadius;
  }
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  auto include = [&](double x, double y, double z, double r) {
    const double p[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
      // A non-finite point is dropped whole, so if no point remains lo stays above hi, which the
      // test further down detects.
      if (!std::isfinite(p[k])) return;
    }
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::min(lo[k], p[k] - r);
      hi[k] = std::max(hi[k], p[k] + r);
    }
  };
  if (s.lastAtom == 0) include(s.atomX[0], s.atomY[0], s.atomZ[0], radius);
  if (s.cell) {
    const Cell& c = *s.cell;
    for (int corner = 0; corner < 8; ++corner) {
      const std::array<double, 3> p = cellCorner(c, corner);
      include(p[0], p[1], p[2], 0.0);
    }
  }
  if (lo[0] > hi[0]) include(0.0, 0.0, 0.0, kSingleAtomRadius);  // nothing to see: a unit box at the origin
  // A lone atom of radius 1 without a cell spans 2 on each axis: extent 2, eye distance 8 before
  // rounding.
  const double extent = ((hi[0] - lo[0]) + (hi[1] - lo[1]) + (hi[2] - lo[2])) / 3.0;
  s.atomRadius = radius;
  s.eyeDistance = roundToOneDigit(extent * 4.0);
  s.screenEdge = roundToOneDigit(extent);
  s.centerX = roundToOneDigit(lo[0] / 2 + hi[0] / 2);
  s.centerY = roundToOneDigit(lo[1] / 2 + hi[1] / 2);
  s.centerZ = roundToOneDigit(lo[2] / 2 + hi[2] / 2);
  updateGeometry(s);
}

void fitOtherFormatView(SceneState& s) {
  // Set before the fit, which measures each atom's circle with this radius.
  if (anySpeciesIsElement(s)) s.atomRadius = 1.0;
  if (fitAllAtoms(s).applied) updateGeometry(s);
}

bool resetToFirstView(SceneState& s) {
  if (!s.atomsFromOtherFormat) {
    initViewParams(s);
    return fitAllWhereAtomsHidden(s);
  }
  if (s.lastAtom < 1)
    initFewAtomsView(s);
  else
    initViewParams(s);
  fitOtherFormatView(s);
  return false;
}
