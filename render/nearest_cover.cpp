/*
 * Keeps, for each cell of a picture, the index of the first disc that painted it whole, and
 * answers from that whether a later figure could show. Painting must run from the nearest disc,
 * which has the highest index, to the farthest; finish() then condenses the cells into one minimum
 * per tile, which the tests need. A figure is hidden when no cell it meets holds an index below
 * the given one. Doubtful cases lean towards not hidden: circles are shrunk a little, and cells
 * merely touched by a figure count as met.
 */
#include "render/nearest_cover.h"

#include <algorithm>
#include <cmath>

#include "render/coverage_cells.h"

namespace {

// At most this many cells (4 bytes each, 128 MB): the pixels of a 5792 x 5792 picture.
constexpr double kMaxCells = double(1 << 25);

// Places beyond this are not painted: their rounding could exceed the slack.
constexpr double kFarthest = 1e9;

}  // namespace

// Cells double in side until the grid fits the limit: 8000 x 6000 pixels exceed it, so cells of 2
// give 4000 x 3000.
NearestCover::NearestCover(int width, int height, DiscPixels rule) : rule_(rule) {
  if (width <= 0 || height <= 0) return;
  while (std::ceil(width / cell_) * std::ceil(height / cell_) > kMaxCells) cell_ *= 2;
  // The side is a power of two, so its inverse is exact and multiplying by it equals dividing.
  inverse_ = 1.0 / cell_;
  // Pixel centres are a rule of single pixels: larger cells count whole cells only.
  if (cell_ > 1.0) rule_ = DiscPixels::WholeArea;
  columns_ = static_cast<int>(std::ceil(width / cell_));
  rows_ = static_cast<int>(std::ceil(height / cell_));
  tileColumns_ = (columns_ + kTile - 1) / kTile;
  tileRows_ = (rows_ + kTile - 1) / kTile;
  // -1 lies below every disc index, so an unpainted cell fails the tests without a check of its
  // own.
  nearest_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), -1);
  tileOpen_.assign(static_cast<std::size_t>(tileColumns_) * static_cast<std::size_t>(tileRows_), 0);
  // Each row adds its share to its tiles, so tiles cut by the edge start lower than 64: with 20
  // columns the third tile gets 4 a row.
  for (int row = 0; row < rows_; ++row)
    for (int tile = 0; tile < tileColumns_; ++tile)
      tileOpen_[static_cast<std::size_t>(row / kTile) * static_cast<std::size_t>(tileColumns_) +
                static_cast<std::size_t>(tile)] += static_cast<std::uint16_t>(std::min(kTile, columns_ - tile * kTile));
}

void NearestCover::paint(std::int32_t index, double x, double y, double r) {
  if (nearest_.empty() || !(std::fabs(x) < kFarthest) || !(std::fabs(y) < kFarthest) || !(r > 0.0) || !(r < kFarthest))
    return;
  // Far above the rounding of the few operations below on such numbers: every cell
  // marked lies inside the circle with room to spare.
  const double reach = r - 1e-9 * (std::fabs(x) + std::fabs(y) + r) - 1e-9;
  if (!(reach > 0.0)) return;
  const bool centres = rule_ == DiscPixels::PixelCentres;
  // The rows and columns of cells the circle may paint, clipped to the grid.
  const double c = cell_;
  // The first row may clamp to rows_ and the last to -1, so that a circle wholly off the grid
  // yields an empty range and is dropped below.
  const int firstRow = static_cast<int>(std::clamp(std::floor((y - reach) * inverse_), 0.0, double(rows_)));
  const int lastRow = static_cast<int>(std::clamp(std::floor((y + reach) * inverse_), -1.0, double(rows_ - 1)));
  const int firstColumn = static_cast<int>(std::clamp(std::floor((x - reach) * inverse_), 0.0, double(columns_)));
  const int lastColumn = static_cast<int>(std::clamp(std::floor((x + reach) * inverse_), -1.0, double(columns_ - 1)));
  if (firstRow > lastRow || firstColumn > lastColumn) return;
  // Discs behind a wall of nearer ones find their tiles painted all over.
  bool open = false;
  // One unpainted cell in any tile of the circle's box is enough to go on; the outer loop stops
  // through its own test of open.
  for (int tr = firstRow / kTile; !open && tr <= lastRow / kTile; ++tr)
    for (int tc = firstColumn / kTile; tc <= lastColumn / kTile; ++tc)
      if (tileOpen_[static_cast<std::size_t>(tr) * static_cast<std::size_t>(tileColumns_) +
                    static_cast<std::size_t>(tc)] != 0) {
        open = true;
        break;
      }
  if (!open) return;
  for (int row = firstRow; row <= lastRow; ++row) {
    double lo = 0.0, hi = -1.0;  // the columns painted, as reals
    if (centres) {
      // This rule is kept only while cells are single pixels, so row is also the picture's y. With
      // x = 10 and half = 3 the columns are 7 to 12, whose centres run from 7.5 to 12.5.
      const double dy = row + 0.5 - y;
      if (std::fabs(dy) >= reach) continue;
      const double half = std::sqrt(reach * reach - dy * dy);
      lo = std::ceil(x - half - 0.5), hi = std::floor(x + half - 0.5);
    } else {
      const double top = row * c, bottom = top + c;
      // The chord is narrowest at the row edge farther from the centre, so cells within that chord
      // lie inside the circle over their full height.
      const double farthest = std::max(std::fabs(top - y), std::fabs(bottom - y));
      if (farthest >= reach) continue;
      const double half = std::sqrt(reach * reach - farthest * farthest);
      // The last column must end by the chord's end, hence the minus one: cells of 2 and a chord
      // from 5 to 15 give columns 3 to 6, which span 6 to 14.
      lo = std::ceil((x - half) * inverse_), hi = std::floor((x + half) * inverse_) - 1.0;
    }
    const int first = static_cast<int>(std::max(lo, double(firstColumn)));
    const int last = static_cast<int>(std::min(hi, double(lastColumn)));
    for (int column = first; column <= last; ++column) {
      std::int32_t& cell = at(column, row);
      // The earlier, nearer disc keeps the cell. Skipping it also means a cell is counted off its
      // tile just once, so the count reaches zero exactly when the tile is full.
      if (cell >= 0) continue;
      cell = index;
      --tileOpen_[tileOf(column, row)];
    }
  }
}

// Runs once, after the last paint(): the number of tiles is taken from tileOpen_, which is then
// released and which paint() reads.
void NearestCover::finish() {
  tileLeast_.assign(tileOpen_.size(), INT32_MAX);
  for (int row = 0; row < rows_; ++row)
    for (int column = 0; column < columns_; ++column) {
      std::int32_t& least = tileLeast_[tileOf(column, row)];
      least = std::min(least, at(column, row));
    }
  tileOpen_.clear();
  tileOpen_.shrink_to_fit();
}

// False means wholly off the picture. An edge exactly on a cell border also takes in the cell
// beyond: 2.3 to 5.0 with cells of 1 gives rows 2 to 5.
bool NearestCover::rowsOf(double top, double bottom, int& first, int& last) const {
  const double a = std::floor(top * inverse_), b = std::floor(bottom * inverse_);
  if (b < 0.0 || a >= rows_) return false;
  first = static_cast<int>(std::max(a, 0.0));
  last = static_cast<int>(std::min(b, double(rows_ - 1)));
  return true;
}

bool NearestCover::columnsOf(double lo, double hi, int& first, int& last) const {
  const double a = std::floor(lo * inverse_), b = std::floor(hi * inverse_);
  if (b < 0.0 || a >= columns_) return false;
  first = static_cast<int>(std::max(a, 0.0));
  last = static_cast<int>(std::min(b, double(columns_ - 1)));
  return true;
}

// A quick proof only: tiles reach beyond the asked range (columns 6 to 9 consult columns 0 to 15),
// so after false the callers still look at the single cells.
bool NearestCover::tilesAtLeast(int firstColumn, int lastColumn, int firstRow, int lastRow, std::int32_t first) const {
  for (int tr = firstRow / kTile; tr <= lastRow / kTile; ++tr)
    for (int tc = firstColumn / kTile; tc <= lastColumn / kTile; ++tc)
      if (tileLeast_[static_cast<std::size_t>(tr) * static_cast<std::size_t>(tileColumns_) +
                     static_cast<std::size_t>(tc)] < first)
        return false;
  return true;
}

bool NearestCover::hidesBox(double left, double top, double right, double bottom, std::int32_t first) const {
  // A box with no finite place is reported as not hidden, which leaves the decision to draw it
  // with the caller.
  if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))) return false;
  int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  if (!rowsOf(top, bottom, firstRow, lastRow) || !columnsOf(left, right, firstColumn, lastColumn)) return true;
  if (tilesAtLeast(firstColumn, lastColumn, firstRow, lastRow, first)) return true;
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = firstColumn; column <= lastColumn; ++column)
      if (at(column, row) < first) return false;
  return true;
}

// Tries the bounding box by tiles first, then walks the rows and looks only at the columns the
// quad spans in each, since a slanted stick leaves much of its box untouched.
bool NearestCover::hides(const std::array<PicturePoint, 4>& quad, std::int32_t first) const {
  double left = quad[0].x, right = quad[0].x, top = quad[0].y, bottom = quad[0].y;
  for (const PicturePoint& p : quad) {
    left = std::min(left, p.x), right = std::max(right, p.x);
    top = std::min(top, p.y), bottom = std::max(bottom, p.y);
  }
  if (!(std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom))) return false;
  int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;
  if (!rowsOf(top, bottom, firstRow, lastRow) || !columnsOf(left, right, firstColumn, lastColumn)) return true;
  if (tilesAtLeast(firstColumn, lastColumn, firstRow, lastRow, first)) return true;
  for (int row = firstRow; row <= lastRow; ++row) {
    double lo = 0.0, hi = 0.0;
    if (!coverage_cells::quadXRangeInBand(quad, row * cell_, (row + 1) * cell_, lo, hi)) continue;
    int a = 0, b = 0;
    // Off the picture at this row, though other rows of the quad may still be on it.
    if (!columnsOf(lo, hi, a, b)) continue;
    for (int column = a; column <= b; ++column)
      if (at(column, row) < first) return false;
  }
  return true;
}
