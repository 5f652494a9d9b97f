#include "render/picture_notice.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/renderer.h"

namespace {

// The square of the files (0.01 mm); any output shows the same picture at its size.
constexpr int kSquare = 7000;

std::string count(int n, const char* what) { return std::to_string(n) + " " + what; }

struct Area {
  double x0, x1, y0, y1;
  bool touches(double x, double y, double r) const {
    r = std::abs(r);
    return x + r >= x0 && x - r <= x1 && y + r >= y0 && y - r <= y1;
  }
};

// Some atoms lie at or behind the eye, or nowhere: sort them out one by one, by the
// projection's own rule (a disc behind the eye is drawn, but not where the atom is).
void sortOutAtoms(const PictureInput& in, const PictureFrame& frame, const Area& area, PictureShortfall& s) {
  for (int i = 0; i < in.drawCount; ++i) {
    const int sp = drawnSpecies(in, i);
    if (sp < 0) continue;
    const int a = in.drawOrder[i];
    if (!std::isfinite(in.x[a]) || !std::isfinite(in.y[a]) || !std::isfinite(in.z[a])) {
      ++s.noPlace;
      continue;
    }
    const ProjectedAtom p = projectAtom(in, frame, a, in.styles[sp].radiusFactor);
    if (p.behindEye) {
      ++s.behindEye;
    } else if (!s.anyVisible && std::isfinite(p.disc.x) && std::isfinite(p.disc.y) && std::isfinite(p.disc.r)) {
      s.anyVisible = area.touches(p.disc.x, p.disc.y, p.disc.r);
    }
  }
}

}  // namespace

PictureShortfall pictureShortfall(const PictureInput& in, const PictureFrame& frame, const Projection& drawn,
                                  double left, double top, double right, double bottom) {
  const Area area{std::min(left, right), std::max(left, right), std::min(top, bottom), std::max(top, bottom)};
  PictureShortfall s;
  s.loaded = std::max(in.drawCount, 0);
  s.shown = drawn.summary.projected;
  if (drawn.summary.behindEye == 0 && drawn.summary.notFinite == 0) {
    // The usual picture: every disc has its place; one on the picture will do.
    s.anyVisible = std::any_of(drawn.discs.rbegin(), drawn.discs.rend(),
                               [&](const Disc& d) { return area.touches(d.x, d.y, d.r); });
    return s;
  }
  sortOutAtoms(in, frame, area, s);
  return s;
}

PictureShortfall pictureShortfall(const PictureInput& in) {
  const std::optional<PictureFrame> frame = pictureFrame(in, SurfaceRect{0, 0, kSquare, kSquare}, 0, -1);
  if (!frame) {
    PictureShortfall none;
    none.loaded = std::max(in.drawCount, 0);
    none.shown = none.loaded;
    return none;
  }
  // Streamed: the discs are looked at as they come, never kept.
  const Area area{0, kSquare, 0, kSquare};
  PictureShortfall s;
  s.loaded = std::max(in.drawCount, 0);
  const ProjectionSummary summary = forEachDisc(in, *frame, [&](const Disc& d) {
    if (!s.anyVisible) s.anyVisible = area.touches(d.x, d.y, d.r);
  });
  s.shown = summary.projected;
  if (summary.behindEye != 0 || summary.notFinite != 0) {
    s.anyVisible = false;
    sortOutAtoms(in, *frame, area, s);
  }
  return s;
}

std::string pictureNotice(const PictureShortfall& s) {
  if (s.loaded <= 0) return {};
  if (s.shown == 0) return "Every species is hidden: the picture shows none of the " + count(s.loaded, "atoms.");
  std::string why;
  if (s.behindEye > 0) why += count(s.behindEye, "at or behind the eye");
  if (s.noPlace > 0) why += (why.empty() ? "" : ", ") + count(s.noPlace, "at no place");
  if (!s.anyVisible)
    return "The picture shows none of the " + count(s.shown, "atoms") + (why.empty() ? "" : " (" + why + ")") + ".";
  if (why.empty()) return {};
  return count(s.behindEye + s.noPlace, "of the ") + count(s.shown, "atoms are not shown: ") + why + ".";
}
