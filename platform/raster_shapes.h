#pragma once
// Aliased figures written straight into 32-bit pixel memory: the fast path of the
// painter surface for pixel drawing on an image. A million small circles through the
// general painter cost several times the paint budget; these loops cost a few rows.
// Boxes follow the classic device-context rule: left..right-1, top..bottom-1.

#include <cstddef>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

/// 32-bit pixels (0xAARRGGBB), rows of stride bytes.
struct PixelTarget {
  std::uint32_t* bits = nullptr;
  int width = 0;
  int height = 0;
  std::ptrdiff_t stride = 0;
};

/// One row of an ellipse box: the pixels inside the ellipse, and of those the ones
/// off the outline, as column ranges relative to the box's left edge.
struct EllipseRow {
  struct Span {
    std::int64_t x0 = 1, x1 = 0;  // empty when x0 > x1
    bool empty() const { return x0 > x1; }
  };
  Span outer, inner;
};

/// The rows of ellipse boxes by size: atoms of one species at similar depth share a
/// box size, so each size is worked out once per paint.
class EllipseShapes {
 public:
  /// The rows of a box of width x height pixels.
  const std::vector<EllipseRow>& rows(int width, int height);

 private:
  std::unordered_map<std::uint64_t, std::vector<EllipseRow>> cache_;
  std::uint64_t lastKey_ = 0;
  const std::vector<EllipseRow>* last_ = nullptr;  // neighbours in depth often share a size
};

/// Rows [begin, end) of a target: the band one thread draws.
struct RowBand {
  int begin = 0;
  int end = INT32_MAX;
};

/// Ellipse inscribed in the box: a one-pixel outline in pen, the inside in brush, in
/// the rows of band only. shapes, when given, caches the rows of small boxes.
void rasterEllipse(const PixelTarget& target, int left, int top, int right, int bottom, std::uint32_t pen,
                   std::uint32_t brush, EllipseShapes* shapes = nullptr, RowBand band = {});

/// Rectangle: a one-pixel border in pen, the inside in brush.
void rasterRectangle(const PixelTarget& target, int left, int top, int right, int bottom, std::uint32_t pen,
                     std::uint32_t brush);

/// A stick of width pixels from (x0, y0) to (x1, y1), its ends square (half its width
/// beyond them), painting the pixels whose centres it covers: wider than 2, its outer
/// pixel all round in line and the rest in fill; narrower, all in fill.
void rasterStick(const PixelTarget& target, double x0, double y0, double x1, double y1, int width, std::uint32_t fill,
                 std::uint32_t line);

/// One-pixel line from (x0, y0) up to but not including (x1, y1).
void rasterLine(const PixelTarget& target, int x0, int y0, int x1, int y1, std::uint32_t pen);
