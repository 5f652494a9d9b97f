#include "render/hidden_atoms.h"

#include "render/hidden_discs.h"
#include "render/renderer.h"

namespace {

// Each output's frame, picture square and outline, as its writer draws them. The raster
// has 4000 cells across the square (four per pixel of a 1000-pixel rendering).
struct OutputGeometry {
  PictureFrame frame;
  CoverageRaster raster;
  OutlineRule outline;
};

CoverageRaster squareRaster(double left, double top, double side, double unitMargin) {
  CoverageRaster r;
  r.left = left, r.top = top, r.width = r.height = side;
  r.cellSize = side / 4000;
  r.unitMargin = unitMargin;
  return r;
}

OutputGeometry geometry(const PictureInput& in, ClassicOutput output) {
  switch (output) {
    case ClassicOutput::PostScript:
      // Circles of the written radius (one decimal) stroked 5 units wide.
      return {{3500, 3500, 7000 / in.screenEdge, +1}, squareRaster(0, 0, 7000, 0.1), {5.0, false}};
    case ClassicOutput::Ngraph:
      // Arcs of the written radius (two decimals), outline 1 unit wide.
      return {{10500, 14900, 7000 / in.screenEdge, -1}, squareRaster(7000, 11400, 7000, 0.01), {1.0, false}};
    case ClassicOutput::Emf: {
      // Ellipses in whole-unit boxes (truncation moves an edge by up to 1); the pen of
      // width 1 is drawn at least one device pixel wide: 26 units on a 96 dpi screen.
      // The pen covers nothing for sure, and reaches half its widest beyond the radius.
      const PictureFrame frame = pictureFrame(in, SurfaceRect{0, 0, 7000, 7000}, 0, +1).value_or(PictureFrame{});
      return {frame, squareRaster(0, -7000, 7000, 1.5 + 13), {0.0, false}};
    }
    case ClassicOutput::PrintPage: {
      // As the metafile, with the printer's thinnest pen: a device pixel, 17 units at 150 dpi.
      const PictureFrame frame = pictureFrame(in, SurfaceRect{0, 0, 21000, 21000}, 2540, +1).value_or(PictureFrame{});
      return {frame, squareRaster(2540, -18460, 15920, 1.5 + 8.5), {0.0, false}};
    }
  }
  return {};
}

}  // namespace

InputWithoutHidden::InputWithoutHidden(const PictureInput& in, ClassicOutput output) : input_(in) {
  const OutputGeometry g = geometry(in, output);
  Projection projection;
  projectPicture(in, g.frame, projection);
  const std::vector<char> hidden = hiddenDiscs(projection.discs, g.raster, g.outline);
  std::vector<char> hiddenAtom(static_cast<std::size_t>(std::max(in.atomCount, 0)), 0);
  for (std::size_t i = 0; i < hidden.size(); ++i)
    if (hidden[i]) hiddenAtom[static_cast<std::size_t>(projection.discs[i].atom)] = 1;
  drawOrder_.reserve(static_cast<std::size_t>(std::max(in.drawCount, 0)));
  for (int i = 0; i < in.drawCount; ++i) {
    const int a = in.drawOrder[i];
    // Entries the writers pass over stay: the last one projected sizes the axes.
    if (a >= 0 && a < in.atomCount && hiddenAtom[static_cast<std::size_t>(a)]) {
      ++leftOut_;
      continue;
    }
    drawOrder_.push_back(a);
  }
  input_.drawOrder = drawOrder_.data();
  input_.drawCount = static_cast<int>(drawOrder_.size());
}
