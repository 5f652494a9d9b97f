#include "render/postscript_file.h"

#include <algorithm>
#include <cmath>

#include "io/text_sink.h"
#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/projection.h"
#include "render/text_file.h"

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

void emitPostScript(TextSink& sink, const PictureInput& in, const std::string& fileName) {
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
  appendColour(out, in.backR, in.backG, in.backB);
  out += "   fillback \r\n";

  // The colour part of an atom line depends on its species only: made once per species.
  std::string speciesTail[kSpeciesCapacity];
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = in.styles[sp];
    std::string& tail = speciesTail[sp];
    tail = "  ";
    appendColour(tail, st.lineR, st.lineG, st.lineB);
    tail += "  ";
    appendColour(tail, st.fillR, st.fillG, st.fillB);
    tail += "   circleFLinEMFunit \r\n";
  }

  const PictureFrame frame{3500, 3500, 7000 / in.screenEdge, +1};
  // Atoms at the eye have no finite place and are passed over: "inf" would break the file.
  const ProjectionSummary summary = forEachDisc(in, frame, [&](const Disc& d) {
    out += ' ';
    appendFixed(out, d.x, 1);
    out += ' ';
    appendFixed(out, d.y, 1);
    out += ' ';
    appendFixed(out, d.r, 1);
    out += speciesTail[d.species];
    sink.flushIfLarge();
  });

  if (in.showCell != 0 && in.cell) {
    std::string colour = "  ";
    appendColour(colour, in.cellR, in.cellG, in.cellB);
    for (const PictureLine& line : cellLines(in, frame)) {
      for (const PicturePoint& p : {line.from, line.to}) {
        out += ' ';
        appendFixed(out, p.x, 1);
        out += ' ';
        appendFixed(out, p.y, 1);
      }
      out += colour;
      out += "   lineR1R2inEMFunit \r\n";
    }
  }

  // As on the window: no atom, no perspective factor, no axes.
  if (in.showAxes != 0 && summary.anyAtom) {
    static constexpr const char* kAxisColours[] = {"   1.00 0.00 0.00", "   0.00 1.00 0.00", "   0.00 0.00 1.00"};
    for (int c = 0; c < 3; ++c) {
      const PicturePoint end = summary.axisEnd[c];
      if (!std::isfinite(end.x) || !std::isfinite(end.y)) continue;
      out += " 3500.0  3500.0 ";
      appendFixed(out, end.x, 1);
      out += ' ';
      appendFixed(out, end.y, 1);
      out += kAxisColours[c];
      out += "   lineR1R2inEMFunit \r\n";
    }
  }
  out += "%%\r\n%%EOF\r\n";
}

void emitPostScript(TextSink& sink, const std::string& fileName) { emitPostScript(sink, pictureInput(scene()), fileName); }

std::string postScriptText(const std::string& fileName) {
  TextSink sink;
  // About 80 bytes per atom line; growing a string of many megabytes step by step
  // would copy it over and over.
  sink.text().reserve(2048 + 80 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitPostScript(sink, fileName);
  return std::move(sink.text());
}

bool writePostScriptFile(const std::string& path, const PictureInput& in, const std::string& fileName,
                         Messages& messages) {
  return writeTextFile(
      path, "PostScript File Open failed !", "PostScript File Write failed !",
      [&](TextSink& sink) { emitPostScript(sink, in, fileName); }, messages);
}

bool writePostScriptFile(const std::string& path, const std::string& fileName, Messages& messages) {
  return writePostScriptFile(path, pictureInput(scene()), fileName, messages);
}
