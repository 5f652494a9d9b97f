#include "render/pdf_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "io/work_progress.h"
#include "render/deflate.h"
#include "render/fixed_text.h"
#include "render/picture.h"
#include "render/picture_legend.h"
#include "render/sphere_shading.h"
#include "render/stick_shading.h"

namespace {

// A unit circle of four Bezier curves (the usual 0.5523 handles; at most 0.03 % outside
// the true circle), closed.
constexpr const char* kUnitCircle =
    "1 0 m 1 0.552285 0.552285 1 0 1 c -0.552285 1 -1 0.552285 -1 0 c -1 -0.552285 -0.552285 -1 0 -1 c "
    "0.552285 -1 1 -0.552285 1 0 c h";

// Deflating a page of a million discs at the fastest level takes a fraction of the time
// the default level takes, for a file a third larger.
constexpr int kDeflateLevel = 1;

void appendComponent(std::string& out, Colour c, int shift) {
  appendFixed(out, static_cast<double>((c >> shift) & 0xFFu) / 255.0, 4);
}

void appendColour(std::string& out, Colour c) {
  appendComponent(out, c, 0);
  out += ' ';
  appendComponent(out, c, 8);
  out += ' ';
  appendComponent(out, c, 16);
}

void appendNumber(std::string& out, double v) { appendFixed(out, v, 2); }

// The objects of the file, numbered from 1, with their offsets.
class PdfObjects {
 public:
  PdfObjects() { out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"; }

  int reserve() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size());
  }
  void add(int number, const std::string& dictionary, const std::string* stream = nullptr) {
    offsets_[static_cast<std::size_t>(number - 1)] = out_.size();
    appendInt(out_, number);
    out_ += " 0 obj\n";
    out_ += dictionary;
    if (stream) {
      out_ += "\nstream\n";
      out_ += *stream;
      out_ += "\nendstream";
    }
    out_ += "\nendobj\n";
  }
  std::string finish(int root) {
    const std::size_t xref = out_.size();
    out_ += "xref\n0 ";
    appendInt(out_, static_cast<int>(offsets_.size()) + 1);
    out_ += "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets_) {
      std::string number = std::to_string(offset);
      out_ += std::string(10 - std::min<std::size_t>(number.size(), 10), '0') + number + " 00000 n \n";
    }
    out_ += "trailer\n<< /Size ";
    appendInt(out_, static_cast<int>(offsets_.size()) + 1);
    out_ += " /Root ";
    appendInt(out_, root);
    out_ += " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
  }

 private:
  std::string out_;
  std::vector<std::size_t> offsets_;
};

std::string reference(int number) { return std::to_string(number) + " 0 R"; }

std::string streamDictionary(const std::string& entries, std::size_t length) {
  return "<< " + entries + "/Length " + std::to_string(length) + " >>";
}

// One type 2 function between two stops' colours.
std::string interpolation(Colour from, Colour to) {
  std::string out = "<< /FunctionType 2 /Domain [0 1] /C0 [";
  appendColour(out, from);
  out += "] /C1 [";
  appendColour(out, to);
  out += "] /N 1 >>";
  return out;
}

std::string sphereShadingDictionary(Colour fill) {
  const std::array<GradientStop, 3> stops = sphereStops(fill);
  std::string out = "<< /ShadingType 3 /ColorSpace /DeviceRGB /Coords [";
  appendFixed(out, kSphereFocus, 2);
  out += ' ';
  appendFixed(out, kSphereFocus, 2);
  out += " 0 0 0 1] /Extend [true true] /Function << /FunctionType 3 /Domain [0 1] /Functions [";
  out += interpolation(stops[0].colour, stops[1].colour) + " " + interpolation(stops[1].colour, stops[2].colour);
  out += "] /Bounds [";
  appendFixed(out, stops[1].offset, 2);
  out += "] /Encode [0 1 0 1] >> >>";
  return out;
}

// The axial shading across a shaded stick, in the square (0, -1)-(1, 1) mapped onto it:
// the stick's stops along v from -1 to 1.
std::string stickShadingDictionary(Colour fill, double focus) {
  const std::array<GradientStop, 5> stops = stickStops(fill, focus);
  std::string out = "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 -1 0 1] /Extend [true true] /Function ";
  out += "<< /FunctionType 3 /Domain [0 1] /Functions [";
  for (std::size_t k = 1; k < stops.size(); ++k) {
    if (k > 1) out += ' ';
    out += interpolation(stops[k - 1].colour, stops[k].colour);
  }
  out += "] /Bounds [";
  for (std::size_t k = 1; k + 1 < stops.size(); ++k) {
    if (k > 1) out += ' ';
    appendFixed(out, stops[k].offset, 4);
  }
  out += "] /Encode [0 1 0 1 0 1 0 1] >> >>";
  return out;
}

// The shadings of the shaded sticks, by fill colour and focus (in hundredths of the half
// width): each one's number among them, named /K<number> on the page.
using StickShadings = std::map<std::pair<Colour, int>, int>;

// The form of one species, or of one pair of fill and species with colours per atom:
// the unit circle filled (or shaded) and stroked with the line width the page sets
// before drawing it.
void addDiscForm(PdfObjects& pdf, int number, const Picture& p, Colour fill, Colour line) {
  std::string content;
  std::string resources;
  if (p.shaded) {
    const int shading = pdf.reserve();
    pdf.add(shading, sphereShadingDictionary(fill));
    resources = "/Resources << /Shading << /S " + reference(shading) + " >> >> ";
    content = "q " + std::string(kUnitCircle) + " W n /S sh Q ";
    appendColour(content, line);
    content += " RG " + std::string(kUnitCircle) + " S";
  } else {
    appendColour(content, fill);
    content += " rg ";
    appendColour(content, line);
    content += " RG " + std::string(kUnitCircle) + " B";
  }
  // The stroke reaches at most one unit beyond the circle (a disc all outline).
  pdf.add(number, streamDictionary("/Type /XObject /Subtype /Form /BBox [-2 -2 2 2] " + resources, content.size()),
          &content);
}

// The line as one stroked path: "x0 y0 m x1 y1 l S".
void appendStroke(std::string& out, const Picture::Line& line) {
  appendNumber(out, line.from.x);
  out += ' ';
  appendNumber(out, line.from.y);
  out += " m ";
  appendNumber(out, line.to.x);
  out += ' ';
  appendNumber(out, line.to.y);
  out += " l S";
}

// The inside of a shaded half bond, one unit narrower on each side than the stick: the
// square (0, -1)-(1, 1), u along the stick and v across, clipped and shaded.
void appendShadedStick(std::string& out, const Picture::Line& line, StickShadings& shadings) {
  const double dx = line.to.x - line.from.x, dy = line.to.y - line.from.y, length = std::hypot(dx, dy);
  if (!(length > 0.0) || !std::isfinite(length)) return;
  const double nx = -dy / length, ny = dx / length, half = line.width / 2 - 1.0;
  const int focus = static_cast<int>(std::lround(stickFocus(nx, ny) * 100));
  const int number = shadings.emplace(std::pair{line.colour, focus}, static_cast<int>(shadings.size())).first->second;
  const double matrix[] = {dx, dy, nx * half, ny * half, line.from.x, line.from.y};
  for (double v : matrix) {
    appendNumber(out, v);
    out += ' ';
  }
  out += "cm 0 -1 1 2 re W n /K";
  appendInt(out, number);
  out += " sh ";
}

// A half bond in its own q ... Q: its outline colour at its width, then its own colour
// (or, when shadings are given, its shading) one unit narrower on each side where it is
// wider than two units.
void appendHalfBond(std::string& out, const Picture::Line& line, StickShadings* shadings) {
  auto stroke = [&](Colour colour, double width) {
    appendNumber(out, width);
    out += " w ";
    appendColour(out, colour);
    out += " RG ";
    appendStroke(out, line);
    out += ' ';
  };
  out += "q ";
  if (line.width > 2.0) {
    stroke(line.outline, line.width);
    if (shadings != nullptr)
      appendShadedStick(out, line, *shadings);
    else
      stroke(line.colour, line.width - 2.0);
  } else {
    stroke(line.colour, line.width);
  }
  out += "Q\n";
}

// With colours per atom: a form for each pair of species and fill the discs have, named
// /B and its number, in the order of the discs.
struct PairForms {
  std::unordered_map<std::uint64_t, int> number;
  std::vector<std::pair<int, Colour>> pairs;  ///< species and fill, by number
};

std::uint64_t pairKey(int species, Colour fill) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(species)) << 32) | fill;
}

PairForms pairForms(const Picture& p) {
  PairForms forms;
  if (p.atomFill.empty()) return forms;
  for (const Disc& d : p.discs) {
    const Colour fill = p.fillOf(d);
    if (forms.number.try_emplace(pairKey(d.species, fill), static_cast<int>(forms.pairs.size())).second)
      forms.pairs.emplace_back(d.species, fill);
  }
  return forms;
}

void appendRectPath(std::string& out, const LegendRect& r) {
  appendNumber(out, std::min(r.left, r.right));
  out += ' ';
  appendNumber(out, std::min(r.top, r.bottom));
  out += ' ';
  appendNumber(out, std::fabs(r.right - r.left));
  out += ' ';
  appendNumber(out, std::fabs(r.bottom - r.top));
  out += " re";
}

// A PDF string: its parentheses and backslashes escaped.
void appendPdfString(std::string& out, const std::string& text) {
  out += '(';
  for (const char c : text) {
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  out += ')';
}

// The legend over everything: its rectangles as paths, its text in the page's
// Helvetica (/F1), turned upright again in the page's downward y.
void appendLegend(std::string& out, const PictureLegend& legend) {
  out += "q ";
  appendNumber(out, legend.lineWidth);
  out += " w ";
  appendColour(out, legend.panel.colour);
  out += " rg ";
  appendColour(out, legend.textColour);
  out += " RG ";
  appendRectPath(out, legend.panel);
  out += " B\n";
  for (const LegendRect& step : legend.steps) {
    appendColour(out, step.colour);
    out += " rg ";
    appendRectPath(out, step);
    out += " f\n";
  }
  appendRectPath(out, legend.bar);
  out += " S\n";
  appendColour(out, legend.textColour);
  out += " rg\n";
  for (const LegendText& t : legend.texts) {
    const double x = t.anchor == TextAnchor::End ? t.x - helveticaWidth(t.text) * legend.textSize : t.x;
    out += "BT /F1 ";
    appendNumber(out, legend.textSize);
    out += " Tf 1 0 0 -1 ";
    appendNumber(out, x);
    out += ' ';
    appendNumber(out, t.y);
    out += " Tm ";
    appendPdfString(out, t.text);
    out += " Tj ET\n";
  }
  out += "Q\n";
}

std::string pageContent(const Picture& p, const PairForms& forms, StickShadings& shadings) {
  std::string out;
  out.reserve(256 + 44 * p.discs.size());
  // Picture units, y down, onto the page's points.
  const double pointsPerUnit = 72.0 / p.dpi;
  appendFixed(out, pointsPerUnit, 6);
  out += " 0 0 ";
  appendFixed(out, -pointsPerUnit, 6);
  out += " 0 ";
  appendFixed(out, p.height * pointsPerUnit, 4);
  out += " cm\n";
  if (p.background) {
    appendColour(out, p.backColour);
    out += " rg 0 0 ";
    appendInt(out, p.width);
    out += ' ';
    appendInt(out, p.height);
    out += " re f\n";
  }
  LoopWatch watch(p.discs.size());
  bool lineWidthSet = false;
  forEachInDrawingOrder(
      p,
      [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
          watch.step(i);
          const Disc& d = p.discs[i];
          const PaintedCircle c = paintedCircle(d.r, kPictureOutline);
          out += "q ";
          appendNumber(out, c.pathRadius);
          out += " 0 0 ";
          appendNumber(out, c.pathRadius);
          out += ' ';
          appendNumber(out, d.x);
          out += ' ';
          appendNumber(out, d.y);
          out += " cm ";
          appendFixed(out, c.strokeWidth / c.pathRadius, 4);
          if (forms.pairs.empty()) {
            out += " w /A";
            appendInt(out, d.species);
          } else {
            out += " w /B";
            appendInt(out, forms.number.at(pairKey(d.species, p.fillOf(d))));
          }
          out += " Do Q\n";
        }
      },
      [&](const Picture::Line& line) {
        if (line.kind == LineKind::HalfBond) {
          appendHalfBond(out, line, p.shaded ? &shadings : nullptr);
          return;
        }
        // The discs and bonds set their widths inside their own q ... Q: one width serves every line.
        if (!lineWidthSet) out += "1 w\n";
        lineWidthSet = true;
        appendColour(out, line.colour);
        out += " RG ";
        appendStroke(out, line);
        out += '\n';
      });
  if (p.legend) appendLegend(out, *p.legend);
  return out;
}

}  // namespace

std::optional<std::string> pdfBytes(const Picture& p) {
  const PairForms pairs = pairForms(p);
  std::string text;
  StickShadings shadings;
  {
    const ProgressStage drawing(0.0, 0.8);
    text = pageContent(p, pairs, shadings);
  }
  const std::optional<std::string> content = deflateBytes(text, kDeflateLevel);
  if (!content) return std::nullopt;

  PdfObjects pdf;
  const int catalog = pdf.reserve(), pages = pdf.reserve(), page = pdf.reserve(), contents = pdf.reserve();
  std::array<bool, kSpeciesCapacity> used{};
  if (pairs.pairs.empty())
    for (const Disc& d : p.discs)
      if (d.species >= 0 && d.species < kSpeciesCapacity) used[static_cast<std::size_t>(d.species)] = true;
  std::string forms;
  for (int sp = 0; sp < kSpeciesCapacity; ++sp) {
    if (!used[static_cast<std::size_t>(sp)]) continue;
    const int form = pdf.reserve();
    addDiscForm(pdf, form, p, p.fill[static_cast<std::size_t>(sp)], p.line[static_cast<std::size_t>(sp)]);
    forms += "/A" + std::to_string(sp) + " " + reference(form) + " ";
  }
  for (std::size_t k = 0; k < pairs.pairs.size(); ++k) {
    const int form = pdf.reserve();
    const auto [sp, fill] = pairs.pairs[k];
    addDiscForm(pdf, form, p, fill, p.line[static_cast<std::size_t>(sp)]);
    forms += "/B" + std::to_string(k) + " " + reference(form) + " ";
  }
  // The legend's text in the standard Helvetica every reader has.
  std::string fonts;
  if (p.legend) {
    const int font = pdf.reserve();
    pdf.add(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    fonts = "/Font << /F1 " + reference(font) + " >> ";
  }

  std::string stickResources;
  if (!shadings.empty()) {
    std::vector<int> objects(shadings.size());
    for (const auto& [key, number] : shadings) {
      objects[static_cast<std::size_t>(number)] = pdf.reserve();
      pdf.add(objects[static_cast<std::size_t>(number)], stickShadingDictionary(key.first, key.second / 100.0));
    }
    stickResources = "/Shading << ";
    for (std::size_t k = 0; k < objects.size(); ++k)
      stickResources += "/K" + std::to_string(k) + " " + reference(objects[k]) + " ";
    stickResources += ">> ";
  }

  pdf.add(catalog, "<< /Type /Catalog /Pages " + reference(pages) + " >>");
  pdf.add(pages, "<< /Type /Pages /Kids [" + reference(page) + "] /Count 1 >>");
  std::string box = "[0 0 ";
  appendFixed(box, p.width * 72.0 / p.dpi, 4);
  box += ' ';
  appendFixed(box, p.height * 72.0 / p.dpi, 4);
  box += ']';
  pdf.add(page, "<< /Type /Page /Parent " + reference(pages) + " /MediaBox " + box + " /Resources << /XObject << " +
                    forms + ">> " + fonts + stickResources + ">> /Contents " + reference(contents) + " >>");
  pdf.add(contents, streamDictionary("/Filter /FlateDecode ", content->size()), &*content);
  return pdf.finish(catalog);
}
