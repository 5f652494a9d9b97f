// Cell edges among the atoms in painter's order: an edge behind an atom is covered by
// it, an edge in front of it stays on top, in the pixels and in the written order.

#include "render/cell_edges_in_depth.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "render/disc_raster.h"
#include "render/postscript_file.h"

namespace {

// One atom of radius 1 at the origin, seen down the z axis (depth grows toward the eye),
// and a cell whose edge along x runs through the atom's picture at the depths given.
void loadAtomAndCell(double cellZ) {
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(1);
  s.lastAtom = 0;
  s.atomX[0] = s.atomY[0] = s.atomZ[0] = 0, s.atomSpecies[0] = 0;
  std::strcpy(s.speciesName[0], "Cu");
  s.lastSpecies = 0;
  s.radiusFactor[0] = 1.0, s.fillR[0] = 255, s.fillG[0] = 0, s.fillB[0] = 0;
  s.lineR[0] = 0, s.lineG[0] = 0, s.lineB[0] = 255;
  s.zoom = 100, s.eyeDistance = 100, s.atomRadius = 1, s.screenEdge = 10;
  s.backR = s.backG = s.backB = 255;
  const double rot[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::memcpy(s.rot, rot, sizeof rot);
  s.drawOrder[0] = 0;
  s.cell = Cell{{6, 0, 0}, {0, 4, 0}, {0, 0, 0.5}, {-3, 0, cellZ}};
  s.showCell = 1;
  s.cellR = 0, s.cellG = 200, s.cellB = 0;
}

struct Rgb {
  int r, g, b;
};

Rgb pixelAt(const PixelImage& image, int x, int y) {
  const std::size_t at =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) + static_cast<std::size_t>(x)) * 3;
  return {image.bytes[at], image.bytes[at + 1], image.bytes[at + 2]};
}

TEST(CellEdgesInDepthTest, AnEdgeBehindAnAtomIsCoveredAndOneInFrontStaysOnTop) {
  struct Case {
    double cellZ;
    bool inFront;
  };
  for (const Case c : {Case{-3.0, false}, Case{2.0, true}}) {
    SCOPED_TRACE(c.cellZ);
    loadAtomAndCell(c.cellZ);
    PictureOptions options;
    options.width = options.height = 200;
    const Picture p = pictureOf(pictureInput(scene()), options);
    ASSERT_EQ(p.discs.size(), 1u);
    // The edge through the atom's centre row: the picture's row 100 at the centre.
    const PixelImage image = rasterisePicture(p);
    const Rgb centre = pixelAt(image, 100, 100);
    if (c.inFront) {
      EXPECT_EQ(centre.g, 200);
      EXPECT_EQ(centre.r, 0);
    } else {
      EXPECT_EQ(centre.r, 255);
      EXPECT_EQ(centre.g, 0);
    }
    // Beside the atom the edge shows either way.
    EXPECT_EQ(pixelAt(image, 50, 100).g, 200);

    // Written in the same order: the piece behind before the atom, the piece in front after.
    const std::string text = postScriptText("x");
    const std::size_t atom = text.find("circleFLinEMFunit \r\n");
    const std::size_t firstEdge = text.find("lineR1R2inEMFunit \r\n");
    ASSERT_NE(atom, std::string::npos);
    ASSERT_NE(firstEdge, std::string::npos);
    EXPECT_EQ(firstEdge < atom, !c.inFront);
  }
}

TEST(CellEdgesInDepthTest, AnEdgeCrossingNoAtomIsOneLineOverThem) {
  loadAtomAndCell(-3.0);
  scene().cell = Cell{{6, 0, 0}, {0, 4, 0}, {0, 0, 0.5}, {-3, 2, -3}};
  PictureOptions options;
  options.width = options.height = 200;
  const Picture p = pictureOf(pictureInput(scene()), options);
  ASSERT_EQ(p.lines.size(), 12u);
  for (const Picture::Line& line : p.lines) EXPECT_EQ(line.afterDiscs, kOverAllDiscs);
}

TEST(CellEdgesInDepthTest, LeavingOutDiscsKeepsEachPieceBetweenTheSameNeighbours) {
  Picture p;
  p.width = p.height = 100;
  p.discs = {{10, 10, 5, 0, 0}, {20, 10, 5, 1, 0}, {30, 10, 5, 2, 0}, {40, 10, 5, 3, 0}};
  p.lines = {{{0, 0}, {1, 1}, 0}, {{0, 0}, {1, 1}, 0}, {{0, 0}, {1, 1}, 0}};
  p.lines[0].afterDiscs = 1, p.lines[1].afterDiscs = 3;
  dropDiscs(p, {1, 0, 1, 0});
  ASSERT_EQ(p.discs.size(), 2u);
  EXPECT_EQ(p.lines[0].afterDiscs, 0u);  // after the first disc, which is gone
  EXPECT_EQ(p.lines[1].afterDiscs, 1u);  // between the two kept
  EXPECT_EQ(p.lines[2].afterDiscs, kOverAllDiscs);
}

}  // namespace
