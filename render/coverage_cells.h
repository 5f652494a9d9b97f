#pragma once
// The coverage raster's cells: which of them the figures drawn so far cover wholly, filled
// nearest first, and the tests of a figure's cells against them. Shared by the hidden
// discs and the hidden half bonds.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/hidden_discs.h"

namespace coverage_cells {

// At most this many cells (bits, 32 MB): a 4x raster of a 4096 x 4096 picture.
inline constexpr double kMaxCells = 1ull << 28;

// Cells covered so far, one bit per cell, in tiles of 8 x 8 cells per 64-bit word (a
// byte per cell row), and one bit per tile telling it is wholly covered. Discs come in
// depth order, all over the picture; most of the ones behind find only whole tiles,
// whose bits stay in the fastest cache.
class CellBits {
 public:
  CellBits(int columns, int rows)
      : columns_(columns),
        tilesPerRow_((static_cast<std::size_t>(columns) + 7) / 8),
        wholeWordsPerRow_((tilesPerRow_ + 63) / 64),
        tiles_(tilesPerRow_ * tileRows(rows), 0),
        whole_(wholeWordsPerRow_ * tileRows(rows), 0) {}

  bool allSet(int row, int first, int last) const {
    const std::size_t tileRow = static_cast<std::size_t>(row >> 3);
    const std::uint64_t* line = &tiles_[tileRow * tilesPerRow_];
    const std::uint64_t* whole = &whole_[tileRow * wholeWordsPerRow_];
    const int shift = (row & 7) * 8;
    for (int t = first >> 3; t <= last >> 3; ++t) {
      if ((whole[t >> 6] >> (t & 63)) & 1) continue;
      const std::uint64_t m = mask(t, first, last);
      if (((line[t] >> shift) & m) != m) return false;
    }
    return true;
  }

  /// True when every tile meeting the cell box [firstRow, lastRow] x [first, last] is whole.
  bool wholeBox(int firstRow, int lastRow, int first, int last) const {
    for (int tr = firstRow >> 3; tr <= lastRow >> 3; ++tr) {
      const std::uint64_t* whole = &whole_[static_cast<std::size_t>(tr) * wholeWordsPerRow_];
      for (int t = first >> 3; t <= last >> 3; ++t)
        if (!((whole[t >> 6] >> (t & 63)) & 1)) return false;
    }
    return true;
  }

  void set(int row, int first, int last) {
    if (first < 0) first = 0;
    if (last >= columns_) last = columns_ - 1;
    if (first > last) return;
    const std::size_t tileRow = static_cast<std::size_t>(row >> 3);
    std::uint64_t* line = &tiles_[tileRow * tilesPerRow_];
    std::uint64_t* whole = &whole_[tileRow * wholeWordsPerRow_];
    const int shift = (row & 7) * 8;
    for (int t = first >> 3; t <= last >> 3; ++t) {
      line[t] |= mask(t, first, last) << shift;
      if (line[t] == ~0ull) whole[t >> 6] |= 1ull << (t & 63);
    }
  }

 private:
  static std::size_t tileRows(int rows) { return (static_cast<std::size_t>(rows) + 7) / 8; }
  // The bits of tile t's row byte that lie in [first, last].
  static std::uint64_t mask(int t, int first, int last) {
    const int lo = std::max(first - t * 8, 0), hi = std::min(last - t * 8, 7);
    return ((2ull << hi) - 1) & ~((1ull << lo) - 1);
  }

  int columns_;
  std::size_t tilesPerRow_, wholeWordsPerRow_;
  std::vector<std::uint64_t> tiles_;
  std::vector<std::uint64_t> whole_;
};

// The raster's cell arithmetic. Every radius arrives already widened (extent) or
// narrowed (covered parts) by slack, a bound far above the rounding of these few
// operations on picture coordinates, so that the computed spans hold every cell the
// exact circle touches, and only cells the exact circle contains.
class CellGrid {
 public:
  CellGrid(const CoverageRaster& r)
      : left_(r.left),
        top_(r.top),
        cell_(r.cellSize),
        inverse_(1.0 / r.cellSize),
        columns_(static_cast<int>(std::ceil(r.width / r.cellSize))),
        rows_(static_cast<int>(std::ceil(r.height / r.cellSize))),
        slack_(1e-6 * r.cellSize + 1e-12 * (std::fabs(r.left) + std::fabs(r.top) + r.width + r.height)) {}

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  double slack() const { return slack_; }
  double rowTop(int j) const { return top_ + j * cell_; }
  double cell() const { return cell_; }
  // Cell coordinates (fractional) of a picture x or y.
  double column(double x) const { return (x - left_) * inverse_; }
  double row(double y) const { return (y - top_) * inverse_; }

 private:
  double left_, top_, cell_, inverse_;
  int columns_, rows_;
  double slack_;
};

// Distances from y to the nearest and the farthest point of row j's band.
struct RowDistance {
  double nearest, farthest;
};

inline RowDistance rowDistance(const CellGrid& g, int j, double y) {
  const double y0 = g.rowTop(j), y1 = g.rowTop(j + 1);
  const double nearest = y < y0 ? y0 - y : (y > y1 ? y - y1 : 0.0);
  return {nearest, std::max(y - y0, y1 - y)};
}

inline bool fits(double v, int limit) { return v >= 0.0 && v < limit; }

// True when some cell touched by the circle (x, y, radius) is not covered yet, or the
// circle reaches outside the raster.
inline bool touchesUncovered(const CellGrid& g, const CellBits& bits, double x, double y, double radius) {
  const double firstRow = std::floor(g.row(y - radius)), lastRow = std::floor(g.row(y + radius));
  if (!fits(firstRow, g.rows()) || !fits(lastRow, g.rows())) return true;
  const double firstColumn = std::floor(g.column(x - radius)), lastColumn = std::floor(g.column(x + radius));
  if (!fits(firstColumn, g.columns()) || !fits(lastColumn, g.columns())) return true;
  // Most discs far behind lie in whole tiles: the box tells without a row of the circle.
  if (bits.wholeBox(static_cast<int>(firstRow), static_cast<int>(lastRow), static_cast<int>(firstColumn),
                    static_cast<int>(lastColumn)))
    return false;
  for (int j = static_cast<int>(firstRow); j <= static_cast<int>(lastRow); ++j) {
    const double dy = rowDistance(g, j, y).nearest;
    const double half = std::sqrt(std::max(radius * radius - dy * dy, 0.0));
    const double first = std::floor(g.column(x - half)), last = std::floor(g.column(x + half));
    if (!fits(first, g.columns()) || !fits(last, g.columns())) return true;
    if (!bits.allSet(j, static_cast<int>(first), static_cast<int>(last))) return true;
  }
  return false;
}

// Half width, in row j, of the part of the disc of radius around y that holds whole cells
// (the chord at the band's farthest point); negative when none.
inline double innerHalfWidth(const RowDistance& d, double radius) {
  if (!(radius > d.farthest)) return -1.0;
  return std::sqrt(radius * radius - d.farthest * d.farthest);
}

inline void setSpan(CellBits& bits, int row, double first, double last) {
  if (first <= last) bits.set(row, static_cast<int>(first), static_cast<int>(last));
}

// Marks the cells lying inside the fill disc (radius fill) or inside the stroke's ring
// (inner to outer) of a circle around (x, y).
inline void cover(const CellGrid& g, CellBits& bits, double x, double y, double fill, double inner, double outer) {
  const double reach = std::max(fill, outer);
  if (!(reach > 0.0)) return;
  const int firstRow = static_cast<int>(std::clamp(std::ceil(g.row(y - reach)), 0.0, double(g.rows())));
  const int endRow = static_cast<int>(std::clamp(std::floor(g.row(y + reach)), 0.0, double(g.rows())));
  const bool ring = outer > inner;
  for (int j = firstRow; j < endRow; ++j) {
    const RowDistance d = rowDistance(g, j, y);
    // Column spans [first, last] of whole cells; empty when first > last.
    auto span = [&](double half, double& first, double& last) {
      first = std::max(std::ceil(g.column(x - half)), 0.0);
      last = std::min(std::floor(g.column(x + half)) - 1, g.columns() - 1.0);
    };
    double fillFirst = 1, fillLast = 0, ringFirst = 1, ringLast = 0;
    if (const double half = innerHalfWidth(d, fill); half >= 0) span(half, fillFirst, fillLast);
    if (const double half = ring ? innerHalfWidth(d, outer) : -1.0; half >= 0) span(half, ringFirst, ringLast);
    // Cells touching the ring's hole stay out of the ring's spans; the spans may overlap.
    double holeFirst = ringLast + 1, holeLast = ringLast;
    if (ringFirst <= ringLast && inner > d.nearest) {
      const double hole = std::sqrt(inner * inner - d.nearest * d.nearest);
      holeFirst = std::floor(g.column(x - hole));
      holeLast = std::floor(g.column(x + hole));
    }
    setSpan(bits, j, fillFirst, fillLast);
    setSpan(bits, j, ringFirst, std::min(holeFirst - 1, ringLast));
    setSpan(bits, j, std::max(holeLast + 1, ringFirst), ringLast);
  }
}

// The least and greatest x of the convex quad's part within y0 <= y <= y1; false when it
// has none.
inline bool quadXRangeInBand(const std::array<PicturePoint, 4>& q, double y0, double y1, double& lo, double& hi) {
  lo = INFINITY, hi = -INFINITY;
  for (std::size_t k = 0; k < 4; ++k) {
    PicturePoint a = q[k], b = q[(k + 1) % 4];
    if (a.y > b.y) std::swap(a, b);
    if (b.y < y0 || a.y > y1) continue;
    // The edge clipped to the band.
    auto xAt = [&](double y) { return b.y > a.y ? a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y) : a.x; };
    const double xa = a.y < y0 ? xAt(y0) : a.x, xb = b.y > y1 ? xAt(y1) : b.x;
    lo = std::min({lo, xa, xb});
    hi = std::max({hi, xa, xb});
  }
  return lo <= hi;
}

}  // namespace coverage_cells
