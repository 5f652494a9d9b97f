#include "render/hidden_half_bonds.h"

#include <array>
#include <cmath>

#include "render/coverage_cells.h"

using namespace coverage_cells;

namespace {

// The corners of a convex figure in picture units.
using Quad = std::array<PicturePoint, 4>;

// The stick of line as drawn: its rectangle grown by the reach.
bool stickOf(const Picture::Line& line, const DrawnReach& reach, Quad& q) {
  const double dx = line.to.x - line.from.x, dy = line.to.y - line.from.y, length = std::hypot(dx, dy);
  const double half = line.width / 2;
  if (!std::isfinite(length) || !std::isfinite(half)) return false;
  // A stick of no length points nowhere: any direction, grown all round.
  const double ux = length > 0.0 ? dx / length : 1.0, uy = length > 0.0 ? dy / length : 0.0;
  const double across = half + reach.lineGrow, along = reach.capOfHalfWidth * half + reach.lineGrow;
  const double nx = -uy * across, ny = ux * across, ax = ux * along, ay = uy * along;
  const PicturePoint s{line.from.x - ax, line.from.y - ay}, e{line.to.x + ax, line.to.y + ay};
  q = {PicturePoint{s.x + nx, s.y + ny}, PicturePoint{e.x + nx, e.y + ny}, PicturePoint{e.x - nx, e.y - ny},
       PicturePoint{s.x - nx, s.y - ny}};
  return true;
}

// True when every cell the quad touches is covered (and it lies within the raster).
bool quadCovered(const CellGrid& g, const CellBits& bits, const Quad& q) {
  double top = q[0].y, bottom = q[0].y, left = q[0].x, right = q[0].x;
  for (const PicturePoint& p : q) {
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    left = std::min(left, p.x), right = std::max(right, p.x);
  }
  const double firstRow = std::floor(g.row(top)), lastRow = std::floor(g.row(bottom));
  const double firstColumn = std::floor(g.column(left)), lastColumn = std::floor(g.column(right));
  if (!fits(firstRow, g.rows()) || !fits(lastRow, g.rows()) || !fits(firstColumn, g.columns()) ||
      !fits(lastColumn, g.columns()))
    return false;
  if (bits.wholeBox(static_cast<int>(firstRow), static_cast<int>(lastRow), static_cast<int>(firstColumn),
                    static_cast<int>(lastColumn)))
    return true;
  for (int j = static_cast<int>(firstRow); j <= static_cast<int>(lastRow); ++j) {
    double lo = 0.0, hi = 0.0;
    if (!quadXRangeInBand(q, g.rowTop(j), g.rowTop(j + 1), lo, hi)) continue;
    const int first = static_cast<int>(std::clamp(std::floor(g.column(lo)), firstColumn, lastColumn));
    const int last = static_cast<int>(std::clamp(std::floor(g.column(hi)), firstColumn, lastColumn));
    if (!bits.allSet(j, first, last)) return false;
  }
  return true;
}

}  // namespace

std::vector<char> hiddenHalfBonds(const Picture& picture, const CoverageRaster& raster, OutlineRule outline,
                                  DrawnReach reach) {
  const std::vector<Picture::Line>& lines = picture.lines;
  std::vector<char> hidden(lines.size(), 0);
  const bool anyBond =
      std::any_of(lines.begin(), lines.end(), [](const Picture::Line& l) { return l.kind == LineKind::HalfBond; });
  if (!anyBond || !(raster.cellSize > 0.0) || !(raster.width > 0.0) || !(raster.height > 0.0)) return hidden;
  const CellGrid grid(raster);
  if (double(grid.columns()) * grid.rows() > 2 * kMaxCells) return hidden;
  CellBits bits(grid.columns(), grid.rows());
  const double slack = grid.slack();
  // Writers round places: the sticks grow by what the discs shrink by.
  reach.lineGrow += raster.cellMargin * grid.cell() + raster.unitMargin + slack;
  const std::vector<Disc>& discs = picture.discs;
  // Nearest first: a line drawn after i discs meets the coverage of discs i and on.
  std::size_t k = lines.size();
  auto testLinesFrom = [&](std::size_t i) {
    for (; k > 0 && lines[k - 1].afterDiscs >= i; --k) {
      const Picture::Line& line = lines[k - 1];
      Quad q;
      if (line.kind == LineKind::HalfBond && i < discs.size() && stickOf(line, reach, q))
        hidden[k - 1] = quadCovered(grid, bits, q) ? 1 : 0;
    }
  };
  testLinesFrom(discs.size());
  for (std::size_t i = discs.size(); i-- > 0;) {
    const Disc& d = discs[i];
    if (std::isfinite(d.x) && std::isfinite(d.y) && std::isfinite(d.r)) {
      // The fill alone: each covered cell lies inside one painted figure.
      const double fill = paintedCircle(d.r, outline).pathRadius - reach.discShrink -
                          raster.radiusMargin * std::fabs(d.r) - raster.cellMargin * grid.cell() - raster.unitMargin -
                          slack;
      cover(grid, bits, d.x, d.y, fill, 0.0, 0.0);
    }
    testLinesFrom(i);
  }
  return hidden;
}

void dropLines(Picture& picture, const std::vector<char>& drop) {
  std::size_t kept = 0;
  for (std::size_t n = 0; n < picture.lines.size(); ++n)
    if (!drop[n]) picture.lines[kept++] = picture.lines[n];
  picture.lines.resize(kept);
}
