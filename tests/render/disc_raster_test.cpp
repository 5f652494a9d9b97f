#include "render/disc_raster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <numbers>
#include <random>
#include <stdexcept>

#include "model/parallel_parts.h"
#include "render/picture.h"

namespace {

constexpr double kPi = std::numbers::pi;

TEST(DiscRasterTest, PixelCoverageIsTheExactArea) {
  struct Case {
    const char* what;
    double cx, cy, r;
    int x, y;
    double area;
  };
  const Case cases[] = {
      {"pixel inside", 10, 10, 5, 9, 9, 1.0},
      {"pixel outside", 10, 10, 5, 20, 20, 0.0},
      {"small disc within one pixel", 3.5, 3.5, 0.3, 3, 3, kPi * 0.09},
      {"disc on a pixel corner: a quarter in each", 4, 4, 0.5, 3, 3, kPi * 0.25 / 4},
      // A large disc's edge through the middle of the pixel, bulging a little.
      {"about half a pixel", -1000, 0.5, 1000.5, 0, 0,
       0.5 * std::sqrt(1000.5 * 1000.5 - 0.25) + 1000.5 * 1000.5 * std::asin(0.5 / 1000.5) - 1000},
      {"touching the circle at a single point", 0, 0, 1, 1, 0, 0.0},
      // Radius 2 at the origin over [1, 2] x [1, 2]: the integral of sqrt(4 - x^2) - 1
      // from 1 to sqrt(3).
      {"pixel cut by an arc", 0, 0, 2, 1, 1, kPi / 3 - std::sqrt(3.0) + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(discPixelCoverage(c.cx, c.cy, c.r, c.x, c.y), c.area, 1e-9);
  }
}

TEST(DiscRasterTest, PixelCoveragesAddUpToTheDiscArea) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> place(-3, 3), radius(0.05, 6);
  for (int n = 0; n < 200; ++n) {
    const double cx = place(rng), cy = place(rng), r = radius(rng);
    double sum = 0;
    for (int y = static_cast<int>(std::floor(cy - r)) - 1; y <= cy + r + 1; ++y)
      for (int x = static_cast<int>(std::floor(cx - r)) - 1; x <= cx + r + 1; ++x)
        sum += discPixelCoverage(cx, cy, r, x, y);
    ASSERT_NEAR(sum, kPi * r * r, 1e-9) << cx << " " << cy << " " << r;
  }
}

struct Rgb {
  double r, g, b;
};

Rgb rgbOf(Colour c) { return {double(c & 0xFF), double((c >> 8) & 0xFF), double((c >> 16) & 0xFF)}; }

Rgb over(Rgb below, Rgb colour, double coverage) {
  return {below.r + (colour.r - below.r) * coverage, below.g + (colour.g - below.g) * coverage,
          below.b + (colour.b - below.b) * coverage};
}

// One disc over what lies below, pixel by pixel, from the exact areas: the outline's
// colour on the ring, the fill inside, painted far to near.
Rgb paintDisc(Rgb below, const Disc& d, const Picture& p, int x, int y) {
  const double outer = discPixelCoverage(d.x, d.y, d.r, x, y);
  const double inner = d.r > 1 ? discPixelCoverage(d.x, d.y, d.r - 1, x, y) : 0.0;
  const Rgb fill = rgbOf(p.fillOf(d)), line = rgbOf(p.line[std::size_t(d.species)]);
  const Rgb disc = outer > 0 ? Rgb{(inner * fill.r + (outer - inner) * line.r) / outer,
                                   (inner * fill.g + (outer - inner) * line.g) / outer,
                                   (inner * fill.b + (outer - inner) * line.b) / outer}
                             : fill;
  return over(below, disc, outer);
}

TEST(DiscRasterTest, PixelsAreTheDiscsPaintedFarToNearOverTheBackground) {
  // Discs across tile borders (tiles are 32 pixels), overlapping, one smaller than its
  // ring, on a picture large enough to be shared out among threads; the first atoms with
  // fills of their own, the others (and one of the last species) with their species'.
  Picture p;
  p.width = 1100, p.height = 1000;
  p.background = true;
  p.backColour = rgbColour(250, 240, 10);
  constexpr int kLast = kSpeciesCapacity - 1;
  p.fill[0] = rgbColour(200, 30, 30), p.line[0] = rgbColour(0, 0, 90);
  p.fill[1] = rgbColour(30, 200, 90), p.line[1] = rgbColour(10, 10, 10);
  p.fill[kLast] = rgbColour(90, 90, 250), p.line[kLast] = rgbColour(250, 250, 250);
  p.atomFill = {rgbColour(255, 128, 0), rgbColour(0, 128, 255), rgbColour(128, 0, 128), rgbColour(20, 20, 20)};
  p.discs = {{31.3, 30.8, 12.4, 0, 0},       {40.1, 25.5, 9.7, 1, 1},       {12.25, 40.5, 0.8, 2, 0},
             {1099.5, 2, 5, 3, 1},           {640, 512, 150.3, 4, 0},       {700.2, 600.7, 90.1, 5, 1},
             {300.5, 800.5, 60.2, 6, kLast}, {330.5, 780.5, 30.7, 2, kLast}};
  const PixelImage image = rasterisePicture(p);
  ASSERT_EQ(image.width, 1100);
  ASSERT_EQ(image.height, 1000);
  ASSERT_FALSE(image.alpha);
  ASSERT_EQ(image.bytes.size(), 1100u * 1000 * 3);
  auto inAnyBox = [&](int x, int y) {
    for (const Disc& d : p.discs)
      if (x >= d.x - d.r - 1 && x <= d.x + d.r + 1 && y >= d.y - d.r - 1 && y <= d.y + d.r + 1) return true;
    return false;
  };
  int partial = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* seen = &image.bytes[(std::size_t(y) * p.width + x) * 3];
      if (!inAnyBox(x, y)) {
        ASSERT_TRUE(seen[0] == 250 && seen[1] == 240 && seen[2] == 10) << x << ", " << y;
        continue;
      }
      Rgb expected = rgbOf(p.backColour);
      for (const Disc& d : p.discs) expected = paintDisc(expected, d, p, x, y);
      ASSERT_NEAR(seen[0], expected.r, 1.0) << x << ", " << y;
      ASSERT_NEAR(seen[1], expected.g, 1.0) << x << ", " << y;
      ASSERT_NEAR(seen[2], expected.b, 1.0) << x << ", " << y;
      const double c = discPixelCoverage(31.3, 30.8, 12.4, x, y);
      partial += c > 0.05 && c < 0.95;
    }
  EXPECT_GT(partial, 40) << "the edge has antialiased pixels";
}

// Drawn a band of tile rows at a time, whatever the bands, a picture has the same pixels:
// thousands of small discs, large ones covering whole tiles, discs above and below the
// picture, and lines among them.
TEST(DiscRasterTest, BandsOfAnySizeGiveTheSamePixels) {
  Picture p;
  p.width = 300, p.height = 260;
  p.background = true;
  p.backColour = rgbColour(250, 240, 10);
  p.fill[0] = rgbColour(200, 30, 30), p.line[0] = rgbColour(0, 0, 90);
  p.fill[1] = rgbColour(30, 200, 90), p.line[1] = rgbColour(10, 10, 10);
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> x(-20, 320), y(-20, 280), r(0.2, 6);
  for (int i = 0; i < 4000; ++i) p.discs.push_back({x(rng), y(rng), i % 500 == 3 ? 45.0 : r(rng), i, i % 2});
  p.lines.push_back({{10, 10}, {290, 250}, rgbColour(0, 0, 255), {}, LineKind::CellEdge, 0.0, 1500});
  p.lines.push_back({{5, 200}, {280, 20}, rgbColour(255, 0, 0), {}, LineKind::HalfBond, 0.0, 3000, 4.0, 0});
  const PixelImage whole = rasterisePicture(p);
  for (std::size_t band : {std::size_t{1}, std::size_t{700}, std::size_t{5000}}) {
    const PixelImage banded = rasterisePicture(p, band);
    EXPECT_TRUE(banded.bytes == whole.bytes) << band << " listings a band";
  }
}

TEST(DiscRasterTest, TransparentPicturesKeepAlpha) {
  Picture p;
  p.width = p.height = 20;
  p.transparent = true;
  p.fill[0] = rgbColour(255, 0, 0), p.line[0] = rgbColour(0, 0, 0);
  p.discs = {{10, 10, 5, 0, 0}};
  const PixelImage image = rasterisePicture(p);
  ASSERT_TRUE(image.alpha);
  auto pixel = [&](int x, int y) { return &image.bytes[(std::size_t(y) * 20 + x) * 4]; };
  EXPECT_EQ(pixel(0, 0)[3], 0);
  EXPECT_EQ(pixel(10, 10)[0], 255);
  EXPECT_EQ(pixel(10, 10)[3], 255);
  // An edge pixel keeps its colour straight (not darkened) and a partial alpha.
  const std::uint8_t* edge = pixel(14, 10);
  EXPECT_GT(edge[3], 0);
  EXPECT_LT(edge[3], 255);
  EXPECT_EQ(edge[0], 0);  // the outline is black
}

// A wide picture under more discs than 32-bit offsets can list: each covers all of its
// 2048 tiles, 2^21 + 1 of them make 2^32 + 2048 listings. Only the nearest covering disc
// of a tile is listed, and the picture is that disc with a small one in front of it.
TEST(DiscRasterTest, DiscsCoveringEveryTileOfAWidePictureAreDrawn) {
  Picture p;
  p.width = 32768, p.height = 64;
  p.background = true;
  p.backColour = rgbColour(0, 0, 0);
  p.fill[0] = rgbColour(200, 30, 30), p.line[0] = rgbColour(0, 0, 90);
  p.fill[1] = rgbColour(30, 200, 90), p.line[1] = rgbColour(10, 10, 10);
  p.fill[2] = rgbColour(20, 20, 250), p.line[2] = rgbColour(10, 10, 10);
  const std::size_t covering = (std::size_t{1} << 21) + 1;
  p.discs.reserve(covering + 1);
  for (std::size_t i = 0; i < covering; ++i)
    p.discs.push_back({16384.0 + double(i % 7), 32.0, 40000.0 - double(i % 5), int(i), i + 1 == covering ? 1 : 0});
  p.discs.push_back({100.0, 32.0, 20.0, int(covering), 2});
  const PixelImage image = rasterisePicture(p);
  ASSERT_EQ(image.bytes.size(), std::size_t{32768} * 64 * 3);
  auto pixel = [&](int x, int y) {
    const std::uint8_t* at = &image.bytes[(std::size_t(y) * 32768 + std::size_t(x)) * 3];
    return std::array<int, 3>{at[0], at[1], at[2]};
  };
  const std::array<int, 3> nearestCovering{30, 200, 90}, inFront{20, 20, 250};
  for (const auto& [x, y] : {std::pair{0, 0}, {32767, 63}, {16384, 32}, {31000, 5}, {130, 32}})
    EXPECT_EQ(pixel(x, y), nearestCovering) << x << ", " << y;
  EXPECT_EQ(pixel(100, 32), inFront);
  EXPECT_EQ(pixel(85, 40), inFront);
}

// Discs whose edges cross every tile of a row without covering any: each is listed in
// all 1024 tiles, and 200,000 of them would take 9.2 GiB of lists.
TEST(DiscRasterTest, APictureAboveTheMemoryCapIsRefusedBeforeItTakesTheMemory) {
  Picture p;
  p.width = 32768, p.height = 32;
  for (int i = 0; i < 200000; ++i) p.discs.push_back({16384.0, -1.0e7, 1.0e7 + 16.0 + i * 1e-5, i, 0});
  try {
    rasterisePicture(p);
    FAIL() << "the picture was drawn";
  } catch (const PictureTooLarge& large) {
    EXPECT_GT(large.bytes, kRasterMemoryCap);
    EXPECT_GT(large.bytes, std::uint64_t{200000} * 1024 * 40);
  }
}

TEST(ParallelPartsTest, AThrowingPartReportsItsErrorAfterEveryPartHasEnded) {
  for (const int thrower : {0, 1, 3}) {
    SCOPED_TRACE(thrower);
    std::atomic<int> ended{0};
    try {
      runInParts(4, [&](int k) {
        if (k == thrower) throw std::runtime_error("part " + std::to_string(k));
        ++ended;
      });
      FAIL() << "nothing was thrown";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "part " + std::to_string(thrower));
    }
    EXPECT_EQ(ended.load(), 3);
  }
  // Several parts throw: one of their errors arrives, the program goes on.
  EXPECT_THROW(runInParts(3, [](int) { throw std::bad_alloc(); }), std::bad_alloc);
}

}  // namespace
