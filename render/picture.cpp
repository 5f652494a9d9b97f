#include "render/picture.h"

#include <algorithm>
#include <cmath>

#include "model/large_buffers.h"
#include "model/scene_colours.h"
#include "render/cell_edges_in_depth.h"
#include "render/half_bonds.h"
#include "render/hidden_discs.h"
#include "render/hidden_half_bonds.h"

PictureFrame pictureFrameOfSize(const PictureInput& in, int width, int height) {
  PictureFrame frame;
  frame.cx = width / 2;
  frame.cy = height / 2;
  frame.scale = std::min(width, height) / in.screenEdge;
  frame.ySign = -1;
  return frame;
}

void describePicture(const PictureInput& in, const PictureCanvas& canvas, Picture& out,
                     const std::optional<PixelCulling>& culling) {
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
  const std::vector<Rgb>* atomFill = in.colouring ? &in.colouring->fill : nullptr;
  out.atomFill.resize(atomFill ? std::min(atomFill->size(), static_cast<std::size_t>(std::max(in.atomCount, 0))) : 0);
  for (std::size_t a = 0; a < out.atomFill.size(); ++a)
    out.atomFill[a] = rgbColour((*atomFill)[a].r, (*atomFill)[a].g, (*atomFill)[a].b);
  out.summary = projectDiscs(in, frame, out.discs);
  out.lines.clear();
  auto moved = [&canvas](PicturePoint q) { return PicturePoint{q.x + canvas.lineOffset, q.y + canvas.lineOffset}; };
  addCellEdges(in, frame, canvas.lineOffset, out);
  addHalfBondsFor(in, frame, canvas.lineOffset, culling, out);
  // Without an atom there is no perspective factor to size the axes by, and axes over
  // an empty picture tell nothing: they are left out.
  if (in.showAxes != 0 && out.summary.anyAtom)
    for (std::size_t k = 0; k < 3; ++k)
      out.lines.push_back({moved({double(frame.cx), double(frame.cy)}), moved(out.summary.axisEnd[k]),
                           kAxisColours[k].colour(), kAxisColours[k], LineKind::Axis, 0.0, kOverAllDiscs});
  out.legend.reset();
  if (in.colouring && in.colouring->legend && canvas.box) {
    const ColourLegend& legend = *in.colouring->legend;
    LegendContent content{legend.name, legend.range.low, legend.range.high, {}};
    for (int k = 0; k < kLegendSteps; ++k) {
      const Rgb c = colourAt(legend.map, (k + 0.5) / kLegendSteps);
      content.colours.push_back(rgbColour(c.r, c.g, c.b));
    }
    out.legend = layOutLegend(content, *canvas.box, frame.ySign, out, out.backColour);
  }
}

namespace {

Picture pictureOf(const PictureInput& in, const PictureOptions& options, std::optional<PixelCulling> culling) {
  Picture p;
  // Fresh memory for a picture made once: its discs in large pages (see classicPicture).
  reserveLarge(p.discs, static_cast<std::size_t>(std::max(in.drawCount, 0)));
  // The window's lines light the pixels from their start on, whose centres lie half a
  // unit further: the lines here run through those centres.
  describePicture(
      in, {pictureFrameOfSize(in, options.width, options.height), PictureBox{0, 0, options.width, options.height}, 0.5},
      p, culling);
  p.width = options.width;
  p.height = options.height;
  p.dpi = options.dpi;
  p.shaded = options.shaded;
  p.transparent = options.transparent;
  p.background = p.background && !options.transparent;
  return p;
}

}  // namespace

Picture pictureOf(const PictureInput& in, const PictureOptions& options) {
  return pictureOf(in, options, std::nullopt);
}

Picture pixelPictureOf(const PictureInput& in, const PictureOptions& options) {
  return pictureOf(in, options, PixelCulling{DiscPixels::WholeArea, options.width, options.height});
}

double roundToHundredths(double v) { return std::round(v * 100.0) / 100.0; }

void dropDiscs(Picture& picture, const std::vector<char>& drop) {
  std::vector<Disc>& discs = picture.discs;
  // keptBefore[i]: the discs kept of the first i, for the lines' places.
  std::vector<std::size_t> keptBefore;
  const bool placed = std::any_of(picture.lines.begin(), picture.lines.end(),
                                  [&](const Picture::Line& l) { return l.afterDiscs < discs.size(); });
  if (placed) keptBefore.assign(discs.size() + 1, 0);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < discs.size(); ++i) {
    if (placed) keptBefore[i] = kept;
    if (!drop[i]) discs[kept++] = discs[i];
  }
  if (placed) {
    keptBefore[discs.size()] = kept;
    for (Picture::Line& line : picture.lines)
      if (line.afterDiscs < discs.size()) line.afterDiscs = keptBefore[line.afterDiscs];
  }
  discs.resize(kept);
}

void roundDiscsForText(Picture& picture) {
  std::vector<char> drop(picture.discs.size(), 0);
  for (std::size_t i = 0; i < picture.discs.size(); ++i) {
    Disc& d = picture.discs[i];
    d.x = roundToHundredths(d.x);
    d.y = roundToHundredths(d.y);
    d.r = roundToHundredths(d.r);
    // Discs off the picture cannot show: their text would only make the file longer.
    const bool onPicture =
        d.x + d.r > 0.0 && d.x - d.r < picture.width && d.y + d.r > 0.0 && d.y - d.r < picture.height;
    drop[i] = !(d.r > 0.0 && onPicture);
  }
  dropDiscs(picture, drop);
  for (Picture::Line& line : picture.lines)
    for (PicturePoint* end : {&line.from, &line.to}) *end = {roundToHundredths(end->x), roundToHundredths(end->y)};
}

void leaveOutHiddenDiscs(Picture& picture) {
  const CoverageRaster raster = coverageRasterFor(picture.width, picture.height, 4);
  // The half bonds first, while their places still count every disc.
  dropLines(picture, hiddenHalfBonds(picture, raster, kPictureOutline, DrawnReach{0.0, 0.0, 1.0}));
  dropDiscs(picture, hiddenDiscs(picture.discs, raster, kPictureOutline));
}
