#include "render/hidden_discs.h"

#include <cmath>
#include <cstdint>

#include "io/work_progress.h"
#include "render/coverage_cells.h"

using namespace coverage_cells;

CoverageRaster coverageRasterFor(double width, double height, int cellsPerUnit) {
  CoverageRaster r;
  r.width = width;
  r.height = height;
  r.cellSize = 1.0 / std::max(cellsPerUnit, 1);
  while (std::ceil(width / r.cellSize) * std::ceil(height / r.cellSize) > kMaxCells) r.cellSize *= 2;
  return r;
}

std::vector<char> hiddenDiscs(const std::vector<Disc>& discs, const CoverageRaster& raster, OutlineRule outline) {
  std::vector<char> hidden(discs.size(), 0);
  if (!(raster.cellSize > 0.0) || !(raster.width > 0.0) || !(raster.height > 0.0)) return hidden;
  const CellGrid grid(raster);
  if (double(grid.columns()) * grid.rows() > 2 * kMaxCells) return hidden;
  CellBits bits(grid.columns(), grid.rows());
  const double slack = grid.slack();
  // Cancel only: the picture files, the prints and the copies each fill the bar their own way.
  LoopWatch watch(0);
  for (std::size_t i = discs.size(); i-- > 0;) {
    watch.step(i);
    const Disc& d = discs[i];
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.r)) continue;
    const PaintedCircle c = paintedCircle(d.r, outline);
    // The covered parts shrink and the extent grows by the readers' margins.
    const double tolerance =
        raster.radiusMargin * std::fabs(d.r) + raster.cellMargin * grid.cell() + raster.unitMargin + slack;
    if (!touchesUncovered(grid, bits, d.x, d.y, c.extent() + tolerance)) {
      hidden[i] = 1;
      continue;
    }
    // The fill covers the path's disc; the stroke covers its ring.
    const double half = c.strokeWidth / 2;
    cover(grid, bits, d.x, d.y, c.pathRadius - tolerance, c.pathRadius - half + tolerance,
          c.pathRadius + half - tolerance);
  }
  return hidden;
}

std::size_t removeHiddenDiscs(std::vector<Disc>& discs, const CoverageRaster& raster, OutlineRule outline) {
  const std::vector<char> hidden = hiddenDiscs(discs, raster, outline);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < discs.size(); ++i)
    if (!hidden[i]) discs[kept++] = discs[i];
  const std::size_t removed = discs.size() - kept;
  discs.resize(kept);
  return removed;
}
