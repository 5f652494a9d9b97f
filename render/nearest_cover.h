#pragma once
// Which disc paints each cell of a picture last: the nearest of the discs that paint the
// whole cell. A figure drawn just before disc i whose every cell is painted whole by
// disc i or a nearer one cannot show, whatever else is drawn; the pictures drawn in
// pixels leave such half bonds out before they are even made (a dense model hides most
// of its twelve sticks an atom).
//
// Cells are pixels, or squares of a few pixels on the largest pictures; a cell counts
// as painted only when every point (or every pixel centre) of it is.

#include <array>
#include <cstdint>
#include <vector>

#include "render/projection.h"

/// How the pixels of a picture take a disc.
enum class DiscPixels {
  WholeArea,    ///< by exact area: a pixel is closed only where the disc covers all of it
  PixelCentres  ///< aliased: every pixel whose centre lies inside the disc is painted over
};

class NearestCover {
 public:
  /// A cover of the picture [0, width) x [0, height) in picture units (pixels).
  NearestCover(int width, int height, DiscPixels rule);

  /// Marks the cells disc `index` paints whole as painted by it, unless a nearer disc
  /// painted them already: call nearest first. (x, y, r) is the circle it paints.
  void paint(std::int32_t index, double x, double y, double r);

  /// Ends the painting: the tests below may follow.
  void finish();

  /// True when every cell the convex quad meets lies off the picture or is painted
  /// whole by a disc of index first or nearer.
  bool hides(const std::array<PicturePoint, 4>& quad, std::int32_t first) const;

  /// The same for the box [left, right] x [top, bottom].
  bool hidesBox(double left, double top, double right, double bottom, std::int32_t first) const;

  /// The least width of a cell, in picture units.
  double cell() const { return cell_; }

 private:
  static constexpr int kTile = 8;  // tile side in cells
  std::int32_t& at(int column, int row) {
    return nearest_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                    static_cast<std::size_t>(column)];
  }
  std::int32_t at(int column, int row) const {
    return nearest_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                    static_cast<std::size_t>(column)];
  }
  std::size_t tileOf(int column, int row) const {
    return static_cast<std::size_t>(row / kTile) * static_cast<std::size_t>(tileColumns_) +
           static_cast<std::size_t>(column / kTile);
  }
  // The cells of row j meeting [lo, hi] in x, clipped to the grid; false when none.
  bool columnsOf(double lo, double hi, int& first, int& last) const;
  bool rowsOf(double top, double bottom, int& first, int& last) const;
  bool tilesAtLeast(int firstColumn, int lastColumn, int firstRow, int lastRow, std::int32_t first) const;

  DiscPixels rule_;
  double cell_ = 1.0, inverse_ = 1.0;
  int columns_ = 0, rows_ = 0, tileColumns_ = 0, tileRows_ = 0;
  std::vector<std::int32_t> nearest_;    // per cell: the nearest disc painting it whole, -1 none
  std::vector<std::int32_t> tileLeast_;  // per tile of kTile x kTile cells: the least of its cells
  std::vector<std::uint16_t> tileOpen_;  // per tile while painting: cells not painted yet
};
