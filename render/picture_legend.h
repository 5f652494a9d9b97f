#pragma once
// The colour bar of a picture whose atoms are coloured by a quantity: a panel in a
// corner of the picture (the one whose box covers the fewest discs), the quantity's
// name over a bar of the map's colours from the low end of the range (left) to the
// high end (right), and the two ends as numbers under it. Every output draws it last,
// over everything else, from this one description.

#include <string>
#include <string_view>
#include <vector>

#include "render/drawing_surface.h"

struct Picture;
struct PictureBox;
struct PictureInput;

/// A rectangle of the legend in picture units (top may lie below bottom where y grows up).
struct LegendRect {
  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  Colour colour = 0;
};

/// One line of text: its baseline's start (or end) at x, y, drawn upright.
struct LegendText {
  double x = 0.0, y = 0.0;
  TextAnchor anchor = TextAnchor::Start;
  std::string text;  ///< printable ASCII (other bytes are made '?')
};

struct PictureLegend {
  LegendRect panel;               ///< filled in its colour, outlined in textColour
  std::vector<LegendRect> steps;  ///< the bar in its colours, low end first
  LegendRect bar;                 ///< the bar's outline (colour: textColour)
  std::vector<LegendText> texts;  ///< the name, then the low and the high end
  double textSize = 0.0;          ///< the font's size (its em) in picture units
  double lineWidth = 1.0;         ///< of the outlines
  Colour textColour = 0;
};

/// What the legend shows: the quantity's name, the range's ends and the map's colours at
/// evenly spaced values from the low end to the high end (at least two).
struct LegendContent {
  std::string name;
  double low = 0.0, high = 1.0;
  std::vector<Colour> colours;
};

/// The colours of a legend's bar.
inline constexpr int kLegendSteps = 64;

/// The legend of content in box of a picture of the frame's ySign whose discs are
/// given (for the corner), its panel in the colour panel and its text in black or
/// white, whichever stands out more from panel.
PictureLegend layOutLegend(const LegendContent& content, const PictureBox& box, int ySign, const Picture& picture,
                           Colour panel);

/// A number as the legend writes it: up to four significant digits, the shorter of
/// plain and exponent form, "." as the decimal point whatever the locale ("0.25",
/// "-1.5e+06", "300").
std::string legendNumber(double value);

/// The width of text in Helvetica, in units of the font's size.
double helveticaWidth(std::string_view text);

/// text with every byte that is not printable ASCII replaced by '?'.
std::string printableAscii(std::string_view text);
