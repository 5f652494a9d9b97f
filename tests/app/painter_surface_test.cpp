// The painter surface: direct pixel figures, the painter path, 0.01 mm mapping.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstring>

#include "app_fixture.h"
#include "platform/painter_surface.h"
#include "platform/raster_shapes.h"
#include "model/geometry.h"
#include "render/renderer.h"

namespace {

// Draws figures into small in-memory images and compares pixels by exact colour. The first tests
// hand raw image memory to the raster functions; the later ones draw through a PainterSurface on a
// QPainter, which writes pixels directly on a plain image and goes through the painter once a clip
// is set. Where two routes should agree, one picture is drawn both ways and the images are
// compared. Tests that fill the global scene reset it before and after, so no atoms leak into the
// next test.
constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kPen = 0xFF000000u, kBrush = 0xFFFF0000u;

// target() lends out the image's own memory, so a PixelTarget is usable only while its Canvas
// lives. RGB32 pixels read back with the top byte FF, which is why the colour constants carry full
// alpha.
struct Canvas {
  explicit Canvas(int w, int h) : image(w, h, QImage::Format_RGB32) { image.fill(Qt::white); }
  PixelTarget target() {
    return {reinterpret_cast<std::uint32_t*>(image.bits()), image.width(), image.height(),
            std::ptrdiff_t(image.bytesPerLine())};
  }
  std::uint32_t at(int x, int y) const { return image.pixel(x, y); }
  QImage image;
};

TEST(RasterShapes, EllipseStaysInItsBoxWithOutlineAndInside) {
  EllipseShapes shapes;
  // The same checks run without a shape cache and then with one, since both must give the same
  // pixels.
  for (EllipseShapes* cache : {static_cast<EllipseShapes*>(nullptr), &shapes}) {
    Canvas c(12, 12);
    rasterEllipse(c.target(), 1, 2, 10, 9, kPen, kBrush, cache);  // 9 x 7 pixels: x 1..9, y 2..8
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (x < 1 || x > 9 || y < 2 || y > 8) {
          EXPECT_EQ(c.at(x, y), kWhite) << x << "," << y;
        }
    EXPECT_EQ(c.at(5, 5), kBrush);
    EXPECT_EQ(c.at(1, 5), kPen);    // leftmost
    EXPECT_EQ(c.at(9, 5), kPen);    // rightmost
    EXPECT_EQ(c.at(5, 2), kPen);    // top
    EXPECT_EQ(c.at(5, 8), kPen);    // bottom
    EXPECT_EQ(c.at(1, 2), kWhite);  // corner outside the ellipse
    // Symmetric left-right and top-bottom.
    for (int y = 2; y <= 8; ++y)
      for (int x = 1; x <= 9; ++x) {
        EXPECT_EQ(c.at(x, y), c.at(10 - x, y)) << x << "," << y;
        EXPECT_EQ(c.at(x, y), c.at(x, 10 - y)) << x << "," << y;
      }
  }
}

TEST(RasterShapes, OutlineIsClosedOnLargeCircles) {
  Canvas c(120, 120);
  rasterEllipse(c.target(), 0, 0, 120, 120, kPen, kBrush);
  // Every inside pixel has four inside-or-outline neighbours: no brush touches white.
  for (int y = 1; y < 119; ++y)
    for (int x = 1; x < 119; ++x)
      if (c.at(x, y) == kBrush) {
        ASSERT_NE(c.at(x - 1, y), kWhite);
        ASSERT_NE(c.at(x + 1, y), kWhite);
        ASSERT_NE(c.at(x, y - 1), kWhite);
        ASSERT_NE(c.at(x, y + 1), kWhite);
      }
}

TEST(RasterShapes, FarOffAndHugeFiguresAreClippedQuickly) {
  Canvas c(16, 16);
  // The box is 2^32 - 1 wide, more than an int can hold. The canvas lies at its middle, far from
  // the outline, so only the brush shows.
  rasterEllipse(c.target(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPen, kBrush);
  EXPECT_EQ(c.at(0, 0), kBrush);
  EXPECT_EQ(c.at(15, 15), kBrush);
  // The bottom is exclusive, so just rows 3 and 4 belong to the rectangle and both are outline. A
  // white inside would show if one were painted; row 5 keeps the ellipse's brush colour.
  rasterRectangle(c.target(), INT_MIN, 3, INT_MAX, 5, kPen, kWhite);
  EXPECT_EQ(c.at(8, 3), kPen);
  EXPECT_EQ(c.at(8, 4), kPen);
  EXPECT_EQ(c.at(8, 5), kBrush);
  rasterLine(c.target(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, kPen);
  EXPECT_EQ(c.at(7, 7), kPen);
  Canvas d(16, 16);
  rasterEllipse(d.target(), 100, 100, 120, 120, kPen, kBrush);
  rasterEllipse(d.target(), -40, -40, -20, -20, kPen, kBrush);
  EXPECT_EQ(d.image.pixel(0, 0), kWhite);
}

TEST(RasterShapes, RectangleAndLineFollowTheClassicEndRules) {
  Canvas c(10, 10);
  rasterRectangle(c.target(), 1, 1, 6, 5, kPen, kBrush);  // pixels 1..5 x 1..4
  EXPECT_EQ(c.at(1, 1), kPen);
  EXPECT_EQ(c.at(5, 4), kPen);
  EXPECT_EQ(c.at(3, 2), kBrush);
  EXPECT_EQ(c.at(6, 2), kWhite);
  EXPECT_EQ(c.at(3, 5), kWhite);
  Canvas d(10, 10);
  rasterLine(d.target(), 0, 8, 8, 8, kPen);
  EXPECT_EQ(d.at(0, 8), kPen);
  EXPECT_EQ(d.at(7, 8), kPen);
  EXPECT_EQ(d.at(8, 8), kWhite);  // the end point is not drawn
}

TEST(RasterShapes, SticksPaintThePixelCentresTheyCoverWithSquareEnds) {
  // 6 wide along y = 10.5 from x = 10.5 to 30.5: centres 3 either side and 3 beyond the
  // ends, rows 7..13 and columns 7..33; the outline a pixel deep all round.
  Canvas c(40, 20);
  rasterStick(c.target(), 10.5, 10.5, 30.5, 10.5, 6, kBrush, kPen);
  int pen = 0, brush = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      // A centre exactly on the border counts as covered: row 7 has its centre at 7.5, which is
      // 10.5 - 3. The inner box is the same one less the one-pixel outline.
      const bool inside = x >= 7 && x <= 33 && y >= 7 && y <= 13;
      const bool inner = x >= 8 && x <= 32 && y >= 8 && y <= 12;
      EXPECT_EQ(c.at(x, y), inner ? kBrush : inside ? kPen : kWhite) << x << "," << y;
      pen += c.at(x, y) == kPen, brush += c.at(x, y) == kBrush;
    }
  EXPECT_EQ(brush, 25 * 5);
  EXPECT_EQ(pen, 27 * 7 - 25 * 5);
  // Slanted, it is the same drawn from either end; 2 wide, all in the fill; far off or
  // of no length, nothing.
  Canvas forth(40, 40), back(40, 40);
  rasterStick(forth.target(), 3.2, 5.7, 31.9, 28.1, 7, kBrush, kPen);
  rasterStick(back.target(), 31.9, 28.1, 3.2, 5.7, 7, kBrush, kPen);
  EXPECT_TRUE(forth.image == back.image);
  EXPECT_EQ(forth.at(17, 17), kBrush);
  EXPECT_EQ(forth.at(30, 5), kWhite);
  Canvas thin(20, 20);
  // Around y = 10.0 the stick spans 9 to 11 and takes in the centres 9.5 and 10.5, rows 9 and 10.
  // With the ends 1 beyond, x runs from 1.5 to 18.5, columns 1..18.
  rasterStick(thin.target(), 2.5, 10.0, 17.5, 10.0, 2, kBrush, kPen);
  // The squared length of this stick overflows a double to infinity, and the next one has no
  // direction at all. The loop below checks that neither left a mark.
  rasterStick(thin.target(), 1e300, 5.0, -1e300, 5.0, 9, kBrush, kPen);
  rasterStick(thin.target(), 5.0, 5.0, 5.0, 5.0, 9, kBrush, kPen);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_EQ(thin.at(x, y), (y == 9 || y == 10) && x >= 1 && x <= 18 ? kBrush : kWhite) << x << "," << y;
}

// The view leaves out the half bonds its nearer discs paint over: a block of bonded
// atoms seen slanted gives the same pixels as its whole picture.
TEST(PainterSurface, SticksUnderNearerDiscsAreLeftOutWithTheSamePixels) {
  testApplication();
  resetScene();
  SceneState& s = scene();
  constexpr int kSide = 6, kAtoms = kSide * kSide * kSide;
  ensureAtomSlots(kAtoms);
  s.lastAtom = kAtoms - 1, s.lastSpecies = 1;
  // The index is split into three base-6 digits, one per axis: n = 43 is 1 + 6 + 36, so x, y and z
  // are each (1 - 2.5) * 2.5 = -3.75.
  for (int n = 0; n < kAtoms; ++n) {
    s.atomX[n] = (n % kSide - 2.5) * 2.5, s.atomY[n] = (n / kSide % kSide - 2.5) * 2.5;
    s.atomZ[n] = (n / (kSide * kSide) - 2.5) * 2.5, s.atomSpecies[n] = n % 2;
  }
  for (int a = 0; a < kAtoms; ++a)
    for (int b = a + 1; b < kAtoms; ++b) {
      const double dx = s.atomX[a] - s.atomX[b], dy = s.atomY[a] - s.atomY[b], dz = s.atomZ[a] - s.atomZ[b];
      // Squares are compared: neighbours along an axis are 2.5 apart (6.25 < 6.76) and bond,
      // diagonal ones (12.5 and more) do not. Starting b at a + 1 takes each pair once, 540 bonds
      // in all.
      if (dx * dx + dy * dy + dz * dz < 2.6 * 2.6) s.bonds.bonds.push_back(Bond{a, b, {0, 0, 0}});
    }
  s.showBonds = true, s.bondRadius = 0.25;
  s.radiusFactor[0] = 1.0, s.radiusFactor[1] = 0.8;
  s.fillR[0] = 200, s.fillG[1] = 150, s.lineB[0] = 90, s.lineR[1] = 40;
  s.zoom = 100, s.eyeDistance = 60, s.atomRadius = 1.1, s.screenEdge = 20;
  const double a = 0.5, b = 0.35;
  const double rot[3][3] = {{std::cos(b), std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b)},
                            {0, std::cos(a), std::sin(a)},
                            {std::sin(b), -std::sin(a) * std::cos(b), std::cos(a) * std::cos(b)}};
  std::memcpy(s.rot, rot, sizeof rot);
  // Depths follow from the positions and the rotation, and the sort from the depths, so these two
  // calls come last and in this order.
  computeDepths(s);
  sortByDepth(s);
  constexpr int kPixels = 240;
  const PictureInput in = pictureInput(s);
  const PictureCanvas canvas = *surfaceCanvas(in, SurfaceRect{0, 0, kPixels, kPixels}, 0, -1);
  Picture all, shown;
  describePicture(in, canvas, all);
  describePicture(in, canvas, shown, PixelCulling{DiscPixels::PixelCentres, kPixels, kPixels});
  // The culling has to take out more than a third of the lines yet leave over 50, so neither one
  // that does nothing nor one that drops every stick passes.
  EXPECT_LT(shown.lines.size(), all.lines.size() * 2 / 3);
  EXPECT_GT(shown.lines.size(), 50u);
  QImage whole(kPixels, kPixels, QImage::Format_RGB32), viewed(kPixels, kPixels, QImage::Format_RGB32),
      culled(kPixels, kPixels, QImage::Format_RGB32);
  for (QImage* image : {&whole, &viewed, &culled}) image->fill(Qt::white);
  for (auto [image, picture] : {std::pair{&whole, &all}, std::pair{&culled, &shown}}) {
    QPainter p(image);
    PainterSurface surface(p);
    // The culling assumed discs that cover pixel centres, so the comparison holds only if the
    // surface writes pixels directly.
    ASSERT_TRUE(surface.pixelArea().has_value());
    drawPicture(surface, *picture);
  }
  {
    QPainter p(&viewed);
    PainterSurface surface(p);
    renderScene(surface, SurfaceRect{0, 0, kPixels, kPixels}, 0, -1);
  }
  EXPECT_TRUE(whole == culled);
  EXPECT_TRUE(whole == viewed);
  // The sticks change the picture.
  s.showBonds = false;
  // Guards the two comparisons above: if the sticks were never visible, equal pictures would prove
  // nothing.
  QImage bare(kPixels, kPixels, QImage::Format_RGB32);
  bare.fill(Qt::white);
  {
    QPainter p(&bare);
    PainterSurface surface(p);
    renderScene(surface, SurfaceRect{0, 0, kPixels, kPixels}, 0, -1);
  }
  EXPECT_FALSE(bare == whole);
  resetScene();
}

// The scene of a fixture, drawn twice: straight into pixels, and through the painter
// (a clip forces the painter path). The pictures must be the same up to edge pixels.
TEST(PainterSurface, DirectPixelsMatchThePainterPicture) {
  testApplication();
  resetScene();
  SceneState& s = scene();
  s.lastSpecies = 0;
  s.lastAtom = 2;
  ensureAtomSlots(3);
  // At 40 pixels a unit (0.8 is 32 pixels) the centres are 40 and 48 pixels apart, less than the
  // diameter of 64, so neighbouring circles overlap.
  const double xs[] = {-1.0, 0.0, 1.2};
  for (int i = 0; i < 3; ++i) s.atomX[i] = xs[i], s.atomY[i] = 0.0, s.atomZ[i] = 0.0, s.atomSpecies[i] = 0;
  s.drawOrder = {0, 1, 2};
  s.rot[0][0] = 1, s.rot[1][1] = 1, s.rot[2][2] = 1;
  s.zoom = 100, s.eyeDistance = 100, s.atomRadius = 0.8, s.screenEdge = 5, s.radiusFactor[0] = 1;
  s.fillR[0] = 255, s.backG = 200, s.showAxes = 1;

  QImage direct(200, 200, QImage::Format_RGB32), painted(200, 200, QImage::Format_RGB32);
  direct.fill(Qt::white);
  painted.fill(Qt::white);
  {
    QPainter p(&direct);
    PainterSurface surface(p);
    renderScene(surface, SurfaceRect{0, 0, 200, 200}, 0, -1);
  }
  {
    QPainter p(&painted);
    // The clip is the whole image, so it cuts nothing off and changes only the route.
    p.setClipRect(0, 0, 200, 200);
    PainterSurface surface(p);
    renderScene(surface, SurfaceRect{0, 0, 200, 200}, 0, -1);
  }
  int differing = 0, red = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      differing += direct.pixel(x, y) != painted.pixel(x, y);
      red += direct.pixel(x, y) == 0xFFFF0000u;
    }
  EXPECT_GT(red, 1500);                        // three circles of radius 32 px, partly covered
  EXPECT_LT(differing, red / 10);              // only along the edges
  EXPECT_EQ(direct.pixel(2, 2), 0xFF00C800u);  // background square
  resetScene();
}

TEST(PainterSurface, BatchesInBandsMatchFiguresOneByOne) {
  testApplication();
  // Small and large circles and ellipses over the band borders, off the picture and
  // far beyond it, in four colour pairs.
  std::vector<EllipseFigure> figures;
  // The remainders scatter the corners over -30..429, past all four edges of the picture. The LL
  // matters: 49,999 * 104,729 is over 5 billion, too much for a 32-bit int.
  for (int i = 0; i < 50'000; ++i) {
    const int x = int(i * 7919LL % 460) - 30, y = int(i * 104729LL % 460) - 30, w = 2 + i % 9, h = 2 + i * 5 % 11;
    figures.push_back({x, y, x + w, y + h, rgbColour(i % 4 * 60, 0, 0), rgbColour(0, i % 3 * 90, 255)});
  }
  figures.push_back({-40, 150, 440, 260, rgbColour(0, 0, 0), rgbColour(255, 255, 0)});
  figures.push_back({INT_MIN, INT_MIN, INT_MAX, INT_MAX, rgbColour(1, 2, 3), rgbColour(4, 5, 6)});
  figures.push_back({100, 500, 300, 900, rgbColour(1, 2, 3), rgbColour(4, 5, 6)});
  // A row across the bottom edge (395 to 405 on 400 rows), each figure one pixel right of the last
  // and 9 wide. They overlap heavily, so a batch that changed the drawing order would give other
  // pixels.
  for (int i = 0; i < 2000; ++i) figures.push_back({i % 400, 395, i % 400 + 9, 405, 0, rgbColour(9, 9, 9)});

  QImage batch(400, 400, QImage::Format_RGB32), single(400, 400, QImage::Format_RGB32);
  batch.fill(Qt::white);
  single.fill(Qt::white);
  {
    QPainter p(&batch);
    PainterSurface surface(p);
    ASSERT_TRUE(surface.drawsEllipseBatches());
    surface.ellipses(figures.data(), figures.size());
  }
  {
    QPainter p(&single);
    PainterSurface surface(p);
    for (const EllipseFigure& f : figures) {
      surface.selectPen(surface.createSolidPen(1, f.line));
      surface.selectBrush(surface.createSolidBrush(f.fill));
      surface.ellipse(f.left, f.top, f.right, f.bottom);
    }
  }
  EXPECT_TRUE(batch == single);
  EXPECT_NE(batch.pixel(200, 200), 0xFFFFFFFFu);

  // A surface that draws through the painter takes the batch figure by figure.
  QImage clipped(400, 400, QImage::Format_RGB32);
  clipped.fill(Qt::white);
  QPainter p(&clipped);
  p.setClipRect(0, 0, 400, 400);
  PainterSurface surface(p);
  EXPECT_FALSE(surface.drawsEllipseBatches());
  surface.ellipses(figures.data(), 3);
  EXPECT_NE(clipped.pixel(int(figures[0].left) + 4, int(figures[0].top) + 1), 0xFFFFFFFFu);
}

TEST(PainterSurface, HiMetricMapsHundredthsOfMillimetresYUp) {
  testApplication();
  QImage image(400, 400, QImage::Format_RGB32);
  const int dotsPerMetre = 10000;  // 254 dpi: 1 inch = 2540 units = 254 pixels
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  {
    QPainter p(&image);
    PainterSurface surface(p);
    // Setting a mode returns the one it replaces, so a caller can put it back; selectPen and
    // selectBrush do the same.
    EXPECT_EQ(surface.setMappingMode(MappingMode::HiMetric), MappingMode::Pixels);
    const SurfaceObject brush = surface.createSolidBrush(rgbColour(0, 0, 255));
    EXPECT_EQ(surface.createSolidBrush(rgbColour(0, 0, 255)), brush);  // cached by colour
    const SurfaceObject pen = surface.createSolidPen(1, rgbColour(0, 0, 255));
    const SurfaceObject oldPen = surface.selectPen(pen);
    const SurfaceObject oldBrush = surface.selectBrush(brush);
    EXPECT_NE(oldPen, 0);
    EXPECT_EQ(surface.selectBrush(oldBrush), brush);
    surface.selectBrush(brush);
    // Values grow upwards in this mode, so negative y lies below the origin: the top is -1000 and
    // the bottom -2540.
    surface.rectangle(1000, -1000, 2540, -2540);
    surface.selectPen(oldPen);
    EXPECT_EQ(surface.setMappingMode(MappingMode::Pixels), MappingMode::HiMetric);
  }
  // 1000 units = 100 pixels, 2540 units = 254 pixels, below and right of the origin.
  EXPECT_EQ(image.pixel(150, 150), 0xFF0000FFu);
  // The probes keep 2 to 4 pixels off the borders at 100 and 254, which leaves room for pen width
  // and rounding.
  EXPECT_EQ(image.pixel(252, 252), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(97, 150), 0xFFFFFFFFu);
  EXPECT_EQ(image.pixel(150, 258), 0xFFFFFFFFu);
}

}  // namespace
