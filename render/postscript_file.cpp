#include "render/postscript_file.h"

#include <algorithm>
#include <cmath>

#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/renderer.h"
#include "render/text_sink.h"

namespace {

constexpr const char* kProlog[] = {
    "%%BoundingBox: 0 0 198 198",
    "%%",
    "/EMFunit {35.28 div} def",
    "1 setlinecap",
    "1 setlinejoin",
    "5 EMFunit setlinewidth",
    "/circleFLinEMFunit { ",
    "newpath 8 index EMFunit 8 index EMFunit 8 index EMFunit 0 360 arc ",
    "closepath setrgbcolor fill ",
    "5 index EMFunit 5 index EMFunit 5 index EMFunit 0 360 arc ",
    "closepath setrgbcolor stroke pop pop pop } def ",
    "/lineR1R2inEMFunit { ",
    "newpath 6 index EMFunit 6 index EMFunit moveto ",
    "4 index EMFunit 4 index EMFunit lineto ",
    "setrgbcolor stroke pop pop pop pop } def ",
    "/fillback { newpath 0 0 moveto ",
    "198 0 lineto 198 198 lineto 0 198 lineto 0 0 lineto ",
    "closepath setrgbcolor fill } def ",
    "%%",
};

constexpr double kOneOver255 = 0.00392156862745098;

// One colour component as a fraction, as stored: 300 gives a value above 1.00.
void appendComponent(std::string& out, int component) {
  out += ' ';
  appendFixed(out, component * kOneOver255, 2);
}

void appendColour(std::string& out, int r, int g, int b) {
  appendComponent(out, r);
  appendComponent(out, g);
  appendComponent(out, b);
}

}  // namespace

void emitPostScript(TextSink& sink, const std::string& fileName) {
  const SceneState& s = scene();
  std::string& out = sink.text();
  out += "%!PS-Adobe-3.0 EPSF-3.0\r\n";
  // The title is one comment line: a line break in a file name (possible here, not
  // where the format comes from) would turn the rest of the name into PostScript.
  std::string title = fileName;
  std::replace_if(title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  out += "%%Title:" + title + "\r\n";
  for (const char* line : kProlog) {
    out += line;
    out += "\r\n";
  }
  appendColour(out, s.backR, s.backG, s.backB);
  out += "   fillback \r\n";

  // The colour part of an atom line depends on its species only: made once per species.
  std::string speciesTail[kSpeciesCapacity];
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    std::string& tail = speciesTail[sp];
    tail = "  ";
    appendColour(tail, s.lineR[sp], s.lineG[sp], s.lineB[sp]);
    tail += "  ";
    appendColour(tail, s.fillR[sp], s.fillG[sp], s.fillB[sp]);
    tail += "   circleFLinEMFunit \r\n";
  }

  constexpr int cx = 3500, cy = 3500;
  const double scale = 7000 / s.screenEdge;
  double lastP = 0.0;
  bool anyAtom = false;
  for (int i = 0; i <= s.lastAtom && static_cast<std::size_t>(i) < s.drawOrder.size(); ++i) {
    const int a = s.drawOrder[i];
    const int sp = s.atomSpecies[a];
    const AtomProjection p = projectAtom(a, cx, cy, scale, +1);
    lastP = p.P;
    anyAtom = true;
    // An atom at the eye has no finite place; "inf" would break the whole file.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.r)) continue;
    out += ' ';
    appendFixed(out, p.x, 1);
    out += ' ';
    appendFixed(out, p.y, 1);
    out += ' ';
    appendFixed(out, p.r, 1);
    out += speciesTail[sp];
    sink.flushIfLarge();
  }

  // As on the window: no atom, no perspective factor, no axes.
  if (s.showAxes != 0 && anyAtom) {
    static constexpr struct {
      ModelAxis axis;
      const char* colour;
    } kAxes[] = {{ModelAxis::X, "   1.00 0.00 0.00"}, {ModelAxis::Y, "   0.00 1.00 0.00"},
                 {ModelAxis::Z, "   0.00 0.00 1.00"}};
    for (const auto& axis : kAxes) {
      const PicturePoint end = axisEndPoint(axis.axis, cx, cy, scale, +1, lastP);
      if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
      out += " 3500.0  3500.0 ";
      appendFixed(out, end.x, 1);
      out += ' ';
      appendFixed(out, end.y, 1);
      out += axis.colour;
      out += "   lineR1R2inEMFunit \r\n";
    }
  }
  out += "%%\r\n%%EOF\r\n";
}

std::string postScriptText(const std::string& fileName) {
  TextSink sink;
  // About 80 bytes per atom line; growing a string of many megabytes step by step
  // would copy it over and over.
  sink.text().reserve(2048 + 80 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitPostScript(sink, fileName);
  return std::move(sink.text());
}

bool writePostScriptFile(const std::string& path, const std::string& fileName) {
  return writeTextFile(path, "PostScript File Open failed !", "PostScript File Write failed !",
                       [&](TextSink& sink) { emitPostScript(sink, fileName); });
}
