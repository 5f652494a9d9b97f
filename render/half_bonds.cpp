#include "render/half_bonds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

#include "model/parallel_parts.h"
#include "render/disc_batch.h"
#include "render/nearest_cover.h"

namespace {

bool drawnBond(const PictureInput& in, const Bond& bond) {
  return bond.a >= 0 && bond.b >= 0 && bond.a < in.atomCount && bond.b < in.atomCount && bond.a != bond.b &&
         drawnSpeciesOf(in, bond.a) >= 0 && drawnSpeciesOf(in, bond.b) >= 0;
}

// The bonds of each atom, as indices into in.bonds: those of atom a are
// entries [start[a], start[a + 1]) of list.
struct BondsPerAtom {
  std::vector<int> start, list;
};

BondsPerAtom bondsPerAtom(const PictureInput& in) {
  BondsPerAtom per;
  const auto atoms = static_cast<std::size_t>(in.atomCount);
  per.start.assign(atoms + 1, 0);
  auto drawn = [&](const Bond& bond) { return drawnBond(in, bond); };
  for (int k = 0; k < in.bondCount; ++k)
    if (drawn(in.bonds[k])) {
      ++per.start[static_cast<std::size_t>(in.bonds[k].a) + 1];
      ++per.start[static_cast<std::size_t>(in.bonds[k].b) + 1];
    }
  for (std::size_t a = 1; a <= atoms; ++a) per.start[a] += per.start[a - 1];
  per.list.resize(static_cast<std::size_t>(per.start[atoms]));
  std::vector<int> next(per.start.begin(), per.start.end() - 1);
  for (int k = 0; k < in.bondCount; ++k)
    if (drawn(in.bonds[k])) {
      per.list[static_cast<std::size_t>(next[static_cast<std::size_t>(in.bonds[k].a)]++)] = k;
      per.list[static_cast<std::size_t>(next[static_cast<std::size_t>(in.bonds[k].b)]++)] = k;
    }
  return per;
}

// What the halves of one disc share: its perspective width, colours and depth.
struct DiscStick {
  ProjectedPoint centre;
  double width = 0.0;  // not finite: the disc draws no halves
};

DiscStick discStickOf(const PictureInput& in, const PictureFrame& frame, const Disc& disc) {
  const auto a = static_cast<std::size_t>(disc.atom);
  DiscStick stick;
  stick.centre = projectPoint(in, frame, in.x[a], in.y[a], in.z[a]);
  // The stick's radius in perspective at its atom, as the disc's radius is; at least
  // a line one unit wide.
  stick.width = std::max(2.0 * in.bondRadius * stick.centre.P * frame.scale, 1.0);
  return stick;
}

// The place where the half of disc's atom along bond ends (the projected middle of the
// bond towards the partner's image); nothing when it has no place to be drawn.
std::optional<PicturePoint> halfEnd(const PictureInput& in, const PictureFrame& frame, std::size_t a,
                                    const Bond& bond) {
  // The partner is b moved by the image for atom a, and a moved back by it for b.
  const bool first = static_cast<std::size_t>(bond.a) == a;
  const auto other = static_cast<std::size_t>(first ? bond.b : bond.a);
  const double sign = first ? 1.0 : -1.0;
  std::array<double, 3> shift{};
  if (in.cell)
    for (int c = 0; c < 3; ++c)
      shift[static_cast<std::size_t>(c)] = sign * (bond.image[0] * in.cell->a[static_cast<std::size_t>(c)] +
                                                   bond.image[1] * in.cell->b[static_cast<std::size_t>(c)] +
                                                   bond.image[2] * in.cell->c[static_cast<std::size_t>(c)]);
  else if (bond.image[0] != 0 || bond.image[1] != 0 || bond.image[2] != 0)
    return std::nullopt;  // an image without a cell to move by: no place to draw it
  const double mx = (in.x[a] + in.x[other] + shift[0]) / 2;
  const double my = (in.y[a] + in.y[other] + shift[1]) / 2;
  const double mz = (in.z[a] + in.z[other] + shift[2]) / 2;
  const ProjectedPoint middle = projectPoint(in, frame, mx, my, mz);
  if (middle.behindEye || !std::isfinite(middle.place.x) || !std::isfinite(middle.place.y)) return std::nullopt;
  return middle.place;
}

// A half that stays inside its own disc, drawn just before it, never shows.
bool insideOwnDisc(const Disc& disc, PicturePoint end, double width) {
  const double ux = end.x - disc.x, uy = end.y - disc.y;
  return ux * ux + uy * uy + width * width / 4 <= disc.r * disc.r;
}

// The half bond of disc i (of the picture) along bond, ending at end.
Picture::Line halfLine(const PictureInput& in, const Picture& picture, std::size_t i, const DiscStick& stick,
                       PicturePoint end, double lineOffset) {
  const Disc& disc = picture.discs[i];
  const auto sp = static_cast<std::size_t>(disc.species);
  Picture::Line line;
  line.from = {disc.x + lineOffset, disc.y + lineOffset};
  line.to = {end.x + lineOffset, end.y + lineOffset};
  line.colour = picture.fillOf(disc);
  line.stored = picture.atomFill.empty() ? StoredColour{in.styles[sp].fillR, in.styles[sp].fillG, in.styles[sp].fillB}
                                         : storedColourOf(line.colour);
  line.kind = LineKind::HalfBond;
  line.depth = in.eyeDistance - stick.centre.t;
  line.afterDiscs = i;
  line.width = stick.width;
  line.outline = picture.line[sp];
  line.storedOutline = {in.styles[sp].lineR, in.styles[sp].lineG, in.styles[sp].lineB};
  return line;
}

// The cell edges came first, in drawing order: the half bonds after them join them.
void mergeWithEdges(Picture& picture, std::size_t edges) {
  if (edges == 0) return;
  std::inplace_merge(picture.lines.begin(), picture.lines.begin() + static_cast<std::ptrdiff_t>(edges),
                     picture.lines.end(),
                     [](const Picture::Line& x, const Picture::Line& y) { return x.afterDiscs < y.afterDiscs; });
}

}  // namespace

void addHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset, Picture& picture) {
  if (in.bonds == nullptr || in.bondCount <= 0 || picture.discs.empty()) return;
  const BondsPerAtom per = bondsPerAtom(in);
  if (per.list.empty()) return;
  const std::size_t edges = picture.lines.size();
  picture.lines.reserve(edges + per.list.size());
  for (std::size_t i = 0; i < picture.discs.size(); ++i) {
    const Disc& disc = picture.discs[i];
    const auto a = static_cast<std::size_t>(disc.atom);
    const DiscStick stick = discStickOf(in, frame, disc);
    if (!std::isfinite(stick.width)) continue;
    for (int e = per.start[a]; e < per.start[a + 1]; ++e) {
      const Bond& bond = in.bonds[per.list[static_cast<std::size_t>(e)]];
      const std::optional<PicturePoint> end = halfEnd(in, frame, a, bond);
      if (!end || insideOwnDisc(disc, *end, stick.width)) continue;
      picture.lines.push_back(halfLine(in, picture, i, stick, *end, lineOffset));
    }
  }
  mergeWithEdges(picture, edges);
}

namespace {

// The rectangle of a stick from s to e, grown by across on each side (beyond its half
// width) and by along beyond each end.
std::array<PicturePoint, 4> grownStick(PicturePoint s, PicturePoint e, double across, double along) {
  const double dx = e.x - s.x, dy = e.y - s.y, length = std::hypot(dx, dy);
  const double ux = length > 0.0 ? dx / length : 1.0, uy = length > 0.0 ? dy / length : 0.0;
  const double nx = -uy * across, ny = ux * across, ax = ux * along, ay = uy * along;
  return {PicturePoint{s.x - ax + nx, s.y - ay + ny}, PicturePoint{e.x + ax + nx, e.y + ay + ny},
          PicturePoint{e.x + ax - nx, e.y + ay - ny}, PicturePoint{s.x - ax - nx, s.y - ay - ny}};
}

// How far the pixels a stick of width may take reach beyond its rectangle, across
// (beyond its half width) and along. The rasteriser samples inside the rectangle itself;
// an aliased stick has square caps, its width rounded and whole pixels by their centres.
struct StickReach {
  double across, along;
};

StickReach stickReach(DiscPixels rule, double width, double magnitude) {
  // Far above the rounding of the places, and of the rasteriser's own sums.
  const double slack = 1e-6 + 1e-9 * magnitude;
  if (rule == DiscPixels::WholeArea) return {slack, slack};
  return {2.5 + slack, width / 2 + 2.5 + slack};
}

// Every disc's place in the drawing order by its atom; empty when an atom has two
// discs (the draw order names it twice), which the culling below does not follow.
std::vector<std::int32_t> discsByAtom(const PictureInput& in, const std::vector<Disc>& discs) {
  std::vector<std::int32_t> discOf(static_cast<std::size_t>(in.atomCount), -1);
  for (std::size_t i = 0; i < discs.size(); ++i) {
    std::int32_t& slot = discOf[static_cast<std::size_t>(discs[i].atom)];
    if (slot >= 0) return {};
    slot = static_cast<std::int32_t>(i);
  }
  return discOf;
}

// The cover of the picture's discs as its pixels take them.
NearestCover coverOf(const Picture& picture, const PictureFrame& frame, const PixelCulling& culling) {
  NearestCover cover(culling.width, culling.height, culling.rule);
  for (std::size_t i = picture.discs.size(); i-- > 0;) {
    const Disc& d = picture.discs[i];
    const auto index = static_cast<std::int32_t>(i);
    if (culling.rule == DiscPixels::WholeArea) {
      cover.paint(index, d.x, d.y, d.r);
      continue;
    }
    // An aliased disc is the ellipse inscribed in its whole-unit box: the circle of its
    // shorter axis lies inside it.
    const std::optional<EllipseFigure> f = discFigure(d, frame.ySign, 0, 0);
    if (!f) continue;
    const double left = std::min(f->left, f->right), right = std::max(f->left, f->right);
    const double top = std::min(f->top, f->bottom), bottom = std::max(f->top, f->bottom);
    cover.paint(index, (left + right) / 2, (top + bottom) / 2, std::min(right - left, bottom - top) / 2);
  }
  cover.finish();
  return cover;
}

constexpr std::size_t kBondsPerPart = 50'000;
constexpr int kMaxParts = 8;

}  // namespace

void addVisibleHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                         const PixelCulling& culling, Picture& picture) {
  if (in.bonds == nullptr || in.bondCount <= 0 || picture.discs.empty()) return;
  const std::vector<Disc>& discs = picture.discs;
  const std::vector<std::int32_t> discOf =
      discs.size() < std::size_t{INT32_MAX} ? discsByAtom(in, discs) : std::vector<std::int32_t>{};
  if (discOf.empty()) {
    addHalfBonds(in, frame, lineOffset, picture);
    return;
  }
  const NearestCover cover = coverOf(picture, frame, culling);
  // Each disc's stick width, negative for an atom at or behind the eye, NaN for none.
  std::vector<double> widths(discs.size());
  const int discParts = partsFor(discs.size(), kBondsPerPart, kMaxParts);
  runInParts(discParts, [&](int k) {
    const std::size_t end = discs.size() * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(discParts);
    for (std::size_t i = discs.size() * static_cast<std::size_t>(k) / static_cast<std::size_t>(discParts); i < end;
         ++i) {
      const DiscStick stick = discStickOf(in, frame, discs[i]);
      widths[i] = !std::isfinite(stick.width) ? NAN : stick.centre.behindEye ? -stick.width : stick.width;
    }
  });
  // The halves that may show, as (disc << 32 | bond), found in parts.
  const auto bondCount = static_cast<std::size_t>(in.bondCount);
  const int parts = partsFor(bondCount, kBondsPerPart, kMaxParts);
  std::vector<std::vector<std::uint64_t>> shown(static_cast<std::size_t>(parts));
  runInParts(parts, [&](int k) {
    std::vector<std::uint64_t>& mine = shown[static_cast<std::size_t>(k)];
    const std::size_t end = bondCount * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(parts);
    for (std::size_t j = bondCount * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts); j < end; ++j) {
      const Bond& bond = in.bonds[j];
      if (!drawnBond(in, bond)) continue;
      const std::int32_t ends[2] = {discOf[static_cast<std::size_t>(bond.a)], discOf[static_cast<std::size_t>(bond.b)]};
      bool hidden[2] = {ends[0] < 0, ends[1] < 0};
      if (hidden[0] && hidden[1]) continue;
      // Both atoms in front of the eye: the middle projects onto the line between their
      // discs, and both halves lie within the box of the two centres.
      if (!hidden[0] && !hidden[1] && bond.image[0] == 0 && bond.image[1] == 0 && bond.image[2] == 0) {
        const Disc &da = discs[static_cast<std::size_t>(ends[0])], &db = discs[static_cast<std::size_t>(ends[1])];
        const double wa = widths[static_cast<std::size_t>(ends[0])], wb = widths[static_cast<std::size_t>(ends[1])];
        if (wa > 0.0 && wb > 0.0) {
          const double magnitude = std::fabs(da.x) + std::fabs(da.y) + std::fabs(db.x) + std::fabs(db.y) + wa + wb;
          const StickReach reach = stickReach(culling.rule, std::max(wa, wb), magnitude);
          const double grow = std::max(wa, wb) / 2 + reach.across + reach.along;
          const double left = std::min(da.x, db.x) + lineOffset - grow,
                       right = std::max(da.x, db.x) + lineOffset + grow;
          const double top = std::min(da.y, db.y) + lineOffset - grow,
                       bottom = std::max(da.y, db.y) + lineOffset + grow;
          for (int e = 0; e < 2; ++e) hidden[e] = cover.hidesBox(left, top, right, bottom, ends[e]);
          if (hidden[0] && hidden[1]) continue;
        }
      }
      for (int e = 0; e < 2; ++e) {
        if (hidden[e]) continue;
        const auto i = static_cast<std::size_t>(ends[e]);
        const double width = std::fabs(widths[i]);
        if (!std::isfinite(width)) continue;
        const Disc& disc = discs[i];
        const std::optional<PicturePoint> halfWay =
            halfEnd(in, frame, static_cast<std::size_t>(e == 0 ? bond.a : bond.b), bond);
        if (!halfWay) continue;
        const PicturePoint from{disc.x + lineOffset, disc.y + lineOffset};
        const PicturePoint to{halfWay->x + lineOffset, halfWay->y + lineOffset};
        const StickReach reach = stickReach(
            culling.rule, width, std::fabs(from.x) + std::fabs(from.y) + std::fabs(to.x) + std::fabs(to.y) + width);
        if (!cover.hides(grownStick(from, to, width / 2 + reach.across, reach.along), ends[e]))
          mine.push_back(std::uint64_t(i) << 32 | j);
      }
    }
  });
  std::vector<std::uint64_t> halves;
  for (std::vector<std::uint64_t>& part : shown) halves.insert(halves.end(), part.begin(), part.end());
  // In drawing order: by disc, and each disc's halves in the order of its bonds.
  std::sort(halves.begin(), halves.end());
  const std::size_t edges = picture.lines.size();
  picture.lines.reserve(edges + halves.size());
  for (const std::uint64_t half : halves) {
    const auto i = static_cast<std::size_t>(half >> 32);
    const Disc& disc = discs[i];
    const DiscStick stick = discStickOf(in, frame, disc);
    const std::optional<PicturePoint> end =
        halfEnd(in, frame, static_cast<std::size_t>(disc.atom), in.bonds[half & 0xFFFFFFFFu]);
    if (!end || insideOwnDisc(disc, *end, stick.width)) continue;
    picture.lines.push_back(halfLine(in, picture, i, stick, *end, lineOffset));
  }
  mergeWithEdges(picture, edges);
}

namespace {

// Discs a part of the reaches takes at least.
constexpr std::size_t kDiscsPerPart = 20'000;

// How far beyond a half's own ends, and its half width, the rasteriser may touch a
// pixel: a unit for its box and one for the rounding to whole pixels, and room for the sums.
constexpr double kReachMargin = 2.001;

}  // namespace

namespace {

// The longest half of a bond that can be drawn, in model units (0 without any).
double longestHalf(const PictureInput& in) {
  const auto count = static_cast<std::size_t>(in.bondCount);
  const int parts = partsFor(count, kBondsPerPart, kMaxParts);
  std::vector<double> longest(static_cast<std::size_t>(parts), 0.0);
  runInParts(parts, [&](int k) {
    double squared = 0.0;
    const std::size_t end = count * static_cast<std::size_t>(k + 1) / static_cast<std::size_t>(parts);
    for (std::size_t j = count * static_cast<std::size_t>(k) / static_cast<std::size_t>(parts); j < end; ++j) {
      const Bond& bond = in.bonds[j];
      if (bond.a < 0 || bond.b < 0 || bond.a >= in.atomCount || bond.b >= in.atomCount) continue;
      const auto a = static_cast<std::size_t>(bond.a), b = static_cast<std::size_t>(bond.b);
      std::array<double, 3> d{in.x[b] - in.x[a], in.y[b] - in.y[a], in.z[b] - in.z[a]};
      if (in.cell)
        for (std::size_t c = 0; c < 3; ++c)
          d[c] += bond.image[0] * in.cell->a[c] + bond.image[1] * in.cell->b[c] + bond.image[2] * in.cell->c[c];
      squared = std::max(squared, d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    }
    longest[static_cast<std::size_t>(k)] = squared;
  });
  return std::sqrt(*std::max_element(longest.begin(), longest.end())) / 2;
}

double rowLength(const double (&row)[3]) { return std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]); }

}  // namespace

RasterHalfBonds::RasterHalfBonds(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                                 const Picture& picture)
    : in_(in), frame_(frame), lineOffset_(lineOffset) {
  if (in.bonds == nullptr || in.bondCount <= 0 || picture.discs.empty()) return;
  BondsPerAtom per = bondsPerAtom(in);
  if (per.list.empty()) return;
  start_ = std::move(per.start);
  list_ = std::move(per.list);
  // Each disc's reach: the rasteriser lists the disc in every tile its halves may touch.
  // A half of model length h at most moves its end by at most h along each row of the
  // rotation (times the row's length) and brings it nearer the eye by as much, where
  // the perspective factor P is largest; from the disc's centre (the atom's place
  // scaled by P) its end lies at most |centre - picture centre| (Pfar - P) / P +
  // scale Pfar h away in x, and the same in y. Atoms near or behind the eye take their
  // halves' ends one by one.
  const double h = longestHalf(in);
  const double across[2] = {rowLength(in.rot[0]) * h, rowLength(in.rot[1]) * h};
  const double nearer = rowLength(in.rot[2]) * h;
  const double k = in.zoom * in.eyeDistance * 0.01, scale = std::fabs(frame.scale);
  const std::vector<Disc>& discs = picture.discs;
  reach_.assign(discs.size(), 0.0);
  const int parts = partsFor(discs.size(), kDiscsPerPart, kMaxParts);
  runInParts(parts, [&](int part) {
    const std::size_t end = discs.size() * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts);
    std::vector<Picture::Line> halves;
    for (std::size_t i = discs.size() * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts); i < end;
         ++i) {
      const Disc& d = discs[i];
      const auto a = static_cast<std::size_t>(d.atom);
      if (start_[a] == start_[a + 1]) continue;
      const DiscStick stick = discStickOf(in, frame, d);
      if (!std::isfinite(stick.width)) continue;
      const double P = stick.centre.P, far = k / (in.eyeDistance - (stick.centre.t + nearer));
      double bound = NAN;
      if (!stick.centre.behindEye && P > 0.0 && far >= P && stick.centre.t + nearer < in.eyeDistance) {
        const double grow = (far - P) / P;
        bound = std::max(std::fabs(d.x - frame.cx) * grow + scale * far * across[0],
                         std::fabs(d.y - frame.cy) * grow + scale * far * across[1]);
        bound += 1e-9 * (bound + std::fabs(d.x) + std::fabs(d.y));  // room for the sums' rounding
      }
      if (!std::isfinite(bound)) {
        bound = 0.0;
        reach_[i] = 1.0;  // for halvesOf, which makes the halves of a disc that reaches
        halvesOf(picture, i, halves);
        for (const Picture::Line& line : halves)
          bound = std::max({bound, std::fabs(line.to.x - lineOffset - d.x), std::fabs(line.to.y - lineOffset - d.y)});
      }
      reach_[i] = bound + std::fabs(lineOffset) + stick.width / 2 + kReachMargin;
    }
  });
}

void RasterHalfBonds::halvesOf(const Picture& picture, std::size_t disc, std::vector<Picture::Line>& lines) const {
  lines.clear();
  if (reach_.empty() || !(reach_[disc] > 0.0)) return;
  const Disc& d = picture.discs[disc];
  const auto a = static_cast<std::size_t>(d.atom);
  const DiscStick stick = discStickOf(in_, frame_, d);
  if (!std::isfinite(stick.width)) return;
  // What halfLine makes, made once for all the disc's halves.
  Picture::Line line;
  line.from = {d.x + lineOffset_, d.y + lineOffset_};
  line.colour = picture.fillOf(d);
  line.kind = LineKind::HalfBond;
  line.depth = in_.eyeDistance - stick.centre.t;
  line.afterDiscs = disc;
  line.width = stick.width;
  line.outline = picture.line[static_cast<std::size_t>(d.species)];
  for (int e = start_[a + 1]; e-- > start_[a];) {
    const std::optional<PicturePoint> end =
        halfEnd(in_, frame_, a, in_.bonds[static_cast<std::size_t>(list_[static_cast<std::size_t>(e)])]);
    if (!end || insideOwnDisc(d, *end, stick.width)) continue;
    line.to = {end->x + lineOffset_, end->y + lineOffset_};
    lines.push_back(line);
  }
}

void addHalfBondsFor(const PictureInput& in, const PictureFrame& frame, double lineOffset,
                     const std::optional<PixelCulling>& culling, Picture& picture) {
  picture.rasterHalfBonds.reset();
  if (!culling) {
    addHalfBonds(in, frame, lineOffset, picture);
  } else if (culling->rule == DiscPixels::PixelCentres) {
    addVisibleHalfBonds(in, frame, lineOffset, *culling, picture);
  } else {
    auto halves = std::make_shared<const RasterHalfBonds>(in, frame, lineOffset, picture);
    if (!halves->empty()) picture.rasterHalfBonds = std::move(halves);
  }
}

bool hasHalfBonds(const Picture& picture) {
  if (picture.rasterHalfBonds) return true;
  return std::any_of(picture.lines.begin(), picture.lines.end(),
                     [](const Picture::Line& line) { return line.kind == LineKind::HalfBond; });
}

std::optional<std::array<PicturePoint, 4>> stickCorners(const Picture::Line& line) {
  const double dx = line.to.x - line.from.x, dy = line.to.y - line.from.y, length = std::hypot(dx, dy);
  if (!(length > 0.0) || !std::isfinite(length) || !std::isfinite(line.width)) return std::nullopt;
  const double nx = -dy / length * line.width / 2, ny = dx / length * line.width / 2;
  return std::array<PicturePoint, 4>{
      PicturePoint{line.to.x + nx, line.to.y + ny}, PicturePoint{line.from.x + nx, line.from.y + ny},
      PicturePoint{line.from.x - nx, line.from.y - ny}, PicturePoint{line.to.x - nx, line.to.y - ny}};
}
