/*
 * Tests how the starting view is derived from the atoms: nearest-neighbour distances give the atom
 * radius, the mean extent gives the eye distance and screen edge, and the centroid gives the
 * centre, with one-digit rounding applied to the results. The fixture's tests share one global
 * scene, so it is reset before each test, and again before another set is loaded in a loop. The
 * usual path is setAtoms, then initViewParams or initAll, then a look at the scene's fields. Where
 * the last bit or the sign of zero matters, results are compared by bits.
 */
#include "model/defaults.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/nearest_neighbours.h"
#include "model/scene_state.h"
#include "tests/support/scene_atoms.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Stricter than ==: +0.0 and -0.0 differ here, while two NaNs with the same bits match.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class DefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

TEST(RoundToOneDigit, Examples) {
  // Digits after the first are cut off toward zero: 7.99 gives 7 and -0.38 gives -3 * 0.1. The
  // cases from 1e-100 down, and NaN, expect +0.0, so -1e-101 must lose its sign too.
  struct Case {
    double x, expected;
  } cases[] = {
      {12.7, 10},      {0.95, 9 * 0.1},  {-12.7, -10},         {999, 900},     {345, 300},       {7.99, 7},
      {0.3, 2 * 0.1},  {0.1, 10 * 0.01}, {2e-100, 2 * 1e-100}, {1e-100, 0},    {-1e-101, 0},     {0, 0},
      {0.75, 7 * 0.1}, {12345, 10000},   {-0.38, -3 * 0.1},    {1e308, 1e308}, {DBL_MAX, 1e308}, {5e-324, 0},
      {kNaN, 0},       {kInf, kInf},     {-kInf, -kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_TRUE(sameBits(roundToOneDigit(c.x), c.expected)) << roundToOneDigit(c.x);
  }
  // The product is kept as it is, not cleaned up to the nearest short decimal.
  EXPECT_NE(roundToOneDigit(0.75), 0.7);
}

struct FitCase {
  const char* name;
  std::vector<std::array<double, 3>> atoms;
  double radius, eye, edge, cx, cy, cz;
};

TEST_F(DefaultsTest, FitExamples) {
  // In the rectangle every nearest neighbour is 3 away, and a quarter of that, 0.75, is cut to 7 *
  // 0.1. The extents 3, 4 and 0 average 7/3, cut to 2 for the edge; four times that mean, 9.33, is
  // cut to 9 for the eye distance. The centroid (1.5, 2, 0) becomes (1, 2, 0).
  const FitCase cases[] = {
      {"rectangle", {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {3, 4, 0}}, 7 * 0.1, 9, 2, 1, 2, 0},
      {"pair", {{0, 0, 0}, {2, 0, 0}}, 5 * 0.1, 2, 6 * 0.1, 1, 0, 0},
      {"three on a line", {{0, 0, 0}, {10, 0, 0}, {11, 0, 0}}, 1, 10, 3, 7, 0, 0},
      {"vertical pair", {{5, 0, 0}, {5, 10, 0}}, 2, 10, 3, 5, 5, 0},
      {"one point", {{1.25, -0.38, 12345}, {1.25, -0.38, 12345}, {1.25, -0.38, 12345}}, 0, 0, 0, 1, -3 * 0.1, 10000},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    setAtoms(c.atoms);
    initViewParams();
    const SceneState& s = scene();
    EXPECT_EQ(s.topOrientation, 3);
    EXPECT_EQ(s.phi, 75);
    EXPECT_EQ(s.theta, 5);
    EXPECT_EQ(s.zoom, 50);
    EXPECT_EQ(s.showAxes, 0);
    EXPECT_TRUE(sameBits(s.atomRadius, c.radius)) << s.atomRadius;
    EXPECT_TRUE(sameBits(s.eyeDistance, c.eye)) << s.eyeDistance;
    EXPECT_TRUE(sameBits(s.screenEdge, c.edge)) << s.screenEdge;
    EXPECT_TRUE(sameBits(s.centerX, c.cx)) << s.centerX;
    EXPECT_TRUE(sameBits(s.centerY, c.cy)) << s.centerY;
    EXPECT_TRUE(sameBits(s.centerZ, c.cz)) << s.centerZ;
    // A reset scene has an all-zero rotation; with z up and phi 75 this entry is cos 75°, about
    // 0.26.
    EXPECT_NE(s.rot[2][2], 0.0);  // geometry was updated
  }
}

TEST_F(DefaultsTest, OneAtomGetsAUnitRadius) {
  setAtoms({{0.38, 7.5, -2}});
  // With no neighbour the distance is infinite, yet the radius below must come out as 1. The zero
  // extent makes eye distance and edge 0.
  EXPECT_EQ(nearestNeighbourDistance(0), kInf);
  initViewParams();
  EXPECT_EQ(scene().atomRadius, 1.0);
  EXPECT_EQ(scene().eyeDistance, 0.0);
  EXPECT_EQ(scene().screenEdge, 0.0);
  EXPECT_TRUE(sameBits(scene().centerX, 3 * 0.1));
  EXPECT_EQ(scene().centerY, 7.0);
  EXPECT_EQ(scene().centerZ, -2.0);
}

TEST_F(DefaultsTest, MeasuresFollowTheirDefinitions) {
  setAtoms({{0, 0, 0}, {10, 0, 0}, {11, 0, 0}});
  EXPECT_EQ(atomDistance(0, 1), 10.0);
  EXPECT_EQ(nearestNeighbourDistance(0), 10.0);
  EXPECT_EQ(nearestNeighbourDistance(2), 1.0);
  // The nearest distances 10, 1 and 1 average 4.
  EXPECT_EQ(meanNearestNeighbourDistance(), 4.0);
  // EXPECT_EQ is exact here, so the expected value multiplies by a rounded third; dividing by 3
  // could differ in the last bit.
  EXPECT_EQ(meanExtent(), 11 * 0.3333333333333333);
  const Centroid c = atomCentroid();
  EXPECT_EQ(c.x, 7.0);
  EXPECT_EQ(c.y, 0.0);
  // Without atoms the measures must be 0, not the NaN that 0 / 0 would give.
  resetScene();
  EXPECT_EQ(meanNearestNeighbourDistance(), 0.0);
  EXPECT_EQ(meanExtent(), 0.0);
  EXPECT_EQ(atomCentroid().x, 0.0);
}

// Both searches (cell grid for even spreads, k-d tree otherwise) must give exactly the
// brute-force distances, also for duplicates, clusters, flat and collinear sets and huge
// or tiny scales.
TEST_F(DefaultsTest, NearestNeighboursEqualBruteForce) {
  std::mt19937 rng(99);
  // The extreme scales strain squared differences: at 1e-160 squares shrink to about 1e-320, where
  // doubles lose precision, and at 1e160 they overflow to infinity.
  struct Set {
    const char* name;
    int count;
    double scale;
    int distinct;    // when > 0, every further atom copies one of the first `distinct`
    bool flat;       // z = 0
    bool clustered;  // half of the atoms in a blob 1e-4 the size
  } sets[] = {
      {"uniform", 3000, 10, 0, false, false},
      {"clustered", 3000, 10, 0, false, true},
      {"duplicates", 2000, 10, 300, false, false},
      {"heaps of duplicates", 2000, 10, 20, false, false},
      {"all one point", 500, 1, 1, false, false},
      {"flat", 2000, 100, 0, true, false},
      {"line", 1000, 100, 0, true, false},
      {"tiny scale", 1000, 1e-160, 0, false, false},
      {"huge scale", 1000, 1e160, 0, false, true},
      {"overflowing", 500, 1e307, 0, false, false},
      {"two", 2, 1, 0, false, false},
  };
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    resetScene();
    std::uniform_real_distribution<double> u(-1, 1);
    std::vector<std::array<double, 3>> atoms(static_cast<std::size_t>(set.count));
    for (std::size_t i = 0; i < atoms.size(); ++i) {
      // The first `distinct` atoms are already filled in when copying starts, so the index drawn
      // below always names a finished atom.
      if (set.distinct > 0 && i >= static_cast<std::size_t>(set.distinct)) {
        atoms[i] = atoms[rng() % set.distinct];
        continue;
      }
      const double s = (set.clustered && i % 2) ? set.scale * 1e-4 : set.scale;
      atoms[i] = {u(rng) * s, u(rng) * s, set.flat ? 0.0 : u(rng) * s};
      if (std::string(set.name) == "line") atoms[i][1] = 0.0;
      if (i % 7 == 0) atoms[i][0] = std::round(atoms[i][0]);  // ties in one coordinate
    }
    setAtoms(atoms);
    const SceneState& s = scene();
    const std::vector<double> fast = nearestNeighbourDistances();
    // Calling the tree directly runs it on every set, including those for which the line above
    // would choose the grid.
    const std::vector<double> tree =
        exactNearestDistancesByTree(s.atomX.data(), s.atomY.data(), s.atomZ.data(), set.count);
    double sum = 0.0;
    for (int k = 0; k < set.count; ++k) {
      const double brute = nearestNeighbourDistance(k);
      ASSERT_TRUE(sameBits(fast[k], brute)) << k << ": " << fast[k] << " vs " << brute;
      ASSERT_TRUE(sameBits(tree[k], brute)) << k << ": " << tree[k] << " vs " << brute;
      // Added in index order, because floating-point sums depend on the order and the mean is
      // compared bit for bit below.
      sum += brute;
    }
    // Answered in parts at once, the points get the same distances, bit for bit.
    for (int parts : {2, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << parts << " parts");
      const std::vector<double> fastInParts =
          exactNearestDistances(s.atomX.data(), s.atomY.data(), s.atomZ.data(), set.count, parts);
      const std::vector<double> treeInParts =
          exactNearestDistancesByTree(s.atomX.data(), s.atomY.data(), s.atomZ.data(), set.count, parts);
      // `fast` has already matched brute force for this set, so it can serve as the reference.
      for (int k = 0; k < set.count; ++k) {
        ASSERT_TRUE(sameBits(fastInParts[k], fast[k])) << k;
        ASSERT_TRUE(sameBits(treeInParts[k], fast[k])) << k;
      }
    }
    EXPECT_TRUE(sameBits(meanNearestNeighbourDistance(), sum / set.count));
  }
}

TEST_F(DefaultsTest, NonFiniteCoordinatesStaySane) {
  setAtoms({{0, 0, 0}, {1, 0, 0}, {kInf, 0, 0}, {kInf, 0, 0}, {-kInf, 1, 1}, {kNaN, 0, 0}, {3, 0, 0}});
  const SceneState& s = scene();
  const std::vector<double> fast = nearestNeighbourDistances();
  const std::vector<double> tree = exactNearestDistancesByTree(s.atomX.data(), s.atomY.data(), s.atomZ.data(), 7);
  for (int k = 0; k <= scene().lastAtom; ++k) {
    EXPECT_TRUE(sameBits(fast[k], nearestNeighbourDistance(k))) << k;
    EXPECT_TRUE(sameBits(tree[k], nearestNeighbourDistance(k))) << k;
  }
  EXPECT_EQ(fast[0], 1.0);
  // Atoms 2 and 3 coincide at infinity, but inf - inf is NaN, so their distance must not count as
  // 0.
  EXPECT_EQ(fast[2], kInf);
  // The fit keeps what the arithmetic gives: infinite sizes, and a NaN centre (the sum
  // of +inf and -inf) that rounds to 0; y and z are finite: 1/7 rounds to 0.1.
  initViewParams();
  EXPECT_EQ(s.atomRadius, kInf);
  EXPECT_EQ(s.eyeDistance, kInf);
  EXPECT_EQ(s.screenEdge, kInf);
  EXPECT_TRUE(sameBits(s.centerX, 0.0)) << s.centerX;
  EXPECT_TRUE(sameBits(s.centerY, 1 * 0.1)) << s.centerY;
  EXPECT_TRUE(sameBits(s.centerZ, 1 * 0.1)) << s.centerZ;
  // An all-infinite set: every distance is NaN or infinite, the extent NaN (inf - inf).
  resetScene();
  setAtoms(std::vector<std::array<double, 3>>(1000, {kInf, 0, 0}));
  // Every pair here has a NaN distance; none may become the minimum, so the mean stays infinite.
  // Unlike the lone atom, this set then gets an infinite radius.
  EXPECT_EQ(meanNearestNeighbourDistance(), kInf);
  initViewParams();
  EXPECT_EQ(s.atomRadius, kInf);
  EXPECT_TRUE(sameBits(s.eyeDistance, 0.0)) << s.eyeDistance;
  EXPECT_TRUE(sameBits(s.screenEdge, 0.0)) << s.screenEdge;
  EXPECT_EQ(s.centerX, kInf);
  EXPECT_TRUE(sameBits(s.centerY, 0.0)) << s.centerY;
  EXPECT_TRUE(sameBits(s.centerZ, 0.0)) << s.centerZ;
}

TEST_F(DefaultsTest, InitOperationsSetDefaults) {
  setAtoms({{0, 0, 0}, {2, 0, 0}});
  SceneState& s = scene();
  s.lastSpecies = 0;
  // These slots lie beyond lastSpecies, so the loop below shows that initAll resets the whole
  // capacity, not just the species in use.
  s.fillG[99] = 3;
  s.lineB[42] = 200;
  s.radiusFactor[7] = 0;
  s.backR = 1;
  initAll();
  for (int i = 0; i < kSpeciesCapacity; ++i) {
    ASSERT_EQ(s.radiusFactor[i], 1.0);
    ASSERT_EQ(s.fillR[i] + s.fillG[i] + s.fillB[i], 3 * 255);
    ASSERT_EQ(s.lineR[i] + s.lineG[i] + s.lineB[i], 0);
  }
  EXPECT_EQ(s.backR + s.backG + s.backB, 3 * 255);
  // initAll fits the view as well: the pair is 2 apart, and a quarter of that is 0.5.
  EXPECT_EQ(s.atomRadius, 5 * 0.1);
}

}  // namespace
