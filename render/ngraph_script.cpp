#include "render/ngraph_script.h"

#include <algorithm>
#include <cmath>

#include "io/text_sink.h"
#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/projection.h"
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

}  // namespace

void emitNgraphScript(TextSink& sink, const PictureInput& in) {
  std::string& out = sink.text();
  out += "new rectangle\r\n";
  appendLabelled(out, "  rectangle::R=", in.backR);
  appendLabelled(out, "  rectangle::G=", in.backG);
  appendLabelled(out, "  rectangle::B=", in.backB);
  appendLabelled(out, "  rectangle::x1=", 7000);
  appendLabelled(out, "  rectangle::y1=", 11400);
  appendLabelled(out, "  rectangle::x2=", 14000);
  appendLabelled(out, "  rectangle::y2=", 18400);
  out += "  rectangle::fill=true\r\n  rectangle::width=1\r\n";

  const PictureFrame frame{10500, 14900, 7000 / in.screenEdge, -1};
  // Colour lines are made once per species; both arcs of an atom share its place line.
  std::string fillColour[kSpeciesCapacity], lineColour[kSpeciesCapacity];
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = in.styles[sp];
    fillColour[sp] = arcColour(st.fillR, st.fillG, st.fillB);
    lineColour[sp] = arcColour(st.lineR, st.lineG, st.lineB);
  }
  std::string place;
  // Atoms at the eye have no finite place and are passed over: Ngraph stops at the first bad line.
  const ProjectionSummary summary = forEachDisc(in, frame, [&](const Disc& d) {
    formatPlace(place, d);
    out += fillColour[d.species];
    out += place;
    out += "  arc::angle1=0  arc::angle2=36000  arc::fill=true  arc::width=1\r\n";
    out += lineColour[d.species];
    out += place;
    out += "  arc::angle1=0  arc::angle2=36000  arc::fill=false  arc::width=1\r\n";
    sink.flushIfLarge();
  });

  for (const PictureLine& line : cellLines(in, frame)) {
    out += "new line\r\n  line::R=";
    appendInt(out, in.cellR);
    out += "  line::G=";
    appendInt(out, in.cellG);
    out += "  line::B=";
    appendInt(out, in.cellB);
    out += "\r\n  line::points='";
    appendFixed(out, line.from.x, 2);
    out += ' ';
    appendFixed(out, line.from.y, 2);
    out += ' ';
    appendFixed(out, line.to.x, 2);
    out += ' ';
    appendFixed(out, line.to.y, 2);
    out += "'  line::width=1\r\n";
  }

  // As on the window: no atom, no perspective factor, no axes.
  if (in.showAxes != 0 && summary.anyAtom) {
    static constexpr const char* kAxisColours[] = {"  line::R=255  line::G=0  line::B=0\r\n",
                                                   "  line::R=0  line::G=255  line::B=0\r\n",
                                                   "  line::R=0  line::G=0  line::B=255\r\n"};
    for (int c = 0; c < 3; ++c) {
      const PicturePoint end = summary.axisEnd[c];
      if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
      out += "new line\r\n";
      out += kAxisColours[c];
      out += "  line::points='10500 14900 ";
      appendFixed(out, end.x, 2);
      out += ' ';
      appendFixed(out, end.y, 2);
      out += "'  line::width=1\r\n";
    }
  }
}

void emitNgraphScript(TextSink& sink) { emitNgraphScript(sink, pictureInput(scene())); }

std::string ngraphScriptText() {
  TextSink sink;
  // About 360 bytes per atom; reserved once instead of copied on every growth.
  sink.text().reserve(1024 + 360 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitNgraphScript(sink);
  return std::move(sink.text());
}

bool writeNgraphScript(const std::string& path, const PictureInput& in, Messages& messages) {
  return writeTextFile(
      path, "Ngraph Shell File Open failed !", "Ngraph Shell File Write failed !",
      [&](TextSink& sink) { emitNgraphScript(sink, in); }, messages);
}

bool writeNgraphScript(const std::string& path, Messages& messages) {
  return writeNgraphScript(path, pictureInput(scene()), messages);
}
