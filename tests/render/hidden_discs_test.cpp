#include "render/hidden_discs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace {

// Discs given in hundredths of a picture unit, so that an exact check can work in
// integers: with cells of a quarter unit, every value times 400 is a whole number.
struct HundredthsDisc {
  std::int64_t x, y, r;
};

constexpr std::int64_t kScale = 400;      // integer units per picture unit
constexpr std::int64_t kCellUnits = 100;  // integer units per cell (a quarter unit)
constexpr int kPictureUnits = 20;

Disc toDisc(const HundredthsDisc& h) {
  return Disc{static_cast<double>(h.x) / 100.0, static_cast<double>(h.y) / 100.0, static_cast<double>(h.r) / 100.0, 0,
              0};
}

// Squared distances from a point to the nearest and the farthest point of a cell.
struct CellDistance {
  std::int64_t nearest, farthest;
};

CellDistance cellDistance(std::int64_t i, std::int64_t j, std::int64_t x, std::int64_t y) {
  auto axis = [](std::int64_t lo, std::int64_t hi, std::int64_t v) {
    const std::int64_t nearest = v < lo ? lo - v : (v > hi ? v - hi : 0);
    const std::int64_t farthest = std::max(v - lo, hi - v);
    return std::pair{nearest, farthest};
  };
  const auto [nx, fx] = axis(i * kCellUnits, (i + 1) * kCellUnits, x);
  const auto [ny, fy] = axis(j * kCellUnits, (j + 1) * kCellUnits, y);
  return {nx * nx + ny * ny, fx * fx + fy * fy};
}

// The painted circle of a disc with a one-unit inside outline, in integer units:
// extent, fill radius, ring from inner to extent.
struct ExactCircle {
  std::int64_t x, y, extent, fill, inner;
};

ExactCircle exactCircle(const HundredthsDisc& h) {
  const std::int64_t r = 4 * h.r;
  const std::int64_t ring = std::min<std::int64_t>(kScale, r);
  // The fill radius r - ring / 2 is whole: ring is kScale or r, and 4 * h.r is even.
  return {4 * h.x, 4 * h.y, r, r - ring / 2, r - ring};
}

// True when every cell touched by disc k's extent lies inside the fill or the ring of
// one single disc drawn after it: the claim that makes leaving disc k out exact.
bool coveredExactly(const std::vector<HundredthsDisc>& discs, std::size_t k) {
  const ExactCircle c = exactCircle(discs[k]);
  for (std::int64_t j = (c.y - c.extent) / kCellUnits - 1; j <= (c.y + c.extent) / kCellUnits + 1; ++j)
    for (std::int64_t i = (c.x - c.extent) / kCellUnits - 1; i <= (c.x + c.extent) / kCellUnits + 1; ++i) {
      if (cellDistance(i, j, c.x, c.y).nearest > c.extent * c.extent) continue;
      bool inside = false;
      for (std::size_t m = k + 1; m < discs.size() && !inside; ++m) {
        const ExactCircle later = exactCircle(discs[m]);
        const CellDistance d = cellDistance(i, j, later.x, later.y);
        inside = d.farthest <= later.fill * later.fill ||
                 (d.farthest <= later.extent * later.extent && d.nearest >= later.inner * later.inner);
      }
      if (!inside) return false;
    }
  return true;
}

CoverageRaster quarterCells(double radiusMargin, double cellMargin) {
  CoverageRaster raster = coverageRasterFor(kPictureUnits, kPictureUnits, 4);
  raster.radiusMargin = radiusMargin;
  raster.cellMargin = cellMargin;
  return raster;
}

// Random discs, half of them placed so that their circles run exactly through cell
// corners (centres on corners, radii like 5/4 with 3-4-5 corner offsets), where a
// rounding slip in the floating-point test would count a touched cell as covered.
std::vector<HundredthsDisc> randomDiscs(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<std::int64_t> place(200, 100 * kPictureUnits - 200), radius(30, 250), coin(0, 1);
  std::uniform_int_distribution<std::int64_t> corner(8, 4 * kPictureUnits - 8), pick(0, 5);
  static constexpr std::int64_t kCornerRadii[] = {125, 150, 225, 250, 75, 100};
  std::vector<HundredthsDisc> discs;
  for (int n = 0; n < count; ++n) {
    if (coin(rng) != 0)
      discs.push_back({place(rng), place(rng), radius(rng)});
    else
      discs.push_back({25 * corner(rng), 25 * corner(rng), kCornerRadii[pick(rng)]});
  }
  return discs;
}

TEST(HiddenDiscsTest, EveryHiddenDiscIsCoveredCellByCellInExactArithmetic) {
  // Without the readers' margins only the slack for rounding keeps the test exact.
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::vector<HundredthsDisc> exact = randomDiscs(seed, 600);
    std::vector<Disc> discs;
    for (const HundredthsDisc& h : exact) discs.push_back(toDisc(h));
    const std::vector<char> hidden = hiddenDiscs(discs, quarterCells(0.0, 0.0), OutlineRule{1.0, true});
    std::size_t count = 0;
    for (std::size_t k = 0; k < discs.size(); ++k) {
      if (!hidden[k]) continue;
      ++count;
      EXPECT_TRUE(coveredExactly(exact, k)) << "disc " << k << " hidden but not covered";
    }
    EXPECT_GT(count, discs.size() / 3) << "too few hidden discs for the check to mean much";
  }
}

TEST(HiddenDiscsTest, SmallCases) {
  const OutlineRule inside{1.0, true};
  struct Case {
    const char* what;
    std::vector<Disc> discs;  // the first one is asked about
    bool hidden;
  };
  const Case cases[] = {
      {"under a larger later disc", {{10, 10, 2}, {10, 10, 3}}, true},
      // Its fill (radius 1) covers too little: the outline ring covers the rest.
      {"under the outline ring of a later disc", {{10, 10, 1}, {10, 10, 1.5}}, true},
      {"drawn after the larger disc", {{10, 10, 3}, {10, 10, 2}}, false},
      {"peeking out by a tenth", {{10, 10, 2}, {10.1, 10, 2}}, false},
      // Antialiased edge pixels of the two blend: the first one still shows through.
      {"equal disc drawn after", {{10, 10, 2}, {10, 10, 2}}, false},
      {"under two later discs together, neither alone", {{10, 10, 1}, {8.6, 10, 2.2}, {11.4, 10, 2.2}}, true},
      {"reaching outside the picture", {{0.5, 10, 1}, {0.5, 10, 3}}, false},
      {"alone", {{10, 10, 2}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<char> hidden = hiddenDiscs(c.discs, coverageRasterFor(20, 20, 4), inside);
    EXPECT_EQ(hidden[0] != 0, c.hidden);
    EXPECT_EQ(hidden.back(), 0) << "the last disc is always seen";
  }
}

TEST(HiddenDiscsTest, RemoveKeepsTheOrderOfTheSeen) {
  std::vector<Disc> discs = {{5, 5, 1, 7, 0}, {10, 10, 1, 8, 0}, {5, 5, 2, 9, 0}, {15, 15, 1, 10, 0}};
  EXPECT_EQ(removeHiddenDiscs(discs, coverageRasterFor(20, 20, 4), OutlineRule{}), 1u);
  ASSERT_EQ(discs.size(), 3u);
  EXPECT_EQ(discs[0].atom, 8);
  EXPECT_EQ(discs[1].atom, 9);
  EXPECT_EQ(discs[2].atom, 10);
}

TEST(HiddenDiscsTest, RasterStaysWithinItsCap) {
  const CoverageRaster raster = coverageRasterFor(100000, 100000, 4);
  EXPECT_LE((raster.width / raster.cellSize) * (raster.height / raster.cellSize), double(1u << 28));
  EXPECT_EQ(coverageRasterFor(1000, 1000, 4).cellSize, 0.25);
}

}  // namespace
