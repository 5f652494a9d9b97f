/*
 * Tests how species names are matched to elements and how colourByElement turns the matches into
 * fill colours, outlines and radius factors. The colouring tests reset the shared scene
 * themselves, write names into the species slots and set lastSpecies, the index of the last one,
 * before the call.
 */
#include "model/elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

#include "model/element_colours.h"
#include "model/scene_state.h"

namespace {

TEST(ElementsTest, SpeciesNamesReadAsElements) {
  struct Case {
    const char* name;
    const char* symbol;  // nullptr: no element
  };
  // Case decides some names: "Ca" is calcium but "CA" is carbon, while "CL" and "NA" still read as
  // two-letter symbols. Trailing digits and charges are ignored, as in "Fe2+".
  const Case cases[] = {
      {"C", "C"},        {"N", "N"},     {"O", "O"},    {"H", "H"},     {"Cl", "Cl"},   {"Fe", "Fe"}, {"Na", "Na"},
      {"Si", "Si"},      {"Ca", "Ca"},   {"Co", "Co"},  {"C1", "C"},    {"Fe2+", "Fe"}, {"O2-", "O"}, {"CL", "Cl"},
      {"NA", "Na"},      {"FE", "Fe"},   {"SI", "Si"},  {"CL1", "Cl"},  {"CA", "C"},    {"CB", "C"},  {"OW", "O"},
      {"HW1", "H"},      {"NZ", "N"},    {"SG", "S"},   {"SE", "Se"},   {"cl", "Cl"},   {"c", "C"},   {"Xq", nullptr},
      {"Type", nullptr}, {"1", nullptr}, {"", nullptr}, {"Q", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Element* e = elementForName(c.name);
    if (c.symbol == nullptr) {
      // The streamed e->symbol is evaluated only when the check fails, and then e is not null.
      EXPECT_EQ(e, nullptr) << e->symbol;
    } else {
      ASSERT_NE(e, nullptr);
      EXPECT_STREQ(e->symbol, c.symbol);
    }
  }
}

TEST(ElementsTest, ColourByElementSetsColoursRadiiAndBlackOutlines) {
  resetScene();
  SceneState& s = scene();
  const char* names[] = {"C", "N", "O", "H", "Cl", "Fe", "Na", "Si", "Xq", "Yz"};
  for (int sp = 0; sp < 10; ++sp) {
    std::strcpy(s.speciesName[sp], names[sp]);
    // Marker values: the outline must be overwritten with black, and a 7 survives only where no
    // element was found.
    s.lineR[sp] = 200, s.radiusFactor[sp] = 7;
  }
  s.lastSpecies = 9;
  colourByElement(s);
  struct Expected {
    int r, g, b;
    double covalentRadius;
  };
  // The Jmol colours and Cordero's radii of the eight elements.
  const Expected expected[] = {{144, 144, 144, 0.76}, {48, 80, 248, 0.71},  {255, 13, 13, 0.66},
                               {255, 255, 255, 0.31}, {31, 240, 31, 1.02},  {224, 102, 51, 1.32},
                               {171, 92, 242, 1.66},  {240, 200, 160, 1.11}};
  // Only the eight recognised species count: the mean is 7.55 / 8 = 0.94375, so carbon's factor is
  // about 0.805.
  const double mean = (0.76 + 0.71 + 0.66 + 0.31 + 1.02 + 1.32 + 1.66 + 1.11) / 8;
  for (int sp = 0; sp < 8; ++sp) {
    SCOPED_TRACE(names[sp]);
    EXPECT_EQ(s.fillR[sp], expected[sp].r);
    EXPECT_EQ(s.fillG[sp], expected[sp].g);
    EXPECT_EQ(s.fillB[sp], expected[sp].b);
    EXPECT_DOUBLE_EQ(s.radiusFactor[sp], expected[sp].covalentRadius / mean);
  }
  // The two other species: palette colours of their own, factors kept.
  EXPECT_NE(std::tie(s.fillR[8], s.fillG[8], s.fillB[8]), std::tie(s.fillR[9], s.fillG[9], s.fillB[9]));
  EXPECT_EQ(s.radiusFactor[8], 7);
  for (int sp = 0; sp < 10; ++sp) EXPECT_EQ(s.lineR[sp] + s.lineG[sp] + s.lineB[sp], 0);
  // Slots beyond the known species are left alone.
  EXPECT_EQ(s.radiusFactor[10], 0);
}

TEST(ElementsTest, OneElementKeepsTheStandardRadius) {
  resetScene();
  SceneState& s = scene();
  std::strcpy(s.speciesName[0], "Au");
  s.lastSpecies = 0;
  colourByElement(s);
  // A single element is its own mean, so its factor is exactly 1.
  EXPECT_EQ(s.radiusFactor[0], 1.0);
  EXPECT_EQ(s.fillR[0], 255);
  EXPECT_EQ(s.fillG[0], 209);
  EXPECT_EQ(s.fillB[0], 35);
}

}  // namespace
