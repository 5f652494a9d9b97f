#include "render/picture_legend.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "render/picture.h"

namespace {

// Helvetica's advance widths of the printable ASCII characters, in thousandths of the
// font's size (the standard metrics every PDF and PostScript reader has).
constexpr std::array<short, 95> kHelveticaWidths = {
    278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278, 333, 278, 278,  // space to /
    556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                                // 0 to 9
    278, 278, 584, 584, 584, 556, 1015,                                               // : to @
    667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833,                 // A to M
    722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611,                 // N to Z
    278, 278, 278, 469, 556, 333,                                                     // [ to `
    556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833,                 // a to m
    556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500,                 // n to z
    334, 260, 334, 584};                                                              // { to ~

// The share of the picture's shorter side some parts of the legend take.
constexpr double kTextShare = 0.03, kBarShare = 0.3, kMarginShare = 0.02;

Colour contrasting(Colour c) {
  const double luminance = 0.299 * (c & 0xFF) + 0.587 * ((c >> 8) & 0xFF) + 0.114 * ((c >> 16) & 0xFF);
  return luminance > 127.5 ? rgbColour(0, 0, 0) : rgbColour(255, 255, 255);
}

// A rectangle x0..x1, y0..y1 (x0 < x1, y0 < y1).
struct Area {
  double x0, x1, y0, y1;
};

// For each area, the discs whose box meets it: one pass over the discs for all of them.
template <std::size_t N>
std::array<std::size_t, N> discsMeeting(const Picture& picture, const std::array<Area, N>& areas) {
  std::array<std::size_t, N> count{};
  for (const Disc& d : picture.discs)
    for (std::size_t k = 0; k < N; ++k) {
      const Area& a = areas[k];
      count[k] += d.x + d.r > a.x0 && d.x - d.r < a.x1 && d.y + d.r > a.y0 && d.y - d.r < a.y1 ? 1 : 0;
    }
  return count;
}

}  // namespace

std::string printableAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c < ' ' || c > '~') c = '?';
  return out;
}

double helveticaWidth(std::string_view text) {
  double width = 0.0;
  for (const char c : text)
    width += kHelveticaWidths[static_cast<std::size_t>(c >= ' ' && c <= '~' ? c - ' ' : '?' - ' ')];
  return width / 1000.0;
}

std::string legendNumber(double value) {
  if (value == 0.0 || !std::isfinite(value)) return value == 0.0 ? "0" : value > 0 ? "inf" : value < 0 ? "-inf" : "nan";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
  return std::string(text, result.ptr);
}

PictureLegend layOutLegend(const LegendContent& content, const PictureBox& box, int ySign, const Picture& picture,
                           Colour panel) {
  PictureLegend legend;
  const double x0 = std::min(box.left, box.right), x1 = std::max(box.left, box.right);
  const double y0 = std::min(box.top, box.bottom), y1 = std::max(box.top, box.bottom);
  // Down the picture as one sees it: model y goes up.
  const double down = ySign > 0 ? -1.0 : 1.0;
  const double visualTop = down > 0 ? y0 : y1, visualBottom = down > 0 ? y1 : y0;
  const double side = std::min(x1 - x0, y1 - y0);
  const double font = kTextShare * side, pad = 0.4 * font, margin = kMarginShare * side;
  const std::string name = printableAscii(content.name), low = legendNumber(content.low),
                    high = legendNumber(content.high);
  const double barLength = std::max(
      {kBarShare * side, helveticaWidth(name) * font, (helveticaWidth(low) + helveticaWidth(high) + 1.0) * font});
  const double width = barLength + 2 * pad;
  // Distances down from the panel's top.
  const double nameBase = pad + 0.8 * font, barTop = pad + font + pad, barBottom = barTop + font,
               numbersBase = barBottom + pad + 0.8 * font, height = numbersBase + 0.25 * font + pad;

  // The corner whose panel meets the fewest discs: top right, bottom right, top left,
  // bottom left, the first of them on a tie.
  constexpr std::array<std::pair<bool, bool>, 4> kCorners = {
      {{true, true}, {false, true}, {true, false}, {false, false}}};
  std::array<double, 4> lefts{}, tops{};
  std::array<Area, 4> areas{};
  for (std::size_t k = 0; k < kCorners.size(); ++k) {
    const auto [top, right] = kCorners[k];
    lefts[k] = right ? x1 - margin - width : x0 + margin;
    tops[k] = top ? visualTop + down * margin : visualBottom - down * (margin + height);
    const double bottom = tops[k] + down * height;
    areas[k] = {lefts[k], lefts[k] + width, std::min(tops[k], bottom), std::max(tops[k], bottom)};
  }
  const std::array<std::size_t, 4> covered = discsMeeting(picture, areas);
  const auto best = static_cast<std::size_t>(std::min_element(covered.begin(), covered.end()) - covered.begin());
  const double bestLeft = lefts[best], bestTop = tops[best];
  const auto at = [&](double distance) { return bestTop + down * distance; };
  legend.textSize = font;
  legend.lineWidth = std::max(1.0, std::round(font / 16.0));
  legend.textColour = contrasting(panel);
  legend.panel = {bestLeft, at(0.0), bestLeft + width, at(height), panel};
  const double barLeft = bestLeft + pad;
  legend.bar = {barLeft, at(barTop), barLeft + barLength, at(barBottom), legend.textColour};
  const std::size_t steps = content.colours.size();
  for (std::size_t k = 0; k < steps; ++k)
    legend.steps.push_back({barLeft + barLength * double(k) / double(steps), at(barTop),
                            barLeft + barLength * double(k + 1) / double(steps), at(barBottom), content.colours[k]});
  legend.texts.push_back({barLeft, at(nameBase), TextAnchor::Start, name});
  legend.texts.push_back({barLeft, at(numbersBase), TextAnchor::Start, low});
  legend.texts.push_back({barLeft + barLength, at(numbersBase), TextAnchor::End, high});
  return legend;
}
