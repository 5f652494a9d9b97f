#include "render/ngraph_script.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include "io/text_sink.h"
#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/half_bonds.h"
#include "render/picture_legend.h"
#include "render/classic_layout.h"
#include "render/text_file.h"

namespace {

void appendLabelled(std::string& out, const char* label, int value) {
  out += label;
  appendInt(out, value);
  out += "\r\n";
}

// The colour line of an arc, which depends on the species only.
std::string arcColour(int r, int g, int b) {
  std::string out = "new arc\r\n  arc::R=";
  appendInt(out, r);
  out += "  arc::G=";
  appendInt(out, g);
  out += "  arc::B=";
  appendInt(out, b);
  out += " \r\n";
  return out;
}

void formatPlace(std::string& place, const Disc& p) {
  place = "  arc::x=";
  appendFixed(place, p.x, 2);
  place += "  arc::y=";
  appendFixed(place, p.y, 2);
  place += "  arc::rx=";
  appendFixed(place, p.r, 2);
  place += "  arc::ry=";
  appendFixed(place, p.r, 2);
  place += " \r\n";
}

// A filled rectangle of the legend, outlined in line.
void appendRectangle(std::string& out, const LegendRect& r, Colour line, bool filled) {
  const StoredColour c = storedColourOf(filled ? r.colour : line);
  out += "new rectangle\r\n";
  appendLabelled(out, "  rectangle::R=", c.r);
  appendLabelled(out, "  rectangle::G=", c.g);
  appendLabelled(out, "  rectangle::B=", c.b);
  for (const auto& [label, value] : {std::pair{"  rectangle::x1=", r.left}, std::pair{"  rectangle::y1=", r.top},
                                     std::pair{"  rectangle::x2=", r.right}, std::pair{"  rectangle::y2=", r.bottom}})
    appendLabelled(out, label, static_cast<int>(std::lround(value)));
  out += filled ? "  rectangle::fill=true\r\n  rectangle::width=1\r\n"
                : "  rectangle::fill=false\r\n  rectangle::width=1\r\n";
}

// A legend text as Ngraph's text takes it: the characters that start its own markup
// (sub- and superscripts, fonts, escapes) escaped with a backslash, and a quote closed,
// escaped and reopened as in a shell word.
std::string ngraphText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\'') {
      out += "'\\''";
      continue;
    }
    if (c == '\\' || c == '_' || c == '^' || c == '@' || c == '%') out += '\\';
    out += c;
  }
  return out;
}

// The legend's panel, bar and texts. Ngraph draws every rectangle before any text, as
// the legend needs. A text stands on its baseline at its left end, in Ngraph's sans-serif
// face, sized in hundredths of a point (a unit being a hundredth of a millimetre); a text
// that ends at x starts its Helvetica width before it.
void appendLegend(std::string& out, const PictureLegend& legend) {
  appendRectangle(out, legend.panel, legend.textColour, true);
  appendRectangle(out, legend.panel, legend.textColour, false);
  for (const LegendRect& step : legend.steps) appendRectangle(out, step, step.colour, true);
  appendRectangle(out, legend.bar, legend.textColour, false);
  constexpr double kUnitsPerPoint = 2540.0 / 72.0;
  const StoredColour c = storedColourOf(legend.textColour);
  for (const LegendText& text : legend.texts) {
    const double x = text.anchor == TextAnchor::End ? text.x - helveticaWidth(text.text) * legend.textSize : text.x;
    out += "new text\r\n";
    appendLabelled(out, "  text::R=", c.r);
    appendLabelled(out, "  text::G=", c.g);
    appendLabelled(out, "  text::B=", c.b);
    out += "  text::text='" + ngraphText(text.text) + "'\r\n";
    appendLabelled(out, "  text::x=", static_cast<int>(std::lround(x)));
    appendLabelled(out, "  text::y=", static_cast<int>(std::lround(text.y)));
    appendLabelled(out, "  text::pt=", static_cast<int>(std::lround(legend.textSize / kUnitsPerPoint * 100.0)));
    out += "  text::font='Sans-serif'\r\n";
  }
}

// Ngraph draws its objects class by class (every arc before any path), whatever their
// order in the script. A script with sticks therefore draws its discs as paths too, so
// that discs and sticks keep the painter's order: a disc is a closed spline through
// eight points of its circle (within a pixel of it at 600 dots per inch), filled and
// outlined one unit wide; a stick is a filled quadrilateral outlined along both sides and
// across the atom's end (the end where the two halves meet stays open). Scripts without
// sticks keep their arcs.
void appendPathColours(std::string& out, StoredColour fill, StoredColour line) {
  out += "  path::fill=true  path::fill_R=";
  appendInt(out, fill.r);
  out += "  path::fill_G=";
  appendInt(out, fill.g);
  out += "  path::fill_B=";
  appendInt(out, fill.b);
  out += "\r\n  path::stroke=true  path::stroke_R=";
  appendInt(out, line.r);
  out += "  path::stroke_G=";
  appendInt(out, line.g);
  out += "  path::stroke_B=";
  appendInt(out, line.b);
  out += "  path::width=1\r\n";
}

void appendPoints(std::string& out, std::span<const PicturePoint> points) {
  out += "  path::points='";
  for (const PicturePoint& point : points) {
    if (&point != points.data()) out += ' ';
    appendFixed(out, point.x, 2);
    out += ' ';
    appendFixed(out, point.y, 2);
  }
  out += "'\r\n";
}

void appendDiscPath(std::string& out, const Disc& d, StoredColour fill, const SpeciesStyle& st) {
  constexpr double kStep = 0.78539816339744831;  // an eighth of a turn
  std::array<PicturePoint, 8> points;
  for (std::size_t k = 0; k < points.size(); ++k)
    points[k] = {d.x + d.r * std::cos(kStep * double(k)), d.y + d.r * std::sin(kStep * double(k))};
  out += "new path\r\n  path::type=curve  path::interpolation=spline_close\r\n";
  appendPoints(out, points);
  appendPathColours(out, fill, {st.lineR, st.lineG, st.lineB});
}

void appendStick(std::string& out, const Picture::Line& line) {
  const auto stick = stickCorners(line);
  if (!stick) return;
  const std::array<PicturePoint, 4>& corners = *stick;
  out += "new path\r\n  path::type=line  path::close_path=false\r\n";
  appendPoints(out, corners);
  appendPathColours(out, line.stored, line.storedOutline);
}

}  // namespace

void emitNgraphScript(TextSink& sink, const Picture& picture) {
  std::string& out = sink.text();
  // The script's square is always filled.
  const PictureBox& box = picture.backgroundBox;
  out += "new rectangle\r\n";
  appendLabelled(out, "  rectangle::R=", picture.backStored.r);
  appendLabelled(out, "  rectangle::G=", picture.backStored.g);
  appendLabelled(out, "  rectangle::B=", picture.backStored.b);
  appendLabelled(out, "  rectangle::x1=", box.left);
  appendLabelled(out, "  rectangle::y1=", box.top);
  appendLabelled(out, "  rectangle::x2=", box.right);
  appendLabelled(out, "  rectangle::y2=", box.bottom);
  out += "  rectangle::fill=true\r\n  rectangle::width=1\r\n";

  // Colour lines are made once per species; both arcs of an atom share its place line.
  std::string fillColour[kSpeciesCapacity], lineColour[kSpeciesCapacity];
  for (std::size_t sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = picture.styles[sp];
    fillColour[sp] = arcColour(st.fillR, st.fillG, st.fillB);
    lineColour[sp] = arcColour(st.lineR, st.lineG, st.lineB);
  }
  std::string place;
  const bool sticks = hasHalfBonds(picture);
  auto discs = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const Disc& d = picture.discs[i];
      if (sticks) {
        const SpeciesStyle& st = picture.styles[static_cast<std::size_t>(d.species)];
        appendDiscPath(
            out, d,
            picture.atomFill.empty() ? StoredColour{st.fillR, st.fillG, st.fillB} : storedColourOf(picture.fillOf(d)),
            st);
        sink.flushIfLarge();
        continue;
      }
      formatPlace(place, d);
      if (picture.atomFill.empty()) {
        out += fillColour[d.species];
      } else {
        const StoredColour fill = storedColourOf(picture.fillOf(d));
        out += arcColour(fill.r, fill.g, fill.b);
      }
      out += place;
      out += "  arc::angle1=0  arc::angle2=36000  arc::fill=true  arc::width=1\r\n";
      out += lineColour[d.species];
      out += place;
      out += "  arc::angle1=0  arc::angle2=36000  arc::fill=false  arc::width=1\r\n";
      sink.flushIfLarge();
    }
  };
  auto lines = [&](const Picture::Line& line) {
    // Ngraph stops at the first bad line: an axis end at no finite place is left out.
    if (!std::isfinite(line.to.x) || !std::isfinite(line.to.y)) return;
    if (line.kind == LineKind::HalfBond) {
      appendStick(out, line);
      sink.flushIfLarge();
      return;
    }
    out += "new line\r\n  line::R=";
    appendInt(out, line.stored.r);
    out += "  line::G=";
    appendInt(out, line.stored.g);
    out += "  line::B=";
    appendInt(out, line.stored.b);
    out += "\r\n  line::points='";
    // The axes start at the frame's centre, written as whole numbers.
    if (line.kind == LineKind::Axis) {
      appendInt(out, static_cast<int>(line.from.x));
      out += ' ';
      appendInt(out, static_cast<int>(line.from.y));
    } else {
      appendFixed(out, line.from.x, 2);
      out += ' ';
      appendFixed(out, line.from.y, 2);
    }
    out += ' ';
    appendFixed(out, line.to.x, 2);
    out += ' ';
    appendFixed(out, line.to.y, 2);
    out += "'  line::width=1\r\n";
  };
  forEachInDrawingOrder(picture, discs, lines);
  if (picture.legend) appendLegend(out, *picture.legend);
}

void emitNgraphScript(TextSink& sink, const PictureInput& in, bool leaveOutHidden) {
  emitNgraphScript(sink, classicPicture(in, ClassicOutput::Ngraph, leaveOutHidden));
}

void emitNgraphScript(TextSink& sink) { emitNgraphScript(sink, pictureInput(scene())); }

std::string ngraphScriptText() {
  TextSink sink;
  // About 360 bytes per atom; reserved once instead of copied on every growth.
  sink.text().reserve(1024 + 360 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitNgraphScript(sink);
  return std::move(sink.text());
}

bool writeNgraphScript(const std::string& path, const PictureInput& in, Messages& messages, bool leaveOutHidden) {
  return writeTextFile(
      path, "Ngraph Shell File Open failed !", "Ngraph Shell File Write failed !",
      [&](TextSink& sink) { emitNgraphScript(sink, in, leaveOutHidden); }, messages);
}

bool writeNgraphScript(const std::string& path, Messages& messages) {
  return writeNgraphScript(path, pictureInput(scene()), messages);
}
