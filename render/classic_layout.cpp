#include "render/classic_layout.h"

#include <algorithm>

#include "model/large_buffers.h"
#include "render/hidden_half_bonds.h"
#include "render/renderer.h"

namespace {

CoverageRaster squareRaster(double left, double top, double side, double unitMargin) {
  CoverageRaster r;
  r.left = left, r.top = top, r.width = r.height = side;
  r.cellSize = side / 4000;
  r.unitMargin = unitMargin;
  return r;
}

// A surface's canvas; the rectangles here always have one.
PictureCanvas canvasOf(const PictureInput& in, SurfaceRect rect, int margin) {
  return surfaceCanvas(in, rect, margin, +1).value_or(PictureCanvas{});
}

}  // namespace

ClassicLayout classicLayout(const PictureInput& in, ClassicOutput output) {
  switch (output) {
    case ClassicOutput::PostScript:
      // The 7000-unit square, y up. Circles of the written radius (one decimal) stroked 5 units wide.
      return {{{3500, 3500, 7000 / in.screenEdge, +1}, PictureBox{0, 0, 7000, 7000}, 0.0},
              squareRaster(0, 0, 7000, 0.1),
              {5.0, false}};
    case ClassicOutput::Ngraph:
      // The square from (7000, 11400) to (14000, 18400), y down. Arcs of the written radius
      // (two decimals), outline 1 unit wide.
      return {{{10500, 14900, 7000 / in.screenEdge, -1}, PictureBox{7000, 11400, 14000, 18400}, 0.0},
              squareRaster(7000, 11400, 7000, 0.01),
              {1.0, false}};
    case ClassicOutput::Emf:
      // Ellipses in whole-unit boxes (truncation moves an edge by up to 1); the pen of
      // width 1 is drawn at least one device pixel wide: 26 units on a 96 dpi screen.
      // The pen covers nothing for sure, and reaches half its widest beyond the radius.
      return {canvasOf(in, SurfaceRect{0, 0, 7000, 7000}, 0), squareRaster(0, -7000, 7000, 1.5 + 13), {0.0, false}};
    case ClassicOutput::PrintPage:
      // As the metafile, with the printer's thinnest pen: a device pixel, 17 units at 150 dpi.
      return {canvasOf(in, SurfaceRect{0, 0, 21000, 21000}, 2540),
              squareRaster(2540, -18460, 15920, 1.5 + 8.5),
              {0.0, false}};
  }
  return {};
}

Picture classicPicture(const PictureInput& in, ClassicOutput output, bool leaveOutHidden, int* leftOut) {
  const ClassicLayout layout = classicLayout(in, output);
  Picture picture;
  // A picture made once takes fresh memory: in large pages its tens of megabytes of
  // discs fault in at a fraction of the cost. (The window's kept discs stay in small
  // pages, which it walks faster.)
  reserveLarge(picture.discs, static_cast<std::size_t>(std::max(in.drawCount, 0)));
  describePicture(in, layout.canvas, picture);
  // The last disc is never hidden: the axes keep the perspective factor they were sized by.
  int removed = 0;
  if (leaveOutHidden) {
    dropLines(picture, hiddenHalfBonds(picture, layout.raster, layout.outline, DrawnReach{0.0, 0.0, 1.0}));
    const std::vector<char> hidden = hiddenDiscs(picture.discs, layout.raster, layout.outline);
    removed = static_cast<int>(std::count(hidden.begin(), hidden.end(), 1));
    dropDiscs(picture, hidden);
  }
  if (leftOut != nullptr) *leftOut = removed;
  return picture;
}
