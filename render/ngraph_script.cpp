#include "render/ngraph_script.h"

#include <algorithm>
#include <cmath>

#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/renderer.h"
#include "render/text_sink.h"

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

void formatPlace(std::string& place, const AtomProjection& p) {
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

}  // namespace

void emitNgraphScript(TextSink& sink) {
  const SceneState& s = scene();
  std::string& out = sink.text();
  out += "new rectangle\r\n";
  appendLabelled(out, "  rectangle::R=", s.backR);
  appendLabelled(out, "  rectangle::G=", s.backG);
  appendLabelled(out, "  rectangle::B=", s.backB);
  appendLabelled(out, "  rectangle::x1=", 7000);
  appendLabelled(out, "  rectangle::y1=", 11400);
  appendLabelled(out, "  rectangle::x2=", 14000);
  appendLabelled(out, "  rectangle::y2=", 18400);
  out += "  rectangle::fill=true\r\n  rectangle::width=1\r\n";

  constexpr int cx = 10500, cy = 14900;
  const double scale = 7000 / s.screenEdge;
  double lastP = 0.0;
  bool anyAtom = false;
  // Colour lines are made once per species; both arcs of an atom share its place line.
  std::string fillColour[kSpeciesCapacity], lineColour[kSpeciesCapacity];
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    fillColour[sp] = arcColour(s.fillR[sp], s.fillG[sp], s.fillB[sp]);
    lineColour[sp] = arcColour(s.lineR[sp], s.lineG[sp], s.lineB[sp]);
  }
  std::string place;
  for (int i = 0; i <= s.lastAtom && static_cast<std::size_t>(i) < s.drawOrder.size(); ++i) {
    const int a = s.drawOrder[i];
    const int sp = s.atomSpecies[a];
    const AtomProjection p = projectAtom(a, cx, cy, scale, -1);
    lastP = p.P;
    anyAtom = true;
    // An atom at the eye has no finite place; Ngraph stops at the first bad line.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.r)) continue;
    formatPlace(place, p);
    out += fillColour[sp];
    out += place;
    out += "  arc::angle1=0  arc::angle2=36000  arc::fill=true  arc::width=1\r\n";
    out += lineColour[sp];
    out += place;
    out += "  arc::angle1=0  arc::angle2=36000  arc::fill=false  arc::width=1\r\n";
    sink.flushIfLarge();
  }

  // As on the window: no atom, no perspective factor, no axes.
  if (s.showAxes != 0 && anyAtom) {
    static constexpr struct {
      ModelAxis axis;
      const char* colour;
    } kAxes[] = {{ModelAxis::X, "  line::R=255  line::G=0  line::B=0\r\n"},
                 {ModelAxis::Y, "  line::R=0  line::G=255  line::B=0\r\n"},
                 {ModelAxis::Z, "  line::R=0  line::G=0  line::B=255\r\n"}};
    for (const auto& axis : kAxes) {
      const PicturePoint end = axisEndPoint(axis.axis, cx, cy, scale, -1, lastP);
      if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
      out += "new line\r\n";
      out += axis.colour;
      out += "  line::points='10500 14900 ";
      appendFixed(out, end.x, 2);
      out += ' ';
      appendFixed(out, end.y, 2);
      out += "'  line::width=1\r\n";
    }
  }
}

std::string ngraphScriptText() {
  TextSink sink;
  // About 360 bytes per atom; reserved once instead of copied on every growth.
  sink.text().reserve(1024 + 360 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitNgraphScript(sink);
  return std::move(sink.text());
}

bool writeNgraphScript(const std::string& path) {
  return writeTextFile(path, "Ngraph Shell File Open failed !", "Ngraph Shell File Write failed !",
                       [](TextSink& sink) { emitNgraphScript(sink); });
}
