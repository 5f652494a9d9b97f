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

void describePicture(const PictureInput& in, const PictureCanvas& canvas, Picture& out) {
  const PictureFrame& frame = canvas.frame;
  out.frame = frame;
  // As on the window: the background square only once species are known.
  out.background = in.lastSpecies >= 0 && canvas.box.has_value();
  out.backStored = {in.backR, in.backG, in.backB};
  out.backColour = out.backStored.colour();
  out.backgroundBox = canvas.box.value_or(PictureBox{});
  for (std::size_t sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = in.styles[sp];
    out.styles[sp] = st;
    out.fill[sp] = rgbColour(st.fillR, st.fillG, st.fillB);
    out.line[sp] = rgbColour(st.lineR, st.lineG, st.lineB);
  }
  out.summary = projectDiscs(in, frame, out.discs);
  out.lines.clear();
  auto moved = [&canvas](PicturePoint q) { return PicturePoint{q.x + canvas.lineOffset, q.y + canvas.lineOffset}; };
  const StoredColour cell{in.cellR, in.cellG, in.cellB};
  for (const PictureLine& edge : cellLines(in, frame))
    out.lines.push_back({moved(edge.from), moved(edge.to), cell.colour(), cell, LineKind::CellEdge, 0.0});
  // Without an atom there is no perspective factor to size the axes by, and axes over
  // an empty picture tell nothing: they are left out.
  if (in.showAxes != 0 && out.summary.anyAtom)
    for (std::size_t k = 0; k < 3; ++k)
      out.lines.push_back({moved({double(frame.cx), double(frame.cy)}), moved(out.summary.axisEnd[k]),
                           kAxisColours[k].colour(), kAxisColours[k], LineKind::Axis, 0.0});
}

Picture pictureOf(const PictureInput& in, const PictureOptions& options) {
  Picture p;
  // The window's lines light the pixels from their start on, whose centres lie half a
  // unit further: the lines here run through those centres.
  describePicture(in, {pictureFrameOfSize(in, options.width, options.height), PictureBox{0, 0, options.width, options.height}, 0.5},
                  p);
  p.width = options.width;
  p.height = options.height;
  p.dpi = options.dpi;
  p.shaded = options.shaded;
  p.transparent = options.transparent;
  p.background = p.background && !options.transparent;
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
