#include "render/picture.h"

#include <algorithm>
#include <cmath>

#include "render/hidden_discs.h"

PictureFrame pictureFrameOfSize(const PictureInput& in, int width, int height) {
  PictureFrame frame;
  frame.cx = width / 2;
  frame.cy = height / 2;
  frame.scale = std::min(width, height) / in.screenEdge;
  frame.ySign = -1;
  return frame;
}

Picture makePicture(const PictureInput& in, const PictureFrame& frame, Projection&& projection,
                    const PictureOptions& options) {
  Picture p;
  p.width = options.width;
  p.height = options.height;
  p.dpi = options.dpi;
  p.shaded = options.shaded;
  p.transparent = options.transparent;
  // As on the window: the background square only once species are known.
  p.background = !options.transparent && in.lastSpecies >= 0;
  p.backColour = rgbColour(in.backR, in.backG, in.backB);
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = in.styles[static_cast<std::size_t>(sp)];
    p.fill[static_cast<std::size_t>(sp)] = rgbColour(st.fillR, st.fillG, st.fillB);
    p.line[static_cast<std::size_t>(sp)] = rgbColour(st.lineR, st.lineG, st.lineB);
  }
  p.discs = std::move(projection.discs);
  // The window's lines light the pixels from their start on, whose centres lie half a
  // unit further: the lines here run through those centres.
  auto centred = [](PicturePoint q) { return PicturePoint{q.x + 0.5, q.y + 0.5}; };
  const Colour cellColour = rgbColour(in.cellR, in.cellG, in.cellB);
  for (const PictureLine& edge : cellLines(in, frame)) p.lines.push_back({centred(edge.from), centred(edge.to), cellColour});
  // As on the window: no atom, no perspective factor, no axes.
  if (in.showAxes != 0 && projection.summary.anyAtom)
    for (std::size_t k = 0; k < 3; ++k)
      p.lines.push_back({centred({double(frame.cx), double(frame.cy)}), centred(projection.summary.axisEnd[k]),
                         kAxisColours[k]});
  return p;
}

double roundToHundredths(double v) { return std::round(v * 100.0) / 100.0; }

void roundDiscsForText(Picture& picture) {
  std::vector<Disc>& discs = picture.discs;
  std::size_t kept = 0;
  for (const Disc& d : discs) {
    Disc r = d;
    r.x = roundToHundredths(d.x);
    r.y = roundToHundredths(d.y);
    r.r = roundToHundredths(d.r);
    // Discs off the picture cannot show: their text would only make the file longer.
    const bool onPicture = r.x + r.r > 0.0 && r.x - r.r < picture.width && r.y + r.r > 0.0 &&
                           r.y - r.r < picture.height;
    if (r.r > 0.0 && onPicture) discs[kept++] = r;
  }
  discs.resize(kept);
  for (Picture::Line& line : picture.lines)
    for (PicturePoint* end : {&line.from, &line.to}) *end = {roundToHundredths(end->x), roundToHundredths(end->y)};
}

void leaveOutHiddenDiscs(Picture& picture) {
  removeHiddenDiscs(picture.discs, coverageRasterFor(picture.width, picture.height, 4), kPictureOutline);
}
