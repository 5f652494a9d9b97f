#include "render/picture.h"

#include <gtest/gtest.h>

#include "render/picture_files.h"
#include "two_atom_scene.h"

namespace {

TEST(PictureTest, TheWindowsPictureAtTheFilesSize) {
  loadTwoAtomScene();
  SceneState& s = scene();
  s.showAxes = 1;
  s.cell = Cell{{4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {-2, -2, -2}};
  s.showCell = 1;
  s.cellR = 10, s.cellG = 20, s.cellB = 30;
  PictureOptions options;
  options.width = 400, options.height = 300;
  const Picture p = pictureOf(pictureInput(s), options);
  EXPECT_EQ(p.width, 400);
  EXPECT_EQ(p.height, 300);
  EXPECT_TRUE(p.background);
  EXPECT_EQ(p.backColour, rgbColour(255, 255, 255));
  // The screen edge (10) across the shorter side, centred, model y up.
  ASSERT_EQ(p.discs.size(), 2u);
  EXPECT_EQ(p.discs[0].x, 200);
  EXPECT_EQ(p.discs[0].y, 150);
  EXPECT_EQ(p.discs[0].r, 30);
  EXPECT_DOUBLE_EQ(p.discs[1].x, 200 + 30 * 2 * 100.0 / 90);
  EXPECT_DOUBLE_EQ(p.discs[1].y, 150 - 30 * 1 * 100.0 / 90);
  EXPECT_EQ(p.fill[0], rgbColour(255, 0, 0));
  EXPECT_EQ(p.line[0], rgbColour(0, 0, 255));
  // The cell's 12 edges (those the near atom stands in front of cut where it covers
  // them), then the axes, through pixel centres as the window draws lines.
  ASSERT_GE(p.lines.size(), 15u);
  const std::size_t axes = p.lines.size() - 3;
  EXPECT_EQ(p.lines[0].colour, rgbColour(10, 20, 30));
  EXPECT_EQ(p.lines[axes].colour, rgbColour(255, 0, 0));
  EXPECT_EQ(p.lines[axes + 2].colour, rgbColour(0, 0, 255));
  EXPECT_EQ(p.lines[axes].from.x, 200.5);
  EXPECT_EQ(p.lines[axes].from.y, 150.5);
  EXPECT_DOUBLE_EQ(p.lines[axes].to.x, 200.5 + 0.2 * 10 * 100.0 / 90 * 30);

  options.transparent = true;
  s.showAxes = 0;
  s.showCell = 0;
  const Picture clear = pictureOf(pictureInput(s), options);
  EXPECT_FALSE(clear.background);
  EXPECT_TRUE(clear.transparent);
  EXPECT_TRUE(clear.lines.empty());
}

TEST(PictureTest, TextRoundingKeepsWhatCanShow) {
  Picture p;
  p.width = p.height = 100;
  p.discs = {{10.004, 20.005, 3.333, 0, 0}, {-50, 50, 10, 1, 0}, {50, 50, 0.004, 2, 0}, {-5, 50, 6, 3, 0}};
  roundDiscsForText(p);
  // Off the picture, or too small to draw at hundredths: left out.
  ASSERT_EQ(p.discs.size(), 2u);
  EXPECT_EQ(p.discs[0].x, 10.0);
  EXPECT_EQ(p.discs[0].r, 3.33);
  EXPECT_EQ(p.discs[1].atom, 3);
}

}  // namespace
