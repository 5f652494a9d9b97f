#pragma once
// The drawing-surface operations the renderer relies on. Every output (window,
// printer, image, metafile, test recorder) is one class behind this interface.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

/// Platform colour value: red in bits 0-7, green 8-15, blue 16-23.
using Colour = std::uint32_t;

/// Builds a colour from int components, keeping the low 8 bits of each (300 -> 44).
constexpr Colour rgbColour(int r, int g, int b) {
  return (static_cast<Colour>(r) & 0xFFu) | ((static_cast<Colour>(g) & 0xFFu) << 8) |
         ((static_cast<Colour>(b) & 0xFFu) << 16);
}

/// Where a text's reference point lies: its baseline's start or end.
enum class TextAnchor { Start, End };

/// Pixels: 1 unit = 1 pixel, y down. HiMetric: 1 unit = 0.01 mm, y up, origin top-left.
enum class MappingMode { Pixels = 1, HiMetric = 3 };

/// Handle of a pen or brush of one surface; 0 means "failed" or "none".
using SurfaceObject = std::intptr_t;

/// One ellipse of a batch: its box, drawn as ellipse() draws it with a solid pen of
/// width 1 in line and a solid brush of fill.
struct EllipseFigure {
  int left = 0, top = 0, right = 0, bottom = 0;
  Colour line = 0, fill = 0;
};

/// The pixels of a surface that draws straight into them: each figure paints over the
/// pixels whose centres it covers, and nothing is blended.
struct PixelArea {
  int width = 0, height = 0;
};

class DrawingSurface {
 public:
  virtual ~DrawingSurface() = default;
  /// A solid pen of the given width in logical units, or 0 on failure.
  virtual SurfaceObject createSolidPen(int width, Colour colour) = 0;
  /// A solid brush, or 0 on failure.
  virtual SurfaceObject createSolidBrush(Colour colour) = 0;
  /// Makes the pen current and returns the one it replaces.
  virtual SurfaceObject selectPen(SurfaceObject pen) = 0;
  /// Makes the brush current and returns the one it replaces.
  virtual SurfaceObject selectBrush(SurfaceObject brush) = 0;
  virtual void deletePen(SurfaceObject pen) = 0;
  virtual void deleteBrush(SurfaceObject brush) = 0;
  /// Interior filled with the current brush, border drawn with the current pen.
  virtual void rectangle(int left, int top, int right, int bottom) = 0;
  /// Ellipse inscribed in the box, filled with the brush and outlined with the pen.
  virtual void ellipse(int left, int top, int right, int bottom) = 0;
  virtual void moveTo(int x, int y) = 0;
  /// Straight line with the current pen from the current position.
  virtual void lineTo(int x, int y) = 0;
  /// Sets the mapping mode and returns the previous one.
  virtual MappingMode setMappingMode(MappingMode mode) = 0;

  /// True when ellipses() draws a batch faster than figure by figure (a large picture
  /// is then projected into one batch first).
  virtual bool drawsEllipseBatches() const { return false; }
  /// Draws the figures in order, each with a pen and brush of its own, as ellipse()
  /// would one by one; the selected pen and brush stay as they were.
  virtual void ellipses(const EllipseFigure* figures, std::size_t count);
  /// The pixels, when the surface draws ellipses (as ellipse()) and sticks (as stick())
  /// straight into them in the current mapping; nothing otherwise.
  virtual std::optional<PixelArea> pixelArea() const { return std::nullopt; }
  /// A half bond on a surface with a pixel area: a stick of width (at least 2) from
  /// (x0, y0) to (x1, y1), its ends square (half its width beyond them), painting the
  /// pixels whose centres it covers: wider than 2, its outer pixel all round in line and
  /// the rest in fill; 2 wide, all in fill. Others draw nothing.
  virtual void stick(double x0, double y0, double x1, double y1, int width, Colour fill, Colour line);
  /// A line of printable ASCII text in a sans-serif font of size height (its em, in
  /// logical units), upright whichever way y grows, its baseline starting (or ending)
  /// at x, y. A surface without text leaves it out.
  virtual void text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text);
};

/// Draws one filled figure with a new solid pen of width 1 and a new solid brush and
/// selects the previous ones again; a pen or brush that cannot be created skips just
/// this figure.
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
