// Colour maps against matplotlib's published tables (entries 0, 64, 128, 191 and 255,
// times 255), and the colours of atoms by a quantity.

#include <gtest/gtest.h>

#include <cmath>

#include "model/atom_colours.h"
#include "model/colour_maps.h"

namespace {

TEST(ColourMaps, PublishedEndsAndMiddles) {
  struct Case {
    const char* name;
    double published[5][3];
  };
  const Case cases[] = {
      {"viridis",
       {{68.09, 1.24, 84.00},
        {58.58, 82.20, 139.16},
        {32.53, 144.57, 140.39},
        {91.99, 200.42, 98.89},
        {253.28, 231.07, 36.70}}},
      {"plasma",
       {{12.85, 7.60, 134.63},
        {126.19, 3.06, 167.76},
        {203.55, 71.45, 119.73},
        {247.82, 148.00, 65.01},
        {239.70, 248.67, 33.49}}},
      {"coolwarm",
       {{58.60, 76.17, 192.19},
        {141.35, 175.97, 253.86},
        {221.19, 220.42, 219.96},
        {244.36, 154.11, 123.24},
        {179.95, 3.97, 38.31}}},
      {"rainbow", {{0, 0, 127.5}, {0, 128.5, 255}, {125, 255, 121.77}, {255, 152.04, 0}, {127.5, 0, 0}}},
      {"grey", {{0, 0, 0}, {64, 64, 64}, {128, 128, 128}, {191, 191, 191}, {255, 255, 255}}},
  };
  const int entries[5] = {0, 64, 128, 191, 255};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ColourMap> map = colourMapByName(c.name);
    ASSERT_TRUE(map);
    for (int k = 0; k < 5; ++k) {
      // Table entry k is at position k / 255 on the map, so entry 64 is asked for at about 0.251.
      const Rgb rgb = colourAt(*map, entries[k] / 255.0);
      // The tolerance leaves room for rounding to a whole number in either direction: a published
      // 127.5 may come back as 127 or 128, each 0.5 away.
      EXPECT_NEAR(rgb.r, c.published[k][0], 0.51) << "entry " << entries[k];
      EXPECT_NEAR(rgb.g, c.published[k][1], 0.51) << "entry " << entries[k];
      EXPECT_NEAR(rgb.b, c.published[k][2], 0.51) << "entry " << entries[k];
    }
    // Beyond the ends: the end colours.
    EXPECT_EQ(colourAt(*map, -3.0), colourAt(*map, 0.0));
    EXPECT_EQ(colourAt(*map, 7.0), colourAt(*map, 1.0));
  }
  EXPECT_FALSE(colourMapByName("jet"));
  EXPECT_EQ(colourMapNames(), "viridis, plasma, coolwarm, rainbow or grey");
}

TEST(ColourMaps, AtomsByQuantity) {
  Frame frame;
  for (int i = 0; i < 5; ++i) frame.addAtom(i, 0, 0, "Cu");
  // One value per atom in atom order. The NaN must neither widen the range nor stop the other
  // atoms from being coloured.
  frame.quantities.add("c_pe") = {-2.0, -1.0, 0.0, std::nan(""), 2.0};
  AtomExpression pe;
  // The parse and colour calls return something that tests true on failure, so ASSERT_FALSE here
  // means success.
  ASSERT_FALSE(parseAtomExpression("c_pe", pe));
  AtomColours out;
  // The frame's range: -2 to 2.
  ASSERT_FALSE(colourAtoms(frame, pe, ColourMap::Grey, std::nullopt, out));
  EXPECT_EQ(out.range.low, -2.0);
  EXPECT_EQ(out.range.high, 2.0);
  // With the range -2 to 2, the value -1 lies at 0.25 and gives 63.75, rounded to 64; 0 lies at
  // 0.5 and gives 127.5, rounded to 128.
  EXPECT_EQ(out.colours,
            (std::vector<Rgb>{{0, 0, 0}, {64, 64, 64}, {128, 128, 128}, kNotFiniteColour, {255, 255, 255}}));
  EXPECT_EQ(out.notFinite, 1u);
  EXPECT_EQ(notFiniteNotice("c_pe", out.notFinite), "c_pe: 1 atom has no finite value and is drawn in magenta");
  // A given range: values beyond it take the end colours.
  ASSERT_FALSE(colourAtoms(frame, pe, ColourMap::Grey, ColourRange{-1.0, 0.0}, out));
  EXPECT_EQ(out.colours[0], (Rgb{0, 0, 0}));
  // Atom 2 has the value 0, the top of the given range, so it changes from middle grey to white.
  // Atom 4, at 2, is held to the same end.
  EXPECT_EQ(out.colours[2], (Rgb{255, 255, 255}));
  EXPECT_EQ(out.colours[4], (Rgb{255, 255, 255}));
  // All of one value: the middle of the map.
  AtomExpression one;
  // The expression is 3 for every atom, so low equals high and the usual division by the width of
  // the range would be 0 / 0.
  ASSERT_FALSE(parseAtomExpression("x * 0 + 3", one));
  ASSERT_FALSE(colourAtoms(frame, one, ColourMap::Grey, std::nullopt, out));
  EXPECT_EQ(out.colours[1], (Rgb{128, 128, 128}));
  AtomExpression unknown;
  // An unknown name still parses. The error comes from colourAtoms, which has the frame's
  // quantities to look it up in.
  ASSERT_FALSE(parseAtomExpression("c_ke", unknown));
  EXPECT_TRUE(colourAtoms(frame, unknown, ColourMap::Grey, std::nullopt, out));

  ColourRange range;
  // The return value is the error text, empty on success. Both ends are required and low must be
  // strictly below high, so 1:1 is refused along with 2:1.
  EXPECT_EQ(readColourRange("-1.5:2e3", range), "");
  EXPECT_EQ(range.low, -1.5);
  EXPECT_EQ(range.high, 2000.0);
  for (const char* bad : {"1", "1:", ":2", "2:1", "1:1", "a:2", "1:2:3"})
    EXPECT_NE(readColourRange(bad, range), "") << bad;
}

}  // namespace
