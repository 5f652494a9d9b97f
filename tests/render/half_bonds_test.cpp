// Bonds among the atoms in painter's order: each atom's half bond is drawn just before
// its disc, so a nearer atom covers a farther atom's bond and a nearer atom's bond
// covers a farther atom; every file writes the halves in their atoms' colours.

#include "render/half_bonds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "model/visibility.h"
#include "model/geometry.h"
#include "render/disc_raster.h"
#include "render/hidden_half_bonds.h"
#include "render/svg_file.h"
#include "bonded_pair_scene.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb pixelAt(const PixelImage& image, int x, int y) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  return {image.bytes[at], image.bytes[at + 1], image.bytes[at + 2]};
}

PictureOptions squareOf(int side) {
  PictureOptions options;
  options.width = options.height = side;
  return options;
}

constexpr Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255};

// In a 200 unit picture the large atom's disc reaches x = 140 along row 100; the small
// atom's disc begins near x = 150, its half bond runs to the middle near x = 130.
TEST(HalfBondsTest, NearerFiguresCoverFartherOnesInThePixels) {
  struct Case {
    double smallZ;
    bool bonds;
    Rgb insideLarge, betweenDiscs;
    int smallRim;  // x of the pixel on the small disc's outline toward the large one
  };
  const Case cases[] = {
      {4.0, true, kGreen, kGreen, 152},  // the small atom in front: its bond over the large atom
      {-4.0, true, kRed, kGreen, 148},   // behind: the large atom covers the bond
      {4.0, false, kRed, kWhite, 152},   // no bonds: the discs alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.smallZ << (c.bonds ? " with bonds" : " without"));
    loadBondedPair(c.smallZ);
    scene().showBonds = c.bonds;
    const Picture p = pictureOf(pictureInput(scene()), squareOf(200));
    ASSERT_EQ(p.discs.size(), 2u);
    const PixelImage image = rasterisePicture(p);
    EXPECT_EQ(pixelAt(image, 135, 100), c.insideLarge);
    EXPECT_EQ(pixelAt(image, 145, 100), c.betweenDiscs);
    // The small atom's own disc covers its bond: its outline shows where the stick leaves it.
    const Rgb rim = pixelAt(image, c.smallRim, 100);
    EXPECT_LT(std::max({rim.r, rim.g, rim.b}), 128) << rim.r << " " << rim.g << " " << rim.b;
    // The stick's outline, a unit wide along its side in the small atom's line colour
    // (black): some pixel of the column above the stick's middle is mostly that colour.
    if (c.bonds) {
      int darkest = 255;
      for (int y = 88; y <= 100; ++y) {
        const Rgb side = pixelAt(image, 145, y);
        darkest = std::min(darkest, std::max({side.r, side.g, side.b}));
      }
      EXPECT_LT(darkest, 128);
    }
  }
}

TEST(HalfBondsTest, EachHalfLeavesItsAtomHalfWayInItsColoursBeforeItsDisc) {
  // The large atom's disc holds its whole half, which cannot show: it is left out.
  loadBondedPair(4.0);
  const Picture inside = pictureOf(pictureInput(scene()), squareOf(200));
  ASSERT_EQ(inside.lines.size(), 1u);
  EXPECT_EQ(inside.lines[0].afterDiscs, 1u);

  // Smaller, its half reaches beyond it.
  scene().radiusFactor[0] = 0.5;
  const Picture p = pictureOf(pictureInput(scene()), squareOf(200));
  ASSERT_EQ(p.lines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Picture::Line& half = p.lines[i];
    const Disc& own = p.discs[i];
    EXPECT_EQ(half.kind, LineKind::HalfBond);
    EXPECT_EQ(half.afterDiscs, i);
    EXPECT_EQ(half.colour, p.fill[static_cast<std::size_t>(own.species)]);
    EXPECT_EQ(half.outline, p.line[static_cast<std::size_t>(own.species)]);
    EXPECT_DOUBLE_EQ(half.from.x, own.x + 0.5);
    EXPECT_GT(half.width, 2.0);
  }
  // Both halves meet at the projected middle of the bond.
  EXPECT_NEAR(p.lines[0].to.x, p.lines[1].to.x, 1e-9);
  EXPECT_NEAR(p.lines[0].to.x, 100.5 + 1.5 * 20 * 100 / 98, 1e-9);

  // The SVG: the far atom's half, its circle, the near atom's half, its circle; each half
  // its outline colour under its fill colour.
  const std::string svg = svgText(p);
  const std::size_t redHalf = svg.find("stroke=\"#ff0000\"");
  const std::size_t blueUnder = svg.find("stroke=\"#0000ff\"");
  const std::size_t farCircle = svg.find("<circle");
  const std::size_t greenHalf = svg.find("stroke=\"#00ff00\"");
  const std::size_t blackUnder = svg.find("stroke=\"#000000\" stroke-width");
  const std::size_t nearCircle = svg.find("<circle", farCircle + 1);
  ASSERT_NE(nearCircle, std::string::npos);
  ASSERT_NE(greenHalf, std::string::npos);
  EXPECT_LT(blueUnder, redHalf);
  EXPECT_LT(redHalf, farCircle);
  EXPECT_LT(farCircle, blackUnder);
  EXPECT_LT(blackUnder, greenHalf);
  EXPECT_LT(greenHalf, nearCircle);
}

TEST(HalfBondsTest, HiddenPartnersImagesAndBondsOffGiveTheirPictures) {
  // Bonds found but not shown: no sticks in the file.
  loadBondedPair(4.0);
  scene().showBonds = false;
  EXPECT_EQ(svgText(pictureOf(pictureInput(scene()), squareOf(200))).find("<path"), std::string::npos);

  // A hidden species hides both halves of its bonds.
  loadBondedPair(4.0);
  setSpeciesHidden(scene(), 1, true);
  const Picture hidden = pictureOf(pictureInput(scene()), squareOf(200));
  EXPECT_EQ(hidden.discs.size(), 1u);
  EXPECT_TRUE(hidden.lines.empty());

  // Across the boundary of a cell 10 long in x: the partner's image lies to the left, and
  // the half leaves the atom that way, half way to it.
  loadBondedPair(0.0);
  scene().atomX[0] = -4.5, scene().atomX[1] = 4.5;
  scene().cell = Cell{{10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {-5, -5, -5}};
  scene().bonds.bonds = {Bond{0, 1, {-1, 0, 0}}};
  scene().showCell = 0;
  scene().radiusFactor[0] = scene().radiusFactor[1] = 0.2;
  const Picture across = pictureOf(pictureInput(scene()), squareOf(200));
  ASSERT_EQ(across.lines.size(), 2u);
  for (const Picture::Line& half : across.lines) {
    const bool left = half.from.x < 100;
    EXPECT_EQ(half.to.x < half.from.x, left);
    EXPECT_NEAR(std::abs(half.to.x - half.from.x), 10.0, 1e-9);
  }
}

}  // namespace

namespace {

// A 5 x 5 x 5 block, 2.5 apart and bonded along the edges, seen down the z axis from
// afar: the large copper atoms of the front face hide the smaller silver ones behind
// them, whose bonds show through the gaps.
void loadBondedBlock() {
  resetScene();
  SceneState& s = scene();
  constexpr int kSide = 5, kAtoms = kSide * kSide * kSide;
  ensureAtomSlots(kAtoms);
  s.lastAtom = kAtoms - 1;
  for (int n = 0; n < kAtoms; ++n) {
    s.atomX[n] = (n % kSide - 2) * 2.5 + 0.3;
    s.atomY[n] = (n / kSide % kSide - 2) * 2.5 + 0.2;
    s.atomZ[n] = (n / (kSide * kSide) - 2) * 2.5;
    s.atomSpecies[n] = n / (kSide * kSide) == kSide - 1 ? 0 : 1;
    s.drawOrder[n] = n;  // z grows toward the eye: far first
  }
  std::strcpy(s.speciesName[0], "Cu");
  std::strcpy(s.speciesName[1], "Ag");
  s.lastSpecies = 1;
  s.radiusFactor[0] = 1.0, s.fillR[0] = 200, s.fillG[0] = 120, s.fillB[0] = 50;
  s.radiusFactor[1] = 0.6, s.fillR[1] = 180, s.fillG[1] = 180, s.fillB[1] = 190;
  s.lineR[0] = s.lineG[0] = s.lineB[0] = 0;
  s.lineR[1] = s.lineG[1] = 0, s.lineB[1] = 90;
  s.zoom = 100, s.eyeDistance = 1000, s.atomRadius = 1, s.screenEdge = 16;
  s.backR = s.backG = s.backB = 255;
  const double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::memcpy(s.rot, rot, sizeof rot);
  for (int a = 0; a < kAtoms; ++a)
    for (int b = a + 1; b < kAtoms; ++b) {
      const double dx = s.atomX[a] - s.atomX[b], dy = s.atomY[a] - s.atomY[b], dz = s.atomZ[a] - s.atomZ[b];
      if (dx * dx + dy * dy + dz * dz < 2.6 * 2.6) s.bonds.bonds.push_back(Bond{a, b, {0, 0, 0}});
    }
  s.showBonds = true;
  s.bondRadius = 0.3;
}

TEST(HalfBondsTest, LeavingOutHiddenDiscsKeepsEveryBondThatShows) {
  loadBondedBlock();
  ASSERT_EQ(scene().bonds.bonds.size(), 300u);
  const Picture full = pictureOf(pictureInput(scene()), squareOf(300));
  Picture culled = full;
  leaveOutHiddenDiscs(culled);
  ASSERT_LT(culled.discs.size(), full.discs.size() * 3 / 4) << "the block hides too few atoms";
  const PixelImage a = rasterisePicture(full), b = rasterisePicture(culled);
  EXPECT_TRUE(a.bytes == b.bytes);
  // The bonds change the picture: sticks show between the front atoms, and those of the
  // hidden atoms through the gaps.
  scene().showBonds = false;
  EXPECT_FALSE(rasterisePicture(pictureOf(pictureInput(scene()), squareOf(300))).bytes == a.bytes);
}

}  // namespace

// The block turned about x and then y, so that its sticks run slanted between the gaps.
void turnBondedBlock() {
  const double a = 0.5, b = 0.35;
  const double rot[3][3] = {{std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b)},
                            {0, std::cos(a), std::sin(a)},
                            {std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)}};
  std::memcpy(scene().rot, rot, sizeof rot);
  computeDepths(scene());
  sortByDepth(scene());
}

// The half bonds drawn as plain lines, which nothing leaves out.
Picture withPlainLines(Picture p) {
  for (Picture::Line& line : p.lines) line.kind = LineKind::CellEdge;
  return p;
}

// The files that leave out hidden discs leave out the hidden half bonds with them, and
// still draw the same picture.
TEST(HalfBondsTest, LeavingOutHiddenFiguresDropsCoveredHalfBonds) {
  loadBondedBlock();
  turnBondedBlock();
  const Picture full = pictureOf(pictureInput(scene()), squareOf(300));
  Picture culled = full;
  leaveOutHiddenDiscs(culled);
  EXPECT_LT(culled.lines.size(), full.lines.size());
  EXPECT_TRUE(rasterisePicture(withPlainLines(full)).bytes == rasterisePicture(withPlainLines(culled)).bytes);
}

bool anyHalfBondLine(const Picture& p) {
  return std::any_of(p.lines.begin(), p.lines.end(),
                     [](const Picture::Line& l) { return l.kind == LineKind::HalfBond; });
}

// The pixel rasteriser makes the half bonds itself, as it draws each disc, and leaves
// out those nearer discs cover: the same pixels as from every half bond made as a line,
// flat and shaded, large and small, in bands of any size, with the cell's edges among
// the sticks, bonds across its boundary, sticks reaching tiles far beyond their small
// discs, and atoms so near the eye that their halves' ends are found one by one.
TEST(HalfBondsTest, PixelPicturesDrawTheSameHalfBondsInTheRasteriser) {
  struct Case {
    double behindFactor, frontFactor, eyeDistance;
    int side;
    bool shaded;
  };
  const Case cases[] = {
      {1.1, 1.0, 1000, 300, false}, {1.1, 1.0, 1000, 300, true},   {1.1, 1.0, 1000, 90, false},
      {1.1, 1.0, 1000, 90, true},   {0.1, 0.15, 1000, 300, false}, {0.6, 1.0, 9.5, 300, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.behindFactor << " " << c.frontFactor << " eye " << c.eyeDistance << " "
                                    << c.side << (c.shaded ? " shaded" : " flat"));
    loadBondedBlock();
    SceneState& s = scene();
    s.cell = Cell{{12.5, 0, 0}, {0, 12.5, 0}, {0, 0, 12.5}, {-6.0, -6.05, -6.25}};
    s.showCell = 1;
    s.radiusFactor[0] = c.frontFactor;
    s.radiusFactor[1] = c.behindFactor;  // 1.1: the atoms behind close the gaps, most of their sticks hide
    s.eyeDistance = c.eyeDistance;
    // The faces at x = -4.7 and 5.3 bonded across the boundary, to the partners' images.
    for (int n = 0; n < 125; n += 5) s.bonds.bonds.push_back(Bond{n, n + 4, {-1, 0, 0}});
    turnBondedBlock();
    const PictureInput in = pictureInput(s);
    PictureOptions options = squareOf(c.side);
    options.shaded = c.shaded;
    const Picture all = pictureOf(in, options), shown = pixelPictureOf(in, options);
    ASSERT_TRUE(anyHalfBondLine(all));
    EXPECT_FALSE(anyHalfBondLine(shown));
    EXPECT_TRUE(shown.rasterHalfBonds != nullptr);
    const PixelImage expected = rasterisePicture(all);
    EXPECT_TRUE(expected.bytes == rasterisePicture(shown).bytes);
    EXPECT_TRUE(expected.bytes == rasterisePicture(shown, 3).bytes);
    // The sticks change the picture.
    s.showBonds = false;
    EXPECT_FALSE(expected.bytes == rasterisePicture(pixelPictureOf(pictureInput(s), options)).bytes);
  }
}
