// The legend: its numbers' text, the corner that covers the fewest discs, its place in
// pictures whose y grows up, and its bar and text in the pixels of a PNG.

#include <gtest/gtest.h>

#include <algorithm>

#include "render/disc_raster.h"
#include "render/picture.h"
#include "render/picture_legend.h"

namespace {

TEST(PictureLegend, NumbersAreShortAndLocaleFree) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.0, "0"},     {-0.0, "0"},         {0.25, "0.25"},     {300.0, "300"},
               {-1.5, "-1.5"}, {1.0 / 3, "0.3333"}, {1.5e6, "1.5e+06"}, {-2.5e-7, "-2.5e-07"}};
  for (const auto& c : cases) EXPECT_EQ(legendNumber(c.value), c.text) << c.value;
}

LegendContent content() { return {"c_pe", -2.5, 40.0, std::vector<Colour>(kLegendSteps, rgbColour(10, 20, 30))}; }

// Which corner the panel lies in: 0 top right, 1 bottom right, 2 top left, 3 bottom left
// (as seen; y down in the box).
int cornerOf(const PictureLegend& l, double width, double height) {
  const bool right = std::min(l.panel.left, l.panel.right) > width / 2;
  const bool top = std::min(l.panel.top, l.panel.bottom) < height / 2;
  return (right ? 0 : 2) + (top ? 0 : 1);
}

TEST(PictureLegend, TakesTheCornerThatCoversTheFewestDiscs) {
  const struct {
    std::vector<PicturePoint> crowd;  // a disc of radius 30 at each
    int corner;
  } cases[] = {
      {{}, 0},
      {{{900, 100}}, 1},
      {{{900, 100}, {900, 900}}, 2},
      {{{900, 100}, {880, 120}, {900, 900}, {880, 880}, {100, 100}, {120, 120}, {100, 900}}, 3},
      {{{900, 100}, {900, 80}, {900, 900}, {100, 100}, {100, 900}}, 1},
  };
  for (const auto& c : cases) {
    Picture p;
    for (const PicturePoint& at : c.crowd) p.discs.push_back({at.x, at.y, 30.0, 0, 0});
    const PictureLegend l = layOutLegend(content(), PictureBox{0, 0, 1000, 1000}, -1, p, rgbColour(255, 255, 255));
    EXPECT_EQ(cornerOf(l, 1000, 1000), c.corner) << c.crowd.size();
    EXPECT_EQ(l.textColour, rgbColour(0, 0, 0));
    ASSERT_EQ(l.texts.size(), 3u);
    EXPECT_EQ(l.texts[0].text, "c_pe");
    EXPECT_EQ(l.texts[1].text, "-2.5");
    EXPECT_EQ(l.texts[2].text, "40");
    EXPECT_EQ(l.steps.size(), std::size_t(kLegendSteps));
    // Inside the picture, the bar inside the panel, the name above the bar, the numbers under it.
    EXPECT_GE(l.panel.left, 0.0);
    EXPECT_LE(l.panel.right, 1000.0);
    EXPECT_GE(std::min(l.panel.top, l.panel.bottom), 0.0);
    EXPECT_LE(std::max(l.panel.top, l.panel.bottom), 1000.0);
    EXPECT_LT(l.texts[0].y, l.bar.top);
    EXPECT_GT(l.texts[1].y, l.bar.bottom);
  }
}

TEST(PictureLegend, StaysUprightWhereYGrowsUpAndStandsOutFromADarkPanel) {
  // A box of 7000 units, y up (as the PostScript file): the top right corner is near y 7000.
  Picture p;
  const PictureLegend l = layOutLegend(content(), PictureBox{0, 0, 7000, 7000}, +1, p, rgbColour(0, 0, 40));
  EXPECT_GT(std::min(l.panel.top, l.panel.bottom), 3500.0);
  EXPECT_GT(l.panel.left, 3500.0);
  EXPECT_GT(l.texts[0].y, l.bar.top);     // the name above the bar: larger y
  EXPECT_LT(l.texts[1].y, l.bar.bottom);  // the numbers under it
  EXPECT_EQ(l.textColour, rgbColour(255, 255, 255));
}

TEST(PictureLegend, PixelsShowTheBarsColoursAndTheText) {
  Picture p;
  p.width = p.height = 1000;
  p.background = true;
  p.backColour = rgbColour(255, 255, 255);
  LegendContent c = content();
  c.colours.clear();
  for (int k = 0; k < kLegendSteps; ++k) c.colours.push_back(rgbColour(4 * k, 0, 255 - 4 * k));
  p.legend = layOutLegend(c, PictureBox{0, 0, 1000, 1000}, -1, p, p.backColour);
  const PixelImage image = rasterisePicture(p);
  auto pixel = [&](double x, double y) {
    const std::size_t at = (std::size_t(y) * 1000 + std::size_t(x)) * 3;
    return rgbColour(image.bytes[at], image.bytes[at + 1], image.bytes[at + 2]);
  };
  const PictureLegend& l = *p.legend;
  const double middle = (l.bar.top + l.bar.bottom) / 2;
  // Steps away from the bar's outline at its ends.
  for (const std::size_t k : {std::size_t(1), std::size_t(kLegendSteps / 2), std::size_t(kLegendSteps - 2)}) {
    const LegendRect& step = l.steps[k];
    EXPECT_EQ(pixel((step.left + step.right) / 2, middle), step.colour) << k;
  }
  // The name's text darkens pixels of the line it stands on, and only there.
  auto darkIn = [&](double x0, double x1, double y0, double y1) {
    int dark = 0;
    for (int y = int(y0); y < int(y1); ++y)
      for (int x = int(x0); x < int(x1); ++x) {
        const Colour seen = pixel(x, y);
        dark += (seen & 0xFF) + ((seen >> 8) & 0xFF) + ((seen >> 16) & 0xFF) < 3 * 128 ? 1 : 0;
      }
    return dark;
  };
  const LegendText& name = l.texts[0];
  EXPECT_GT(darkIn(name.x, name.x + 4 * l.textSize, name.y - l.textSize, name.y), 5);
  EXPECT_EQ(darkIn(name.x + 5 * l.textSize, l.bar.right - 2, name.y - l.textSize, name.y), 0);
}

}  // namespace
