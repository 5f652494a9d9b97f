/*
 * Paints a finished legend straight into an image's bytes, back to front: panel, panel border,
 * colour steps, bar border, then texts. Rectangles and borders become solid pixels chosen by their
 * centres, while characters are resampled from the font table to the wanted size. Both paths end
 * in the same pixel blend, which clips to the image, so parts of a legend may lie outside it.
 */
#include "render/legend_raster.h"

#include <algorithm>
#include <cmath>

#include "render/disc_raster.h"
#include "render/legend_font.h"
#include "render/picture_legend.h"

namespace {

// Puts colour over the pixel x, y with coverage a (0 to 1).
void blend(PixelImage& image, int x, int y, Colour colour, double a) {
  // The negated comparison also drops a coverage that is NaN.
  if (x < 0 || y < 0 || x >= image.width || y >= image.height || !(a > 0.0)) return;
  a = std::min(a, 1.0);
  const std::size_t size = image.alpha ? 4 : 3;
  std::uint8_t* p =
      image.bytes.data() +
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * size;
  // Without an alpha byte the pixel counts as opaque, so alpha stays 1 and colour 200 at a = 0.5
  // over 100 gives 150. Over a fully transparent pixel old is 0, and dividing by alpha gives the
  // colour back undimmed.
  const double old = image.alpha ? p[3] / 255.0 : 1.0;
  const double alpha = a + old * (1.0 - a);
  for (int k = 0; k < 3; ++k) {
    const double c = static_cast<double>((colour >> (8 * k)) & 0xFFu);
    const double mixed = alpha > 0.0 ? (c * a + p[k] * old * (1.0 - a)) / alpha : 0.0;
    p[k] = static_cast<std::uint8_t>(std::clamp(std::lround(mixed), 0L, 255L));
  }
  if (image.alpha) p[3] = static_cast<std::uint8_t>(std::clamp(std::lround(alpha * 255.0), 0L, 255L));
}

// The pixels whose centres lie inside the rectangle.
void fill(PixelImage& image, double x0, double y0, double x1, double y1, Colour colour) {
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  // A centre on the left or top edge is in, one on the right or bottom edge is out: 2.5 to 5.5
  // gives pixels 2, 3 and 4. Rectangles sharing an edge thus neither overlap nor leave a gap.
  const int left = std::max(0, static_cast<int>(std::ceil(x0 - 0.5)));
  const int right = std::min(image.width, static_cast<int>(std::ceil(x1 - 0.5)));
  const int top = std::max(0, static_cast<int>(std::ceil(y0 - 0.5)));
  const int bottom = std::min(image.height, static_cast<int>(std::ceil(y1 - 0.5)));
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) blend(image, x, y, colour, 1.0);
}

// The four strips lie inside the rectangle, so the sides are sorted first: width is added to the
// lesser and taken from the greater.
void outline(PixelImage& image, const LegendRect& r, Colour colour, double width) {
  const double x0 = std::min(r.left, r.right), x1 = std::max(r.left, r.right);
  const double y0 = std::min(r.top, r.bottom), y1 = std::max(r.top, r.bottom);
  fill(image, x0, y0, x1, y0 + width, colour);
  fill(image, x0, y1 - width, x1, y1, colour);
  fill(image, x0, y0, x0 + width, y1, colour);
  fill(image, x1 - width, y0, x1, y1, colour);
}

// Zero outside the glyph, so the interpolation fades out at its border instead of reading another
// glyph's digits.
double coverage(const LegendGlyph& g, int column, int row) {
  if (column < 0 || row < 0 || column >= g.width || row >= kLegendFontHeight) return 0.0;
  const char c = kLegendGlyphPixels[g.offset + static_cast<unsigned>(row * g.width + column)];
  return (c <= '9' ? c - '0' : c - 'a' + 10) / 15.0;
}

// Other bytes, including those of multibyte characters, show as question marks, which keeps the
// index within the table.
const LegendGlyph& glyphOf(char c) { return kLegendGlyphs[c >= ' ' && c <= '~' ? c - ' ' : '?' - ' ']; }

void text(PixelImage& image, const LegendText& t, double size, Colour colour) {
  const double scale = size / kLegendFontEm;
  double advance = 0.0;
  for (const char c : t.text) advance += glyphOf(c).advance / 8.0;
  // Text that ends at t.x needs its whole advance before the first glyph can be placed.
  double pen = t.anchor == TextAnchor::End ? t.x - advance * scale : t.x;
  const double top = t.y - kLegendFontAscent * scale;
  for (const char c : t.text) {
    const LegendGlyph& g = glyphOf(c);
    const double left = pen - scale;  // column 0 lies one font pixel before the pen
    const int x0 = static_cast<int>(std::floor(left)), x1 = static_cast<int>(std::ceil(left + g.width * scale));
    const int y0 = static_cast<int>(std::floor(top)), y1 = static_cast<int>(std::ceil(top + kLegendFontHeight * scale));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Bilinear between the font's pixels around the centre of this one.
        const double u = (x + 0.5 - left) / scale - 0.5, v = (y + 0.5 - top) / scale - 0.5;
        // In u and v the font pixels' centres are whole numbers. At scale 0.5 with left = 10,
        // pixel 12 gives u = 4.5, an even mix of columns 4 and 5.
        const int cu = static_cast<int>(std::floor(u)), cv = static_cast<int>(std::floor(v));
        const double fu = u - cu, fv = v - cv;
        const double a = coverage(g, cu, cv) * (1 - fu) * (1 - fv) + coverage(g, cu + 1, cv) * fu * (1 - fv) +
                         coverage(g, cu, cv + 1) * (1 - fu) * fv + coverage(g, cu + 1, cv + 1) * fu * fv;
        blend(image, x, y, colour, a);
      }
    pen += g.advance / 8.0 * scale;
  }
}

}  // namespace

void paintLegend(PixelImage& image, const PictureLegend& legend) {
  const LegendRect& panel = legend.panel;
  const double line = std::max(1.0, std::round(legend.textSize / 16.0));
  fill(image, panel.left, panel.top, panel.right, panel.bottom, panel.colour);
  outline(image, panel, legend.textColour, line);
  for (const LegendRect& step : legend.steps) fill(image, step.left, step.top, step.right, step.bottom, step.colour);
  outline(image, legend.bar, legend.textColour, line);
  for (const LegendText& t : legend.texts) text(image, t, legend.textSize, legend.textColour);
}
