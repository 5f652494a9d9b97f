#include "render/postscript_file.h"

#include <algorithm>
#include <cmath>

#include "io/text_sink.h"
#include "model/scene_state.h"
#include "render/fixed_text.h"
#include "render/half_bonds.h"
#include "render/classic_layout.h"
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
};

// Sticks are drawn by their own procedure, defined only in files with sticks: the files
// without them stay as they were. Its arguments are the four corners (the middle's end,
// the atom's end on the same side, then the other side from the atom's end), the outline
// colour and the fill colour; the quadrilateral is filled and its sides and the atom's
// end are stroked, as the discs are, leaving the end where the two halves meet open.
constexpr const char* kStickProcedure[] = {
    "/stickFLinEMFunit { ",
    "newpath 13 index EMFunit 13 index EMFunit moveto ",
    "11 index EMFunit 11 index EMFunit lineto ",
    "9 index EMFunit 9 index EMFunit lineto ",
    "7 index EMFunit 7 index EMFunit lineto ",
    "closepath setrgbcolor fill ",
    "newpath 10 index EMFunit 10 index EMFunit moveto ",
    "8 index EMFunit 8 index EMFunit lineto ",
    "6 index EMFunit 6 index EMFunit lineto ",
    "4 index EMFunit 4 index EMFunit lineto ",
    "setrgbcolor stroke 8 {pop} repeat } def ",
};

constexpr double kOneOver255 = 0.00392156862745098;

// One colour component as a fraction, as stored: 300 gives a value above 1.00.
void appendComponent(std::string& out, int component) {
  out += ' ';
  appendFixed(out, component * kOneOver255, 2);
}

void appendColour(std::string& out, StoredColour c) {
  appendComponent(out, c.r);
  appendComponent(out, c.g);
  appendComponent(out, c.b);
}

// A PostScript string: its parentheses and backslashes escaped.
void appendPsString(std::string& out, const std::string& text) {
  out += '(';
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  out += ')';
}

void appendPoint(std::string& out, double x, double y, const char* op) {
  out += ' ';
  appendFixed(out, x, 1);
  out += " EMFunit ";
  appendFixed(out, y, 1);
  out += " EMFunit ";
  out += op;
}

void appendRectPath(std::string& out, const LegendRect& r) {
  out += "newpath";
  appendPoint(out, r.left, r.top, "moveto");
  appendPoint(out, r.right, r.top, "lineto");
  appendPoint(out, r.right, r.bottom, "lineto");
  appendPoint(out, r.left, r.bottom, "lineto");
  out += " closepath";
}

void appendRgb(std::string& out, Colour c) {
  for (int shift : {0, 8, 16}) appendComponent(out, static_cast<int>((c >> shift) & 0xFFu));
  out += " setrgbcolor ";
}

// The legend over everything, in the file's units, its text in Helvetica.
void appendLegend(std::string& out, const PictureLegend& legend) {
  out += "gsave ";
  appendFixed(out, legend.lineWidth, 1);
  out += " EMFunit setlinewidth\r\n";
  appendRgb(out, legend.panel.colour);
  appendRectPath(out, legend.panel);
  out += " fill\r\n";
  appendRgb(out, legend.textColour);
  appendRectPath(out, legend.panel);
  out += " stroke\r\n";
  for (const LegendRect& step : legend.steps) {
    appendRgb(out, step.colour);
    appendRectPath(out, step);
    out += " fill\r\n";
  }
  appendRgb(out, legend.textColour);
  appendRectPath(out, legend.bar);
  out += " stroke\r\n/Helvetica findfont ";
  appendFixed(out, legend.textSize, 1);
  out += " EMFunit scalefont setfont\r\n";
  for (const LegendText& t : legend.texts) {
    appendPoint(out, t.x, t.y, "moveto ");
    appendPsString(out, t.text);
    out += t.anchor == TextAnchor::End ? " dup stringwidth pop neg 0 rmoveto show\r\n" : " show\r\n";
  }
  out += "grestore\r\n";
}

// A half bond as a stick of its width: its corners, outline and fill for the procedure.
void appendStick(std::string& out, const Picture::Line& line) {
  const auto stick = stickCorners(line);
  if (!stick) return;
  const std::array<PicturePoint, 4>& corners = *stick;
  for (const PicturePoint& corner : corners) {
    out += ' ';
    appendFixed(out, corner.x, 1);
    out += ' ';
    appendFixed(out, corner.y, 1);
  }
  out += "  ";
  appendColour(out, line.storedOutline);
  out += "  ";
  appendColour(out, line.stored);
  out += "   stickFLinEMFunit \r\n";
}

}  // namespace

void emitPostScript(TextSink& sink, const Picture& picture, const std::string& fileName) {
  std::string& out = sink.text();
  out += "%!PS-Adobe-3.0 EPSF-3.0\r\n";
  // The title is one comment line: a line break in a file name (possible here, not
  // where the format comes from) would turn the rest of the name into PostScript.
  std::string title = fileName;
  std::replace_if(
      title.begin(), title.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  out += "%%Title:" + title + "\r\n";
  for (const char* line : kProlog) {
    out += line;
    out += "\r\n";
  }
  if (hasHalfBonds(picture))
    for (const char* line : kStickProcedure) {
      out += line;
      out += "\r\n";
    }
  out += "%%\r\n";
  // The file's square is always filled: its prolog's fillback draws it.
  appendColour(out, picture.backStored);
  out += "   fillback \r\n";

  // The colour part of an atom line depends on its species only: made once per species.
  std::string speciesTail[kSpeciesCapacity];
  for (std::size_t sp = 0; sp < kSpeciesCapacity; ++sp) {
    const SpeciesStyle& st = picture.styles[sp];
    std::string& tail = speciesTail[sp];
    tail = "  ";
    appendColour(tail, {st.lineR, st.lineG, st.lineB});
    tail += "  ";
    appendColour(tail, {st.fillR, st.fillG, st.fillB});
    tail += "   circleFLinEMFunit \r\n";
  }

  std::string atomTail;
  auto discs = [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      const Disc& d = picture.discs[i];
      out += ' ';
      appendFixed(out, d.x, 1);
      out += ' ';
      appendFixed(out, d.y, 1);
      out += ' ';
      appendFixed(out, d.r, 1);
      if (picture.atomFill.empty()) {
        out += speciesTail[d.species];
      } else {
        // Coloured by a quantity: the species' outline, the atom's own fill.
        const SpeciesStyle& st = picture.styles[static_cast<std::size_t>(d.species)];
        atomTail = "  ";
        appendColour(atomTail, {st.lineR, st.lineG, st.lineB});
        atomTail += "  ";
        appendColour(atomTail, storedColourOf(picture.fillOf(d)));
        atomTail += "   circleFLinEMFunit \r\n";
        out += atomTail;
      }
      sink.flushIfLarge();
    }
  };
  auto lines = [&](const Picture::Line& line) {
    // An axis end at no finite place would write "inf" and break the file.
    if (!std::isfinite(line.to.x) || !std::isfinite(line.to.y)) return;
    if (line.kind == LineKind::HalfBond) {
      appendStick(out, line);
      sink.flushIfLarge();
      return;
    }
    // The axes start at the frame's centre, written with a wider gap.
    out += ' ';
    appendFixed(out, line.from.x, 1);
    out += line.kind == LineKind::Axis ? "  " : " ";
    appendFixed(out, line.from.y, 1);
    out += ' ';
    appendFixed(out, line.to.x, 1);
    out += ' ';
    appendFixed(out, line.to.y, 1);
    out += "  ";
    appendColour(out, line.stored);
    out += "   lineR1R2inEMFunit \r\n";
  };
  forEachInDrawingOrder(picture, discs, lines);
  if (picture.legend) appendLegend(out, *picture.legend);

  out += "%%\r\n%%EOF\r\n";
}

void emitPostScript(TextSink& sink, const PictureInput& in, const std::string& fileName, bool leaveOutHidden) {
  emitPostScript(sink, classicPicture(in, ClassicOutput::PostScript, leaveOutHidden), fileName);
}

void emitPostScript(TextSink& sink, const std::string& fileName) {
  emitPostScript(sink, pictureInput(scene()), fileName);
}

std::string postScriptText(const std::string& fileName) {
  TextSink sink;
  // About 80 bytes per atom line; growing a string of many megabytes step by step
  // would copy it over and over.
  sink.text().reserve(2048 + 80 * static_cast<std::size_t>(std::max(scene().lastAtom + 1, 0)));
  emitPostScript(sink, fileName);
  return std::move(sink.text());
}

bool writePostScriptFile(const std::string& path, const PictureInput& in, const std::string& fileName,
                         Messages& messages, bool leaveOutHidden) {
  return writeTextFile(
      path, "PostScript File Open failed !", "PostScript File Write failed !",
      [&](TextSink& sink) { emitPostScript(sink, in, fileName, leaveOutHidden); }, messages);
}

bool writePostScriptFile(const std::string& path, const std::string& fileName, Messages& messages) {
  return writePostScriptFile(path, pictureInput(scene()), fileName, messages);
}
