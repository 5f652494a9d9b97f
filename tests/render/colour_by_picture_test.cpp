// Atoms coloured by a quantity: the scene's colours from its values, the picture's fills
// in the order of the values (ends, middle, outside the range, no finite value), the
// outline kept, the scene's atoms untouched by the colouring, and the legend's place.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <regex>
#include <string>
#include <vector>

#include "model/commit_frame.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "render/picture.h"
#include "render/svg_file.h"
#include "tests/render/two_atom_scene.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two-atom scene and a third atom of the first species, each with a value of q.
void loadScene(const std::vector<double>& q) {
  loadTwoAtomScene();
  SceneState& s = scene();
  ensureAtomSlots(3);
  s.lastAtom = 2;
  s.atomX[2] = -2, s.atomY[2] = -1, s.atomZ[2] = 0, s.atomSpecies[2] = 0;
  // Draws atom 2 between atoms 0 and 1, so the order of the circles differs from the order of the
  // atoms. Code that took a circle's position for its atom's index would fail the colour checks.
  s.drawOrder[0] = 0, s.drawOrder[1] = 2, s.drawOrder[2] = 1;
  // q needs one value for each of the three atoms, in atom order.
  s.atomQuantities.add("q") = q;
}

// Expected colours come from the map itself, so the tests check where on the map a value falls,
// not the map's table.
Colour mapColour(double t) {
  const Rgb c = colourAt(ColourMap::Viridis, t);
  return rgbColour(c.r, c.g, c.b);
}

AtomExpression parsed(const char* text) {
  AtomExpression e;
  // A parse that succeeds returns something false. EXPECT is used because ASSERT cannot stand in a
  // function that returns a value.
  EXPECT_FALSE(parseAtomExpression(text, e));
  return e;
}

// The fill of each circle of the SVG, in order.
std::vector<std::string> svgFills(const std::string& svg) {
  std::vector<std::string> fills;
  // [^>]* keeps the match within one tag, and the group captures the colour alone.
  const std::regex circle("<circle [^>]*fill=\"(#[0-9a-f]{6})\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it)
    fills.push_back((*it)[1]);
  return fills;
}

std::string hex(Colour c) {
  char text[8];
  // Colour holds red in its lowest byte, while the text puts red first: 0x0080FF becomes
  // "#ff8000". The eight characters are the hash, six digits and the closing null.
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  return text;
}

TEST(ColourByPicture, FillsFollowTheValuesOverTheRange) {
  const Colour magenta = rgbColour(255, 0, 255);
  const struct {
    std::vector<double> q;
    std::optional<ColourRange> range;
    std::vector<Colour> fills;  // per atom
    std::size_t notFinite;
  } cases[] = {
      {{0.0, 0.5, 1.0}, std::nullopt, {mapColour(0.0), mapColour(0.5), mapColour(1.0)}, 0},
      {{2.0, 4.0, 3.0}, std::nullopt, {mapColour(0.0), mapColour(1.0), mapColour(0.5)}, 0},
      // Outside the range: the end colours.
      {{-5.0, 0.5, 9.0}, ColourRange{0.25, 0.75}, {mapColour(0.0), mapColour(0.5), mapColour(1.0)}, 0},
      // No finite value: magenta, counted, and left out of the range.
      {{kNaN, 1.0, 3.0}, std::nullopt, {magenta, mapColour(0.0), mapColour(1.0)}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.q));
    loadScene(c.q);
    AtomColours colours;
    // Without a given range the finite values set it: for 2, 4, 3 it is 2 to 4, so the third atom
    // lies at (3 - 2) / (4 - 2) = 0.5. With NaN, 1, 3 it is 1 to 3.
    ASSERT_FALSE(colourSceneAtoms(scene(), parsed("q"), ColourMap::Viridis, c.range, true, colours));
    EXPECT_EQ(colours.notFinite, c.notFinite);
    const Picture p = pictureOf(pictureInput(scene()), PictureOptions{200, 200});
    ASSERT_EQ(p.discs.size(), 3u);
    std::vector<std::string> expected;
    // Collects the expected fills in drawing order, the order in which the SVG lists its circles.
    for (const Disc& d : p.discs) {
      EXPECT_EQ(p.fillOf(d), c.fills[std::size_t(d.atom)]) << "atom " << d.atom;
      expected.push_back(hex(c.fills[std::size_t(d.atom)]));
    }
    EXPECT_EQ(svgFills(svgText(p)), expected);
  }
}

TEST(ColourByPicture, HalfBondsTakeTheirAtomsColours) {
  // Atoms 0 and 1 are the bonded ones and sit at the two ends of the range, so on the grey map
  // their halves must be black and white.
  loadScene({0.0, 1.0, 0.5});
  SceneState& s = scene();
  s.showBonds = true;
  s.bonds.bonds.push_back({0, 1, {0, 0, 0}});
  AtomColours colours;
  ASSERT_FALSE(colourSceneAtoms(s, parsed("q"), ColourMap::Grey, std::nullopt, false, colours));
  const Picture p = pictureOf(pictureInput(s), PictureOptions{200, 200});
  EXPECT_FALSE(p.legend);
  std::vector<Colour> halves;
  for (const Picture::Line& line : p.lines)
    if (line.kind == LineKind::HalfBond) {
      // Checked before the index is used; a line drawn over all discs has no disc of its own to
      // look up.
      ASSERT_LT(line.afterDiscs, p.discs.size());
      // afterDiscs counts the discs drawn before the line, so the disc at that index is the next
      // one drawn, and it belongs to the atom of this half.
      const Disc& own = p.discs[line.afterDiscs];
      EXPECT_EQ(line.colour, own.atom == 0 ? rgbColour(0, 0, 0) : rgbColour(255, 255, 255));
      // The outline still comes from the species; colouring by a quantity changes the fill alone.
      EXPECT_EQ(line.outline, p.line[std::size_t(own.species)]);
      halves.push_back(line.colour);
    }
  // Without this count the test would pass even if no half bond were drawn.
  EXPECT_EQ(halves.size(), 2u);
}

TEST(ColourByPicture, ColouringLeavesTheAtomsAsTheyWereAndAnUnknownNameChangesNothing) {
  // Runs once with storage just for the three atoms and once with spare slots, which must neither
  // change nor receive colours.
  for (const int slots : {3, 50}) {
    SCOPED_TRACE(slots);
    loadScene({1.0, 2.0, 3.0});
    ensureAtomSlots(slots);
    SceneState& s = scene();
    s.atomIdentity.ids = {7, 8, 9};
    const std::vector<double> x = s.atomX;
    const std::vector<int> species = s.atomSpecies;
    AtomColours colours;
    // True means an error here: no quantity is called "nothing", and the scene stays without
    // colours.
    EXPECT_TRUE(colourSceneAtoms(s, parsed("nothing + 1"), ColourMap::Viridis, std::nullopt, true, colours));
    EXPECT_FALSE(s.colouring);
    ASSERT_FALSE(colourSceneAtoms(s, parsed("x * id"), ColourMap::Viridis, std::nullopt, true, colours));
    // x * id over x 0, 2, -2 and ids 7, 8, 9.
    EXPECT_EQ(colours.range.low, -18.0);
    EXPECT_EQ(colours.range.high, 16.0);
    EXPECT_EQ(s.atomX, x);
    EXPECT_EQ(s.atomSpecies, species);
    EXPECT_EQ(s.atomIdentity.ids, (std::vector<std::int64_t>{7, 8, 9}));
    ASSERT_NE(s.atomQuantities.find("q"), nullptr);
    EXPECT_EQ(*s.atomQuantities.find("q"), (std::vector<double>{1.0, 2.0, 3.0}));
    ASSERT_TRUE(s.colouring);
    // One fill per atom, not per slot, even when there are 50 slots.
    EXPECT_EQ(s.colouring->fill.size(), 3u);
    ASSERT_TRUE(s.colouring->legend);
    EXPECT_EQ(s.colouring->legend->name, "x * id");
  }
}

TEST(ColourByPicture, NewAtomsDropTheColours) {
  loadScene({1.0, 2.0, 3.0});
  AtomColours colours;
  ASSERT_FALSE(colourSceneAtoms(scene(), parsed("q"), ColourMap::Viridis, std::nullopt, true, colours));
  // The new frame has one atom, so the three old fills no longer belong to anything in the scene.
  Frame frame;
  frame.addAtom(0, 0, 0, "Si");
  commitAtoms(scene(), frame);
  EXPECT_FALSE(scene().colouring);
  // The picture's input and the legend must lose the colouring too, not just the scene.
  EXPECT_FALSE(pictureInput(scene()).colouring);
  EXPECT_FALSE(pictureOf(pictureInput(scene()), PictureOptions{200, 200}).legend);
}

}  // namespace
