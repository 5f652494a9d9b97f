#include "platform/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

std::uint32_t* row(const PixelTarget& t, std::int64_t y) {
  return reinterpret_cast<std::uint32_t*>(reinterpret_cast<char*>(t.bits) + y * t.stride);
}

// Fills [x0, x1] of row y, clipped to the target.
void span(const PixelTarget& t, std::int64_t y, std::int64_t x0, std::int64_t x1, std::uint32_t colour) {
  if (y < 0 || y >= t.height) return;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, t.width - 1);
  if (x0 > x1) return;
  std::fill(row(t, y) + x0, row(t, y) + x1 + 1, colour);
}

// Pixels of row j whose centres lie inside the ellipse inscribed in a box of
// w x h pixels at the origin (pixel (i, j) covers [i, i+1] x [j, j+1]).
EllipseRow::Span ellipseSpan(double ax, double ay, std::int64_t j) {
  const double dy = (double(j) + 0.5 - ay) / ay;
  const double q = 1.0 - dy * dy;
  if (!(q >= 0.0)) return {};
  const double hx = ax * std::sqrt(q);
  return {std::int64_t(std::ceil(ax - hx - 0.5)), std::int64_t(std::floor(ax + hx - 0.5))};
}

// The inside of a row is what stays inside after taking one pixel off in all four
// directions (the rows above and below included), so the outline has no gaps where
// the curve runs flat.
EllipseRow ellipseRow(double ax, double ay, std::int64_t h, std::int64_t j) {
  EllipseRow r;
  r.outer = ellipseSpan(ax, ay, j);
  if (j > 0 && j + 1 < h && !r.outer.empty()) {
    const EllipseRow::Span above = ellipseSpan(ax, ay, j - 1), below = ellipseSpan(ax, ay, j + 1);
    if (!above.empty() && !below.empty()) {
      r.inner.x0 = std::max({above.x0, r.outer.x0, below.x0}) + 1;
      r.inner.x1 = std::min({above.x1, r.outer.x1, below.x1}) - 1;
    }
  }
  return r;
}

void drawRow(const PixelTarget& t, std::int64_t y, std::int64_t x, const EllipseRow& r, std::uint32_t pen,
             std::uint32_t brush) {
  if (r.outer.empty()) return;
  if (r.inner.empty()) {
    span(t, y, x + r.outer.x0, x + r.outer.x1, pen);
    return;
  }
  span(t, y, x + r.outer.x0, x + r.inner.x0 - 1, pen);
  span(t, y, x + r.inner.x0, x + r.inner.x1, brush);
  span(t, y, x + r.inner.x1 + 1, x + r.outer.x1, pen);
}

// Narrows [lo, hi] to the x where a <= c * x + d <= b; false when nothing is left.
bool clipSlab(double c, double d, double a, double b, double& lo, double& hi) {
  if (c == 0.0) return d >= a && d <= b;
  double from = (a - d) / c, to = (b - d) / c;
  if (c < 0.0) std::swap(from, to);
  lo = std::max(lo, from);
  hi = std::min(hi, to);
  return lo <= hi;
}

// The pixels whose centres lie within half of the axis from s along u (a unit vector)
// and from -extend to length + extend along it.
void fillStick(const PixelTarget& t, double sx, double sy, double ux, double uy, double length, double half,
               double extend, std::uint32_t colour) {
  if (!(half > 0.0)) return;
  const double reach = half + extend;
  const double top = std::min(sy, sy + uy * length) - reach, bottom = std::max(sy, sy + uy * length) + reach;
  const std::int64_t firstRow = std::int64_t(std::max(std::ceil(top - 0.5), 0.0));
  const std::int64_t lastRow = std::int64_t(std::min(std::floor(bottom - 0.5), double(t.height - 1)));
  for (std::int64_t y = firstRow; y <= lastRow; ++y) {
    const double dy = double(y) + 0.5 - sy;
    // Across: |(p - s) . n| <= half with n = (-uy, ux); along: (p - s) . u in range.
    double lo = -1.0, hi = double(t.width);
    if (!clipSlab(-uy, ux * dy + uy * sx, -half, half, lo, hi)) continue;
    if (!clipSlab(ux, uy * dy - ux * sx, -extend, length + extend, lo, hi)) continue;
    span(t, y, std::int64_t(std::ceil(lo - 0.5)), std::int64_t(std::floor(hi - 0.5)), colour);
  }
}

// Boxes up to this size keep their rows in the cache.
constexpr std::int64_t kCachedBox = 256;

}  // namespace

const std::vector<EllipseRow>& EllipseShapes::rows(int width, int height) {
  const std::uint64_t key = (std::uint64_t(std::uint32_t(width)) << 32) | std::uint32_t(height);
  if (last_ && key == lastKey_) return *last_;
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    std::vector<EllipseRow> shape(static_cast<std::size_t>(std::max(height, 0)));
    for (int j = 0; j < height; ++j) shape[std::size_t(j)] = ellipseRow(width / 2.0, height / 2.0, height, j);
    it = cache_.emplace(key, std::move(shape)).first;
  }
  lastKey_ = key;
  last_ = &it->second;  // map nodes stay put when the table grows
  return it->second;
}

void rasterEllipse(const PixelTarget& t, int left, int top, int right, int bottom, std::uint32_t pen,
                   std::uint32_t brush, EllipseShapes* shapes, RowBand band) {
  const std::int64_t l = std::min(left, right), r = std::max(left, right);
  const std::int64_t tp = std::min(top, bottom), b = std::max(top, bottom);
  if (r <= l || b <= tp || !t.bits) return;
  const std::int64_t firstRow = std::max<std::int64_t>({tp, 0, band.begin});
  const std::int64_t lastRow = std::min<std::int64_t>({b - 1, t.height - 1, std::int64_t(band.end) - 1});
  if (r <= 0 || l >= t.width || firstRow > lastRow) return;
  const std::int64_t w = r - l, h = b - tp;
  if (shapes && w <= kCachedBox && h <= kCachedBox) {
    const std::vector<EllipseRow>& rows = shapes->rows(int(w), int(h));
    for (std::int64_t y = firstRow; y <= lastRow; ++y) drawRow(t, y, l, rows[std::size_t(y - tp)], pen, brush);
    return;
  }
  // Only the visible rows are computed, so boxes near the int limits cost little.
  for (std::int64_t y = firstRow; y <= lastRow; ++y)
    drawRow(t, y, l, ellipseRow(double(w) / 2.0, double(h) / 2.0, h, y - tp), pen, brush);
}

void rasterRectangle(const PixelTarget& t, int left, int top, int right, int bottom, std::uint32_t pen,
                     std::uint32_t brush) {
  const std::int64_t l = std::min(left, right), r = std::max(left, right) - 1;
  const std::int64_t tp = std::min(top, bottom), b = std::max(top, bottom) - 1;
  if (r < l || b < tp || !t.bits) return;
  const std::int64_t firstRow = std::max<std::int64_t>(tp, 0);
  const std::int64_t lastRow = std::min<std::int64_t>(b, t.height - 1);
  for (std::int64_t j = firstRow; j <= lastRow; ++j) {
    if (j == tp || j == b || r - l < 2) {
      span(t, j, l, r, pen);
    } else {
      span(t, j, l, l, pen);
      span(t, j, l + 1, r - 1, brush);
      span(t, j, r, r, pen);
    }
  }
}

void rasterLine(const PixelTarget& t, int x0, int y0, int x1, int y1, std::uint32_t pen) {
  if (!t.bits) return;
  // Lines are few (the three axes); clip the parameter range to the target so that
  // far-off end points cost nothing.
  const double dx = double(x1) - double(x0), dy = double(y1) - double(y0);
  const std::int64_t steps = std::int64_t(std::max(std::fabs(dx), std::fabs(dy)));
  if (steps == 0) return;
  double s0 = 0.0, s1 = 1.0;
  auto clip = [&](double p, double q) {  // keep p * s <= q
    if (p == 0.0) return q >= 0.0;
    const double s = q / p;
    if (p < 0.0)
      s0 = std::max(s0, s);
    else
      s1 = std::min(s1, s);
    return s0 <= s1;
  };
  const double lo = -1.0, hiX = t.width, hiY = t.height;
  if (!clip(-dx, double(x0) - lo) || !clip(dx, hiX - double(x0)) || !clip(-dy, double(y0) - lo) ||
      !clip(dy, hiY - double(y0)))
    return;
  const std::int64_t first = std::int64_t(std::floor(s0 * double(steps)));
  const std::int64_t last = std::min<std::int64_t>(std::int64_t(std::ceil(s1 * double(steps))), steps - 1);
  for (std::int64_t i = first; i <= last; ++i) {
    const double f = double(i) / double(steps);
    const std::int64_t x = std::llround(double(x0) + f * dx);
    const std::int64_t y = std::llround(double(y0) + f * dy);
    if (x >= 0 && x < t.width && y >= 0 && y < t.height) row(t, y)[x] = pen;
  }
}

void rasterStick(const PixelTarget& t, double x0, double y0, double x1, double y1, int width, std::uint32_t fill,
                 std::uint32_t line) {
  if (!t.bits || width < 1) return;
  const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
  // A stick of no length points nowhere; one far off the target is clipped by rows and
  // columns, whose arithmetic stays exact enough within this range.
  if (!(length > 0.0) || !(length < 1e9) || !(std::fabs(x0) < 1e9) || !(std::fabs(y0) < 1e9)) return;
  const double ux = dx / length, uy = dy / length, half = width / 2.0;
  if (width <= 2) {
    fillStick(t, x0, y0, ux, uy, length, half, half, fill);
    return;
  }
  fillStick(t, x0, y0, ux, uy, length, half, half, line);
  fillStick(t, x0, y0, ux, uy, length, half - 1.0, half - 1.0, fill);
}
