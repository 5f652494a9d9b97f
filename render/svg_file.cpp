#include "render/svg_file.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <utility>

#include "io/work_progress.h"
#include "render/fixed_text.h"
#include "render/picture.h"
#include "render/sphere_shading.h"
#include "render/stick_shading.h"

namespace {

void appendHex(std::string& out, Colour c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += '#';
  for (int shift : {0, 8, 16}) {
    const unsigned v = (c >> shift) & 0xFFu;
    out += kDigits[v >> 4];
    out += kDigits[v & 0xFu];
  }
}

void appendNumber(std::string& out, double v) { appendFixed(out, v, 2); }

// The species drawn most often gets the plain circle style; the others a class each.
int mostFrequentSpecies(const Picture& p) {
  std::array<std::size_t, kSpeciesCapacity> counts{};
  for (const Disc& d : p.discs)
    if (d.species >= 0 && d.species < kSpeciesCapacity) ++counts[static_cast<std::size_t>(d.species)];
  return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

std::array<bool, kSpeciesCapacity> usedSpecies(const Picture& p) {
  std::array<bool, kSpeciesCapacity> used{};
  for (const Disc& d : p.discs)
    if (d.species >= 0 && d.species < kSpeciesCapacity) used[static_cast<std::size_t>(d.species)] = true;
  return used;
}

// The sphere's gradient of fill, named prefix and number.
void appendGradient(std::string& out, char prefix, int number, Colour fill) {
  const double focus = 0.5 + kSphereFocus * 0.5;  // in the circle's bounding box
  out += "<radialGradient id=\"";
  out += prefix;
  appendInt(out, number);
  out += "\" fx=\"";
  appendFixed(out, focus, 2);
  out += "\" fy=\"";
  appendFixed(out, focus, 2);
  out += "\">";
  for (const GradientStop& stop : sphereStops(fill)) {
    out += "<stop offset=\"";
    appendFixed(out, stop.offset, 2);
    out += "\" stop-color=\"";
    appendHex(out, stop.colour);
    out += "\"/>";
  }
  out += "</radialGradient>\n";
}

// The species' gradients, and with colours per atom one for each colour drawn, in the
// order of the discs (colourGradients receives their numbers).
void appendGradients(std::string& out, const Picture& p, const std::array<bool, kSpeciesCapacity>& used,
                     std::unordered_map<Colour, int>& colourGradients) {
  out += "<defs>\n";
  for (int sp = 0; sp < kSpeciesCapacity; ++sp)
    if (used[static_cast<std::size_t>(sp)]) appendGradient(out, 'g', sp, p.fill[static_cast<std::size_t>(sp)]);
  if (!p.atomFill.empty())
    for (const Disc& d : p.discs) {
      const Colour fill = p.fillOf(d);
      const auto [at, added] = colourGradients.try_emplace(fill, static_cast<int>(colourGradients.size()));
      if (added) appendGradient(out, 'c', at->second, fill);
    }
  out += "</defs>\n";
}

void appendSpeciesStyle(std::string& out, const Picture& p, int sp) {
  out += "{fill:";
  if (p.shaded) {
    out += "url(#g";
    appendInt(out, sp);
    out += ')';
  } else {
    appendHex(out, p.fill[static_cast<std::size_t>(sp)]);
  }
  out += ";stroke:";
  appendHex(out, p.line[static_cast<std::size_t>(sp)]);
  out += '}';
}

void appendStyles(std::string& out, const Picture& p, int plain, const std::array<bool, kSpeciesCapacity>& used) {
  out += "<style>circle";
  appendSpeciesStyle(out, p, plain);
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    if (sp == plain || !used[static_cast<std::size_t>(sp)]) continue;
    out += ".s";
    appendInt(out, sp);
    appendSpeciesStyle(out, p, sp);
  }
  out += "</style>\n";
}

// A circle; with colours per atom, its own fill (flat, or its colour's gradient).
void appendCircle(std::string& out, const Picture& p, const Disc& d, int plain,
                  const std::unordered_map<Colour, int>& colourGradients) {
  const PaintedCircle c = paintedCircle(d.r, kPictureOutline);
  out += "<circle cx=\"";
  appendNumber(out, d.x);
  out += "\" cy=\"";
  appendNumber(out, d.y);
  out += "\" r=\"";
  appendNumber(out, c.pathRadius);
  if (c.strokeWidth != kPictureOutline.width) {
    out += "\" stroke-width=\"";
    appendNumber(out, c.strokeWidth);
  }
  if (d.species != plain) {
    out += "\" class=\"s";
    appendInt(out, d.species);
  }
  if (!p.atomFill.empty()) {
    const Colour fill = p.fillOf(d);
    out += "\" fill=\"";
    if (p.shaded) {
      out += "url(#c";
      appendInt(out, colourGradients.at(fill));
      out += ')';
    } else {
      appendHex(out, fill);
    }
  }
  out += "\"/>\n";
}

void appendPath(std::string& out, const Picture::Line& line, Colour colour, double width) {
  out += "<path d=\"M";
  appendNumber(out, line.from.x);
  out += ' ';
  appendNumber(out, line.from.y);
  out += 'L';
  appendNumber(out, line.to.x);
  out += ' ';
  appendNumber(out, line.to.y);
  out += "\" fill=\"none\" stroke=\"";
  appendHex(out, colour);
  out += "\" stroke-width=\"";
  if (width == 1.0)
    out += '1';
  else
    appendNumber(out, width);
  out += "\"/>\n";
}

// The gradients across shaded sticks written so far: by fill colour and focus (in
// hundredths of the half width, as written).
using StickGradients = std::set<std::pair<Colour, int>>;

void appendStickGradientId(std::string& out, Colour fill, int focus) {
  out += 'k';
  appendInt(out, static_cast<int>(fill));
  out += '_';
  appendInt(out, focus);
}

// The inside of a shaded half bond: the square (0, -1)-(1, 1) mapped onto the stick, u
// along it and v across, filled with the gradient across (its box is the square, so one
// gradient serves every stick of its colour and focus; it is written before its first use).
void appendShadedStick(std::string& out, const Picture::Line& line, StickGradients& written) {
  const double dx = line.to.x - line.from.x, dy = line.to.y - line.from.y, length = std::hypot(dx, dy);
  if (!(length > 0.0) || !std::isfinite(length)) return;
  const double nx = -dy / length, ny = dx / length, half = line.width / 2 - 1.0;
  const int focus = static_cast<int>(std::lround(stickFocus(nx, ny) * 100));
  if (written.insert({line.colour, focus}).second) {
    out += "<linearGradient id=\"";
    appendStickGradientId(out, line.colour, focus);
    out += "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">";
    for (const GradientStop& stop : stickStops(line.colour, focus / 100.0)) {
      out += "<stop offset=\"";
      appendFixed(out, stop.offset, 4);
      out += "\" stop-color=\"";
      appendHex(out, stop.colour);
      out += "\"/>";
    }
    out += "</linearGradient>\n";
  }
  out += "<path d=\"M0 -1H1V1H0Z\" transform=\"matrix(";
  const double matrix[] = {dx, dy, nx * half, ny * half, line.from.x, line.from.y};
  for (std::size_t k = 0; k < 6; ++k) {
    if (k > 0) out += ' ';
    appendNumber(out, matrix[k]);
  }
  out += ")\" fill=\"url(#";
  appendStickGradientId(out, line.colour, focus);
  out += ")\"/>\n";
}

// A half bond wider than two units: its outline colour under its own (or its shading),
// one unit narrower on each side.
void appendLine(std::string& out, const Picture::Line& line, bool shaded, StickGradients& written) {
  if (line.kind == LineKind::HalfBond && line.width > 2.0) {
    appendPath(out, line, line.outline, line.width);
    if (shaded)
      appendShadedStick(out, line, written);
    else
      appendPath(out, line, line.colour, line.width - 2.0);
  } else {
    appendPath(out, line, line.colour, line.width);
  }
}

// Text as XML character data.
void appendEscaped(std::string& out, const std::string& text) {
  for (const char c : text) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
}

void appendRect(std::string& out, const LegendRect& r, const char* rest) {
  out += "<rect x=\"";
  appendNumber(out, std::min(r.left, r.right));
  out += "\" y=\"";
  appendNumber(out, std::min(r.top, r.bottom));
  out += "\" width=\"";
  appendNumber(out, std::fabs(r.right - r.left));
  out += "\" height=\"";
  appendNumber(out, std::fabs(r.bottom - r.top));
  out += "\" ";
  out += rest;
}

// The legend over everything: its rectangles, and its text as text.
void appendLegend(std::string& out, const PictureLegend& legend) {
  out += "<g stroke-width=\"";
  appendNumber(out, legend.lineWidth);
  out += "\">\n";
  appendRect(out, legend.panel, "fill=\"");
  appendHex(out, legend.panel.colour);
  out += "\" stroke=\"";
  appendHex(out, legend.textColour);
  out += "\"/>\n";
  for (const LegendRect& step : legend.steps) {
    appendRect(out, step, "fill=\"");
    appendHex(out, step.colour);
    out += "\"/>\n";
  }
  appendRect(out, legend.bar, "fill=\"none\" stroke=\"");
  appendHex(out, legend.textColour);
  out += "\"/>\n";
  for (const LegendText& t : legend.texts) {
    out += "<text x=\"";
    appendNumber(out, t.x);
    out += "\" y=\"";
    appendNumber(out, t.y);
    out += "\" font-family=\"Helvetica, Arial, sans-serif\" font-size=\"";
    appendNumber(out, legend.textSize);
    out += "\" fill=\"";
    appendHex(out, legend.textColour);
    out += t.anchor == TextAnchor::End ? "\" text-anchor=\"end\">" : "\">";
    appendEscaped(out, t.text);
    out += "</text>\n";
  }
  out += "</g>\n";
}

}  // namespace

std::string svgText(const Picture& p) {
  std::string out;
  // About 48 bytes a circle, and 16 more for a fill of its own: a text outgrowing its
  // room would be copied whole into a larger one.
  out.reserve(1024 + (p.atomFill.empty() ? 48 : 64) * p.discs.size());
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"";
  // The physical size in points: 72 per inch.
  appendFixed(out, p.width * 72.0 / p.dpi, 4);
  out += "pt\" height=\"";
  appendFixed(out, p.height * 72.0 / p.dpi, 4);
  out += "pt\" viewBox=\"0 0 ";
  appendInt(out, p.width);
  out += ' ';
  appendInt(out, p.height);
  out += "\">\n";

  const int plain = mostFrequentSpecies(p);
  const std::array<bool, kSpeciesCapacity> used = usedSpecies(p);
  std::unordered_map<Colour, int> colourGradients;
  if (p.shaded) appendGradients(out, p, used, colourGradients);
  appendStyles(out, p, plain, used);
  if (p.background) {
    out += "<rect width=\"";
    appendInt(out, p.width);
    out += "\" height=\"";
    appendInt(out, p.height);
    out += "\" fill=\"";
    appendHex(out, p.backColour);
    out += "\"/>\n";
  }
  // Each stretch of discs between two lines is one group.
  LoopWatch watch(p.discs.size());
  StickGradients written;
  forEachInDrawingOrder(
      p,
      [&](std::size_t first, std::size_t last) {
        out += "<g stroke-width=\"1\">\n";
        for (std::size_t i = first; i < last; ++i) {
          watch.step(i);
          appendCircle(out, p, p.discs[i], plain, colourGradients);
        }
        out += "</g>\n";
      },
      [&](const Picture::Line& line) { appendLine(out, line, p.shaded, written); });
  if (p.legend) appendLegend(out, *p.legend);
  out += "</svg>\n";
  return out;
}
