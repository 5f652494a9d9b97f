#include "render/half_bonds.h"

#include <algorithm>
#include <cmath>

namespace {

// The bonds of each atom, as indices into in.bonds: those of atom a are
// entries [start[a], start[a + 1]) of list.
struct BondsPerAtom {
  std::vector<int> start, list;
};

BondsPerAtom bondsPerAtom(const PictureInput& in) {
  BondsPerAtom per;
  const auto atoms = static_cast<std::size_t>(in.atomCount);
  per.start.assign(atoms + 1, 0);
  auto drawn = [&](const Bond& bond) {
    return bond.a >= 0 && bond.b >= 0 && bond.a < in.atomCount && bond.b < in.atomCount && bond.a != bond.b &&
           drawnSpeciesOf(in, bond.a) >= 0 && drawnSpeciesOf(in, bond.b) >= 0;
  };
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
    const auto sp = static_cast<std::size_t>(disc.species);
    const ProjectedPoint centre = projectPoint(in, frame, in.x[a], in.y[a], in.z[a]);
    // The stick's radius in perspective at its atom, as the disc's radius is; at least
    // a line one unit wide.
    const double width = std::max(2.0 * in.bondRadius * centre.P * frame.scale, 1.0);
    if (!std::isfinite(width)) continue;
    const StoredColour stored = picture.atomFill.empty()
                                    ? StoredColour{in.styles[sp].fillR, in.styles[sp].fillG, in.styles[sp].fillB}
                                    : storedColourOf(picture.fillOf(disc));
    const StoredColour storedOutline{in.styles[sp].lineR, in.styles[sp].lineG, in.styles[sp].lineB};
    for (int e = per.start[a]; e < per.start[a + 1]; ++e) {
      const Bond& bond = in.bonds[per.list[static_cast<std::size_t>(e)]];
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
      else if (bond.image != std::array<std::int8_t, 3>{})
        continue;  // an image without a cell to move by: no place to draw it
      const double mx = (in.x[a] + in.x[other] + shift[0]) / 2;
      const double my = (in.y[a] + in.y[other] + shift[1]) / 2;
      const double mz = (in.z[a] + in.z[other] + shift[2]) / 2;
      const ProjectedPoint middle = projectPoint(in, frame, mx, my, mz);
      if (middle.behindEye || !std::isfinite(middle.place.x) || !std::isfinite(middle.place.y)) continue;
      // A half that stays inside its own disc, drawn just before it, never shows.
      const double ux = middle.place.x - disc.x, uy = middle.place.y - disc.y;
      if (ux * ux + uy * uy + width * width / 4 <= disc.r * disc.r) continue;
      Picture::Line line;
      line.from = {disc.x + lineOffset, disc.y + lineOffset};
      line.to = {middle.place.x + lineOffset, middle.place.y + lineOffset};
      line.colour = picture.fillOf(disc);
      line.stored = stored;
      line.kind = LineKind::HalfBond;
      line.depth = in.eyeDistance - centre.t;
      line.afterDiscs = i;
      line.width = width;
      line.outline = picture.line[sp];
      line.storedOutline = storedOutline;
      picture.lines.push_back(line);
    }
  }
  // The cell's edges are in drawing order, and so are the half bonds after them.
  if (edges == 0) return;
  std::inplace_merge(picture.lines.begin(), picture.lines.begin() + static_cast<std::ptrdiff_t>(edges),
                     picture.lines.end(),
                     [](const Picture::Line& x, const Picture::Line& y) { return x.afterDiscs < y.afterDiscs; });
}

bool hasHalfBonds(const Picture& picture) {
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
