#include "render/disc_raster.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include "io/cancel_flag.h"
#include "io/work_progress.h"
#include "model/parallel_parts.h"
#include "render/half_bonds.h"
#include "render/legend_raster.h"
#include "render/picture.h"
#include "render/sphere_shading.h"
#include "render/stick_shading.h"

namespace {

// Premultiplied colour and coverage taken so far, nearest first.
struct Accum {
  float r = 0, g = 0, b = 0, a = 0;
};

struct Rgbf {
  float r, g, b;
};

Rgbf toRgbf(Colour c) {
  return {float(c & 0xFFu) / 255.0f, float((c >> 8) & 0xFFu) / 255.0f, float((c >> 16) & 0xFFu) / 255.0f};
}

// Puts colour (already weighted by its coverage) of coverage a under what the pixel has.
void takeUnder(Accum& p, float r, float g, float b, float a) {
  const float room = 1.0f - p.a;
  p.r += room * r;
  p.g += room * g;
  p.b += room * b;
  p.a = a >= 1.0f ? 1.0f : p.a + room * a;
}

// Exact pixel coverage of one circle. Q(x, y), the signed area of the disc between the
// centre's axes and the point (x, y), gives a pixel's area by its four corners; its arc
// terms depend on the column alone or on the row alone, so they are worked out once per
// pixel boundary of the circle's box rather than per corner, and only for the pixels on
// the rim that need them.
class ExactCircle {
 public:
  /// Prepares the circle (cx, cy, radius) for the pixels x0..x1, y0..y1.
  void prepare(double cx, double cy, double radius, int x0, int x1, int y0, int y1) {
    cx_ = cx, cy_ = cy, r_ = radius, r2_ = radius * radius, x0_ = x0, y0_ = y0;
    columns_.resize(static_cast<std::size_t>(x1 - x0 + 2));
    rows_.resize(static_cast<std::size_t>(y1 - y0 + 2));
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      const double u = x0 + double(k) - cx;
      columns_[k] = {sign(u), std::min(std::fabs(u), radius), kUnknown};
    }
    for (std::size_t l = 0; l < rows_.size(); ++l) {
      const double v = y0 + double(l) - cy;
      const double b = std::min(std::fabs(v), radius);
      rows_[l] = {sign(v), b, std::sqrt(std::max((radius - b) * (radius + b), 0.0)), kUnknown};
    }
  }

  /// The area of pixel (i, j) inside the circle, in [0, 1].
  double coverage(int i, int j) {
    const double u0 = i - cx_, u1 = u0 + 1.0, v0 = j - cy_, v1 = v0 + 1.0;
    const double nu = u0 > 0 ? u0 : (u1 < 0 ? -u1 : 0.0), nv = v0 > 0 ? v0 : (v1 < 0 ? -v1 : 0.0);
    if (nu * nu + nv * nv >= r2_) return 0.0;
    const double fu = std::max(-u0, u1), fv = std::max(-v0, v1);
    if (fu * fu + fv * fv <= r2_) return 1.0;
    const std::size_t k = static_cast<std::size_t>(i - x0_), l = static_cast<std::size_t>(j - y0_);
    const double area = q(k + 1, l + 1) - q(k, l + 1) - q(k + 1, l) + q(k, l);
    return std::clamp(area, 0.0, 1.0);
  }

 private:
  static constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();  // not worked out yet
  struct Column {
    double sign, a, arc;  // arc: integral of the half chord from 0 to a
  };
  struct Row {
    double sign, b, chord, rest;  // rest: b * chord - arc(chord)
  };

  static double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

  // Integral of sqrt(r^2 - t^2) from 0 to t (0 <= t <= r). The angle comes from atan2
  // of the half chord taken as sqrt((r - t)(r + t)): asin(t / r) would lose most of its
  // digits near the rim of a large disc, where the argument nears 1.
  double arcArea(double t) const {
    if (r_ <= 0.0) return 0.0;
    const double half = std::sqrt(std::max((r_ - t) * (r_ + t), 0.0));
    return 0.5 * (t * half + r2_ * std::atan2(t, half));
  }

  // Signed area of the disc within the rectangle between the centre and corner (k, l).
  double q(std::size_t k, std::size_t l) {
    Column& c = columns_[k];
    Row& r = rows_[l];
    if (c.a <= r.chord) return c.sign * r.sign * c.a * r.b;
    if (std::isnan(c.arc)) c.arc = arcArea(c.a);
    if (std::isnan(r.rest)) r.rest = r.b * r.chord - arcArea(r.chord);
    return c.sign * r.sign * (c.arc + r.rest);
  }

  double cx_ = 0, cy_ = 0, r_ = 0, r2_ = 0;
  int x0_ = 0, y0_ = 0;
  std::vector<Column> columns_;
  std::vector<Row> rows_;
};

constexpr int kTile = 32;
static_assert(kTile == 32, "a row of a tile's open pixels is one 32-bit word");
// The farthest a line's sample (4 x 4 a pixel) lies from its pixel's centre, 3/8 of the
// diagonal, with room for rounding.
constexpr double kSampleReach = 0.375 * 1.4142135623730951 + 0.01;
constexpr std::size_t kDiscsPerLook = 4096;  // discs listed between two looks at the cancel flag  // tile side in
                                             // pixels: a tile's pixels stay in the first-level cache
constexpr std::int64_t kThreadedPixels = 1'000'000;
constexpr unsigned kMaxThreads = 8;
constexpr double kListingShare = 0.1;  // of the progress bar: the lists of discs per tile, before the pixels
// The tiles are drawn in bands of rows whose lists of discs hold at most this many
// listings (96 MiB), so that a picture of ten million atoms keeps its lists small.
constexpr std::size_t kBandListings = (std::size_t{96} << 20) / 48;

struct PixelBox {
  int x0, x1, y0, y1;  // inclusive; empty when x0 > x1 or y0 > y1
};

// floor and ceil of values within the int range (the callers clamp to the picture).
int floorSmall(double v) {
  const int t = static_cast<int>(v);
  return t - (t > v);
}
int ceilSmall(double v) {
  const int t = static_cast<int>(v);
  return t + (t < v);
}

// Narrows [lo, hi] to the v where a <= c v + d <= b, widened far beyond the rounding of
// these sums and of the tests they stand for; false when nothing is left.
bool narrowTo(double c, double d, double a, double b, double& lo, double& hi) {
  const double room = 1e-6 * (1.0 + std::fabs(a) + std::fabs(b) + std::fabs(d));
  a -= room, b += room;
  if (c == 0.0) return d >= a && d <= b;
  double from = (a - d) / c, to = (b - d) / c;
  if (c < 0.0) std::swap(from, to);
  lo = std::max(lo, from);
  hi = std::min(hi, to);
  return lo <= hi;
}

// The pixels of the square (x, y) +- r can touch, clipped to the picture.
PixelBox squareBox(double x, double y, double r, int width, int height) {
  if (!(r > 0.0)) return {0, -1, 0, -1};
  const double w = width, h = height;
  return {std::max(floorSmall(std::clamp(x - r, -1.0, w)), 0),
          std::min(ceilSmall(std::clamp(x + r, -1.0, w)) - 1, width - 1),
          std::max(floorSmall(std::clamp(y - r, -1.0, h)), 0),
          std::min(ceilSmall(std::clamp(y + r, -1.0, h)) - 1, height - 1)};
}

// The pixels a disc's outer circle can touch, clipped to the picture.
PixelBox discBox(const Disc& d, int width, int height) { return squareBox(d.x, d.y, d.r, width, height); }

// The pixels disc i and the half bonds made with it can touch.
PixelBox listingBox(const Picture& p, std::size_t i, const PixelBox& disc) {
  const double reach = p.rasterHalfBonds ? p.rasterHalfBonds->reach(i) : 0.0;
  if (!(reach > 0.0)) return disc;
  const Disc& d = p.discs[i];
  const PixelBox halves = squareBox(d.x, d.y, reach, p.width, p.height);
  if (disc.x0 > disc.x1 || disc.y0 > disc.y1) return halves;
  if (halves.x0 > halves.x1 || halves.y0 > halves.y1) return disc;
  return {std::min(disc.x0, halves.x0), std::max(disc.x1, halves.x1), std::min(disc.y0, halves.y0),
          std::max(disc.y1, halves.y1)};
}

// A disc as a tile lists it: its place and size, its pixel box and its colours (no
// initialisers: the lists are written in full, and clearing a million of them first
// costs). The fill is looked up once per disc as it is listed: looking it up per atom
// as the tiles are drawn would read the discs and the atoms' colours far apart.
struct TileDisc {
  double x, y, r;
  PixelBox box;
  std::uint32_t index;  // place in the drawing order, for the lines between discs (fewer than 2^31 discs)
  std::uint32_t look;   // the fill colour in the low 24 bits, the species (below 256) in the high 8
  std::size_t species() const { return look >> 24; }
  Colour fill() const { return look & 0xFFFFFFu; }
};

static_assert(kSpeciesCapacity <= 256, "a species fits the high byte of a listed disc's look");

std::uint32_t lookOf(const Picture& p, const Disc& disc) {
  const auto sp = static_cast<std::size_t>(std::clamp(disc.species, 0, kSpeciesCapacity - 1));
  const auto atom = static_cast<std::size_t>(disc.atom);
  const Colour fill = atom < p.atomFill.size() ? p.atomFill[atom] : p.fill[sp];
  return (fill & 0xFFFFFFu) | static_cast<std::uint32_t>(sp) << 24;
}

// The discs of each tile, nearest first: a disc is listed in every tile its box, or that
// of the half bonds the rasteriser makes with it, meets, up to the first disc that
// covers the whole tile (nothing behind it can show). The lists
// hold copies, read in order, rather than indices into the depth-ordered discs. Offsets
// are 64-bit: a large picture of large discs lists billions.
static_assert(sizeof(TileDisc) == 48, "a disc of the lists takes no more for its place");

struct TileLists {
  int columns = 0, rows = 0;
  std::vector<std::size_t> start;  // per tile, into the listings of all tiles; one more at the end
  // The listings of the tiles of one band of rows, from start[first tile of the band] on.
  std::size_t first = 0;
  std::unique_ptr<TileDisc[]> discs;
  std::size_t capacity = 0;
};

// True when every pixel of the tile's pixels x0..x1, y0..y1 lies wholly inside the disc:
// the same sums as ExactCircle::coverage's test for a full pixel, at the farthest corner.
bool coversTile(const TileDisc& d, int x0, int x1, int y0, int y1) {
  const double fu = std::max(-(x0 - d.x), (x1 - d.x) + 1.0), fv = std::max(-(y0 - d.y), (y1 - d.y) + 1.0);
  return fu * fu + fv * fv <= d.r * d.r;
}

// Calls list(tile, disc) for each tile of the rows rowBegin..rowEnd - 1 a disc is listed
// in, nearest disc first. A tile's listings depend on its own discs alone, so they are
// the same whichever rows are listed with it.
template <class List>
void forEachListing(const Picture& p, int columns, int rowBegin, int rowEnd, const CancelFlag* flag, const List& list) {
  const int rows = rowEnd - rowBegin;
  std::vector<std::uint8_t> covered(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  std::vector<int> coveredInRow(static_cast<std::size_t>(rows), 0);
  for (std::size_t i = p.discs.size(); i-- > 0;) {
    if (i % kDiscsPerLook == 0) throwIfCancelled(flag);
    const Disc& disc = p.discs[i];
    const TileDisc d{disc.x,         disc.y, disc.r, discBox(disc, p.width, p.height), static_cast<std::uint32_t>(i),
                     lookOf(p, disc)};
    const PixelBox b = listingBox(p, i, d.box);
    if (b.x0 > b.x1 || b.y0 > b.y1) continue;
    const int tyEnd = std::min(b.y1 / kTile + 1, rowEnd);
    for (int ty = std::max(b.y0 / kTile, rowBegin); ty < tyEnd; ++ty) {
      const auto row = static_cast<std::size_t>(ty - rowBegin);
      if (coveredInRow[row] == columns) continue;
      const int top = ty * kTile, bottom = std::min(top + kTile, p.height) - 1;
      for (int tx = b.x0 / kTile; tx <= b.x1 / kTile; ++tx) {
        const std::size_t local = row * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tx);
        if (covered[local]) continue;
        list(static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tx), d);
        const int left = tx * kTile, right = std::min(left + kTile, p.width) - 1;
        if (coversTile(d, left, right, top, bottom)) {
          covered[local] = 1;
          ++coveredInRow[row];
        }
      }
    }
  }
}

// Counts the listings of every tile; the lists themselves are made a band at a time.
TileLists countListings(const Picture& p, std::uint64_t imageBytes, const CancelFlag* flag) {
  TileLists t;
  t.columns = (p.width + kTile - 1) / kTile;
  t.rows = (p.height + kTile - 1) / kTile;
  t.start.assign(static_cast<std::size_t>(t.columns) * static_cast<std::size_t>(t.rows) + 1, 0);
  forEachListing(p, t.columns, 0, t.rows, flag, [&](std::size_t tile, const TileDisc&) { ++t.start[tile + 1]; });
  for (std::size_t i = 1; i < t.start.size(); ++i) t.start[i] += t.start[i - 1];
  // What all the lists at once would take: the cap stays the same however they are made.
  const std::uint64_t bytes = imageBytes + t.start.back() * sizeof(TileDisc) + t.start.size() * sizeof(std::size_t);
  if (bytes > kRasterMemoryCap) throw PictureTooLarge(bytes);
  return t;
}

// The last row + 1 of the band from rowBegin on: rows while their listings stay within
// bandListings, and at least one.
int bandEnd(const TileLists& t, int rowBegin, std::size_t bandListings) {
  const auto at = [&](int row) { return t.start[static_cast<std::size_t>(row) * static_cast<std::size_t>(t.columns)]; };
  int row = rowBegin + 1;
  while (row < t.rows && at(row + 1) - at(rowBegin) <= bandListings) ++row;
  return row;
}

// The lists of the tiles of rows rowBegin..rowEnd - 1.
void listBand(const Picture& p, TileLists& t, int rowBegin, int rowEnd, const CancelFlag* flag) {
  const std::size_t firstTile = static_cast<std::size_t>(rowBegin) * static_cast<std::size_t>(t.columns);
  const std::size_t endTile = static_cast<std::size_t>(rowEnd) * static_cast<std::size_t>(t.columns);
  t.first = t.start[firstTile];
  const std::size_t count = t.start[endTile] - t.first;
  if (count > t.capacity) {
    t.discs.reset();
    t.discs = std::make_unique_for_overwrite<TileDisc[]>(count);
    t.capacity = count;
  }
  std::vector<std::size_t> next(t.start.begin() + std::ptrdiff_t(firstTile), t.start.begin() + std::ptrdiff_t(endTile));
  forEachListing(p, t.columns, rowBegin, rowEnd, flag,
                 [&](std::size_t tile, const TileDisc& d) { t.discs[next[tile - firstTile]++ - t.first] = d; });
}

// The lines of each tile, as indices into the picture's lines in drawing order: a line is
// listed in every tile its box (with its half width and a unit's margin) meets.
struct TileLineLists {
  std::vector<std::size_t> start;  // per tile, into index; one more at the end
  std::vector<std::uint32_t> index;
};

template <class Visit>
void forEachLineTile(const Picture& p, int columns, int rows, const Visit& visit) {
  for (std::size_t n = 0; n < p.lines.size(); ++n) {
    const Picture::Line& l = p.lines[n];
    const double margin = l.width / 2 + 2.0;
    const double x0 = std::min(l.from.x, l.to.x) - margin, x1 = std::max(l.from.x, l.to.x) + margin;
    const double y0 = std::min(l.from.y, l.to.y) - margin, y1 = std::max(l.from.y, l.to.y) + margin;
    if (!(x1 >= 0.0 && y1 >= 0.0 && x0 < p.width && y0 < p.height)) continue;  // off the picture, or not finite
    const int tx0 = static_cast<int>(std::max(x0, 0.0)) / kTile,
              tx1 = std::min(static_cast<int>(std::min(x1, double(p.width))) / kTile, columns - 1);
    const int ty0 = static_cast<int>(std::max(y0, 0.0)) / kTile,
              ty1 = std::min(static_cast<int>(std::min(y1, double(p.height))) / kTile, rows - 1);
    for (int ty = ty0; ty <= ty1; ++ty)
      for (int tx = tx0; tx <= tx1; ++tx)
        visit(static_cast<std::size_t>(ty) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(tx), n);
  }
}

TileLineLists binLines(const Picture& p, int columns, int rows) {
  TileLineLists t;
  t.start.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
  forEachLineTile(p, columns, rows, [&](std::size_t tile, std::size_t) { ++t.start[tile + 1]; });
  for (std::size_t i = 1; i < t.start.size(); ++i) t.start[i] += t.start[i - 1];
  t.index.resize(t.start.back());
  std::vector<std::size_t> next(t.start.begin(), t.start.end() - 1);
  forEachLineTile(p, columns, rows,
                  [&](std::size_t tile, std::size_t n) { t.index[next[tile]++] = static_cast<std::uint32_t>(n); });
  return t;
}

// One tile of the picture being composited, nearest first.
class TileCanvas {
 public:
  explicit TileCanvas(const Picture& p) : p_(p) {}

  void begin(int left, int top) {
    left_ = left, top_ = top;
    right_ = std::min(left + kTile, p_.width) - 1;
    bottom_ = std::min(top + kTile, p_.height) - 1;
    open_ = (right_ - left_ + 1) * (bottom_ - top_ + 1);
    cleared_ = false;
    const int columns = right_ - left_ + 1;
    const std::uint32_t row = columns >= kTile ? ~std::uint32_t{0} : (std::uint32_t{1} << columns) - 1;
    for (int y = 0; y < kTile; ++y) openBits_[static_cast<std::size_t>(y)] = y <= bottom_ - top_ ? row : 0;
  }

  /// True when a pixel of the box x0..x1, y0..y1 (clipped to the tile) is not yet fully covered.
  bool anyOpen(int x0, int x1, int y0, int y1) const {
    x0 = std::max(x0, left_), x1 = std::min(x1, right_), y0 = std::max(y0, top_), y1 = std::min(y1, bottom_);
    if (x0 > x1 || y0 > y1) return false;
    const std::uint32_t columns = columnBits(x0 - left_, x1 - left_);
    for (int y = y0; y <= y1; ++y)
      if (openBits_[static_cast<std::size_t>(y - top_)] & columns) return true;
    return false;
  }

  /// True once every pixel of the tile is fully covered: nothing behind can show.
  bool full() const { return open_ == 0; }

  // The disc as its outline's colour over its outer circle and its fill over the inner
  // one, each pixel weighted by the exact areas (the ring is the difference).
  void disc(const TileDisc& d) {
    PixelBox b = d.box;
    b = {std::max(b.x0, left_), std::min(b.x1, right_), std::max(b.y0, top_), std::min(b.y1, bottom_)};
    if (b.x0 > b.x1 || b.y0 > b.y1) return;
    clearOnce();
    if (boxCovered(b)) return;
    const double ring = std::min(kPictureOutline.width, d.r), inner = d.r - ring;
    outer_.prepare(d.x, d.y, d.r, b.x0, b.x1, b.y0, b.y1);
    if (inner > 0.0) inner_.prepare(d.x, d.y, inner, b.x0, b.x1, b.y0, b.y1);
    const Rgbf line = toRgbf(p_.line[d.species()]);
    const Colour fillColour = d.fill();
    Rgbf fill = toRgbf(fillColour);
    const std::array<GradientStop, 3> stops = p_.shaded ? sphereStops(fillColour) : std::array<GradientStop, 3>{};
    const double path = paintedCircle(d.r, kPictureOutline).pathRadius;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) {
        Accum& px = at(x, y);
        if (px.a >= 1.0f) continue;
        const float a = static_cast<float>(outer_.coverage(x, y));
        if (a <= 0.0f) continue;
        const float ai = inner > 0.0 ? static_cast<float>(inner_.coverage(x, y)) : 0.0f;
        if (p_.shaded && ai > 0.0f) {
          const double t = sphereGradientPosition((x + 0.5 - d.x) / path, (y + 0.5 - d.y) / path);
          fill = toRgbf(sphereColourAt(stops, t));
        }
        const float ar = a - ai;
        take(px, ai * fill.r + ar * line.r, ai * fill.g + ar * line.g, ai * fill.b + ar * line.b, a);
      }
  }

  // A line with butt ends, coverage counted on 4 x 4 points per pixel; a line wider
  // than two units takes its outline colour in the unit along each side, and a half bond
  // of a shaded picture is shaded across inside it, as a cylinder (at each pixel's centre).
  void line(const Picture::Line& l) {
    const PicturePoint s = l.from, e = l.to;
    const double dx = e.x - s.x, dy = e.y - s.y;
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(l.width)) return;
    const double half = l.width / 2, innerHalf = l.width > 2.0 ? half - 1.0 : half;
    // Lines whose box misses the tile, or tiles farther from the line than their half
    // diagonal (and the half width), are passed over; so are lines over covered pixels.
    if (std::min(s.x, e.x) - half > right_ + 1 || std::max(s.x, e.x) + half < left_ ||
        std::min(s.y, e.y) - half > bottom_ + 1 || std::max(s.y, e.y) + half < top_)
      return;
    const int x0 = static_cast<int>(std::max(double(left_), std::floor(std::min(s.x, e.x) - half - 1)));
    const int x1 = static_cast<int>(std::min(double(right_), std::ceil(std::max(s.x, e.x) + half + 1)));
    const int y0 = static_cast<int>(std::max(double(top_), std::floor(std::min(s.y, e.y) - half - 1)));
    const int y1 = static_cast<int>(std::min(double(bottom_), std::ceil(std::max(s.y, e.y) + half + 1)));
    if (x0 > x1 || !anyOpen(x0, x1, y0, y1)) return;
    const double length = std::hypot(dx, dy);
    if (!(length > 0.0) || !std::isfinite(length)) return;
    const double nx = -dy / length, ny = dx / length;  // unit normal
    const double cx = (left_ + right_ + 1) / 2.0 - s.x, cy = (top_ + bottom_ + 1) / 2.0 - s.y;
    if (std::fabs(cx * nx + cy * ny) > kTile * 0.75 + half) return;
    clearOnce();
    Rgbf c = toRgbf(l.colour);
    const Rgbf o = toRgbf(l.outline);
    const bool shaded = p_.shaded && l.kind == LineKind::HalfBond && l.width > 2.0;
    const double focus = shaded ? stickFocus(nx, ny) : 0.0;
    const std::array<GradientStop, 3> stops = shaded ? sphereStops(l.colour) : std::array<GradientStop, 3>{};
    for (int y = y0; y <= y1; ++y) {
      // The columns whose centres may pass the first test below, a little wide.
      const double rowY = y + 0.5 - s.y;
      double lo = x0 + 0.5 - s.x, hi = x1 + 0.5 - s.x;
      if (!narrowTo(dx, rowY * dy, -kSampleReach * length, (length + kSampleReach) * length, lo, hi) ||
          !narrowTo(nx, rowY * ny, -half - kSampleReach, half + kSampleReach, lo, hi))
        continue;
      const int first = std::max(x0, static_cast<int>(std::ceil(lo - 0.5 + s.x))),
                last = std::min(x1, static_cast<int>(std::floor(hi - 0.5 + s.x)));
      if (first > last) continue;
      const std::uint32_t columns = columnBits(first - left_, last - left_);
      for (std::uint32_t open = openBits_[static_cast<std::size_t>(y - top_)] & columns; open != 0; open &= open - 1) {
        const int x = left_ + std::countr_zero(open);
        Accum& px = at(x, y);
        // Every sample lies within kSampleReach of the pixel's centre: a centre that far
        // outside the stick has none on it, and one that far inside its inner part has all.
        const double centreX = x + 0.5 - s.x, centreY = y + 0.5 - s.y;
        const double centreAlong = (centreX * dx + centreY * dy) / length;
        const double centreAcross = std::fabs(centreX * nx + centreY * ny);
        if (centreAlong < -kSampleReach || centreAlong > length + kSampleReach || centreAcross > half + kSampleReach)
          continue;
        int inside = 16, inner = 16;
        if (centreAlong < kSampleReach || centreAlong > length - kSampleReach ||
            centreAcross > innerHalf - kSampleReach) {
          inside = 0, inner = 0;
          // A centre that far from both ends has every sample between them.
          const bool between = centreAlong >= kSampleReach && centreAlong <= length - kSampleReach;
          for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
              const double qx = x + (sx + 0.5) / 4 - s.x, qy = y + (sy + 0.5) / 4 - s.y;
              const double across = std::fabs(qx * nx + qy * ny);
              bool onLine = between;
              if (!onLine) {
                const double along = (qx * dx + qy * dy) / length;
                onLine = along >= 0 && along <= length;
              }
              inside += onLine && across <= half;
              inner += onLine && across <= innerHalf;
            }
        }
        if (inside == 0) continue;
        if (shaded && inner > 0) {
          const double across = ((x + 0.5 - s.x) * nx + (y + 0.5 - s.y) * ny) / innerHalf;
          c = toRgbf(sphereColourAt(stops, stickGradientPosition(across, focus)));
        }
        const float a = static_cast<float>(inside) / 16.0f, ai = static_cast<float>(inner) / 16.0f, ar = a - ai;
        take(px, ai * c.r + ar * o.r, ai * c.g + ar * o.g, ai * c.b + ar * o.b, a);
      }
    }
  }

  // What is left uncovered takes the colour of the background square or the paper (if
  // any), and the tile goes into the image.
  void finish(PixelImage& image) {
    const bool paper = p_.background || !p_.transparent;
    const Rgbf back = toRgbf(p_.background ? p_.backColour : rgbColour(255, 255, 255));
    const std::size_t pixelBytes = image.alpha ? 4 : 3;
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (int y = top_; y <= bottom_; ++y) {
      std::uint8_t* o = image.bytes.data() + (static_cast<std::size_t>(y) * image.width + left_) * pixelBytes;
      for (int x = left_; x <= right_; ++x) {
        Accum px = cleared_ ? at(x, y) : Accum{};
        if (paper) takeUnder(px, back.r, back.g, back.b, 1.0f);
        // Stored colours are premultiplied; PNG wants them straight.
        const float scale = image.alpha && px.a > 0.0f ? 1.0f / px.a : 1.0f;
        *o++ = byte(px.r * scale);
        *o++ = byte(px.g * scale);
        *o++ = byte(px.b * scale);
        if (image.alpha) *o++ = byte(px.a);
      }
    }
  }

 private:
  Accum& at(int x, int y) { return pixels_[static_cast<std::size_t>((y - top_) * kTile + (x - left_))]; }

  // The pixels are cleared when something first reaches the tile: most tiles of a
  // picture with empty margins never need them.
  void clearOnce() {
    if (cleared_) return;
    pixels_.fill(Accum{});
    cleared_ = true;
  }

  bool boxCovered(const PixelBox& b) {
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x)
        if (at(x, y).a < 1.0f) return false;
    return true;
  }

  // Puts colour (already weighted by its coverage) of coverage a under the pixel.
  void take(Accum& px, float r, float g, float b, float a) {
    takeUnder(px, r, g, b, a);
    if (px.a >= 1.0f) {
      --open_;
      const auto k = static_cast<std::size_t>(&px - pixels_.data());
      openBits_[k / kTile] &= ~(std::uint32_t{1} << (k % kTile));
    }
  }

  // The bits of the columns first..last of a row.
  static std::uint32_t columnBits(int first, int last) {
    const std::uint32_t upTo = last >= kTile - 1 ? ~std::uint32_t{0} : (std::uint32_t{1} << (last + 1)) - 1;
    return upTo & ~((std::uint32_t{1} << first) - 1);
  }

  const Picture& p_;
  int left_ = 0, top_ = 0, right_ = -1, bottom_ = -1;
  int open_ = 0;
  bool cleared_ = false;
  std::array<Accum, kTile * kTile> pixels_{};
  // Per row of the tile, a bit for each pixel not yet fully covered.
  std::array<std::uint32_t, kTile> openBits_{};
  ExactCircle outer_, inner_;
};

}  // namespace

double discPixelCoverage(double cx, double cy, double r, int x0, int y0) {
  ExactCircle circle;
  circle.prepare(cx, cy, r, x0, x0, y0, y0);
  return circle.coverage(x0, y0);
}

PictureTooLarge::PictureTooLarge(std::uint64_t needed) : bytes(needed) {}

const char* PictureTooLarge::what() const noexcept { return "picture too large"; }

PixelImage rasterisePicture(const Picture& p) { return rasterisePicture(p, kBandListings); }

PixelImage rasterisePicture(const Picture& p, std::size_t bandListings) {
  PixelImage image;
  if (p.width <= 0 || p.height <= 0) return image;
  const std::uint64_t imageBytes =
      static_cast<std::uint64_t>(p.width) * static_cast<std::uint64_t>(p.height) * (p.transparent ? 4u : 3u);
  // The lists first: they tell whether the whole fits under the cap before the pixels
  // take their share.
  // Cancel is looked at between tiles, on every thread (the flag is this thread's).
  const CancelFlag* flag = currentCancelFlag();
  TileLists tiles;
  {
    const ProgressStage listing(0.0, kListingShare);
    tiles = countListings(p, imageBytes, flag);
  }
  const TileLineLists lines = binLines(p, tiles.columns, tiles.rows);
  const ProgressStage drawing(kListingShare, 1.0);
  image.width = p.width, image.height = p.height, image.alpha = p.transparent;
  image.bytes.resize(static_cast<std::size_t>(imageBytes));
  const int tileCount = tiles.columns * tiles.rows;
  const int reportEvery = std::max(tileCount / 100, 1);
  std::atomic<int> nextTile{0};
  int bandTiles = 0;  // the tiles of the band listed: nextTile .. bandTiles - 1
  auto work = [&](bool reports) {
    TileCanvas canvas(p);
    std::vector<Picture::Line> halves;
    for (int tile = nextTile++; tile < bandTiles; tile = nextTile++) {
      throwIfCancelled(flag);
      // The calling thread tells the share of the tiles taken; its listener is its own.
      if (reports && tile % reportEvery == 0) reportProgress(double(tile) / tileCount);
      canvas.begin(tile % tiles.columns * kTile, tile / tiles.columns * kTile);
      // Nearest first: the discs as listed, each after the lines drawn after it.
      const std::size_t t = static_cast<std::size_t>(tile);
      const std::uint32_t* mine = lines.index.data() + lines.start[t];
      std::size_t k = lines.start[t + 1] - lines.start[t];
      auto linesAfter = [&](std::size_t discIndex) {
        for (; k > 0 && p.lines[mine[k - 1]].afterDiscs > discIndex; --k) canvas.line(p.lines[mine[k - 1]]);
      };
      const TileDisc* listed = tiles.discs.get() - tiles.first;
      for (std::size_t i = tiles.start[t]; i < tiles.start[t + 1] && !canvas.full(); ++i) {
        linesAfter(listed[i].index);
        canvas.disc(listed[i]);
        // The disc's half bonds lie under it and over everything drawn before it.
        if (p.rasterHalfBonds && !canvas.full()) {
          // Its halves show only where they reach an open pixel.
          const Disc& d = p.discs[listed[i].index];
          const PixelBox near = squareBox(d.x, d.y, p.rasterHalfBonds->reach(listed[i].index), p.width, p.height);
          if (canvas.anyOpen(near.x0, near.x1, near.y0, near.y1)) {
            p.rasterHalfBonds->halvesOf(p, listed[i].index, halves);
            for (const Picture::Line& half : halves) canvas.line(half);
          }
        }
      }
      if (!canvas.full()) linesAfter(0);
      for (; k > 0 && !canvas.full(); --k) canvas.line(p.lines[mine[k - 1]]);
      canvas.finish(image);
    }
  };
  // Tiles are independent: large pictures share them out among the cores; small ones
  // (a frame of a batch, one process per core) stay on one thread.
  const bool large = static_cast<std::int64_t>(p.width) * p.height >= kThreadedPixels;
  const unsigned threads = large ? std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads) : 1u;
  for (int row = 0; row < tiles.rows;) {
    const int end = bandEnd(tiles, row, bandListings);
    listBand(p, tiles, row, end, flag);
    nextTile = row * tiles.columns;
    bandTiles = end * tiles.columns;
    runInParts(static_cast<int>(threads), [&](int part) { work(part == 0); });
    row = end;
  }
  if (p.legend) paintLegend(image, *p.legend);
  reportProgress(1.0);
  return image;
}
