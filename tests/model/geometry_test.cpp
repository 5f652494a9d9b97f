#include "model/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "model/scene_state.h"
#include "tests/support/scene_atoms.h"

namespace {

class GeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

constexpr double kPi = 3.14159265358979323846;

// The insertion sort as the order is defined: stable, farthest first.
std::vector<int> insertionOrder(const std::vector<double>& depth, int n) {
  std::vector<int> order(static_cast<std::size_t>(std::max(n, 1)));
  order[0] = 0;
  for (int i = 1; i < n; ++i) {
    int j = 0;
    while (j < i && !(depth[order[j]] < depth[i])) ++j;
    for (int k = i; k > j; --k) order[k] = order[k - 1];
    order[j] = i;
  }
  return order;
}

using Vec = std::array<double, 3>;

Vec cross(const Vec& u, const Vec& v) {
  return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

Vec normalized(const Vec& v) {
  const double length = std::hypot(v[0], v[1], v[2]);
  return {v[0] / length, v[1] / length, v[2] / length};
}

TEST_F(GeometryTest, WithZUpTheEyeLooksFromPhiAndThetaAndTheScreenIsLevel) {
  // A camera built another way: the eye lies in direction d (phi from +z, theta round
  // it from +x); the screen's x is up x d, level with the ground; its y is d x x.
  SceneState& s = scene();
  s.topOrientation = 3;
  for (int phi : {5, 30, 75, 90, 150})
    for (int theta : {0, 5, 123, -40, 270}) {
      SCOPED_TRACE(::testing::Message() << "phi " << phi << ", theta " << theta);
      s.phi = phi;
      s.theta = theta;
      computeRotation();
      const double a = phi * kPi / 180, b = theta * kPi / 180;
      const Vec d = {std::sin(a) * std::cos(b), std::sin(a) * std::sin(b), std::cos(a)};
      const Vec x = normalized(cross({0, 0, 1}, d));
      const Vec y = cross(d, x);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(s.rot[0][c], x[c], 1e-9) << c;
        EXPECT_NEAR(s.rot[1][c], y[c], 1e-9) << c;
        EXPECT_NEAR(s.rot[2][c], d[c], 1e-9) << c;
      }
    }
}

TEST_F(GeometryTest, EveryOrientationGivesARightHandedOrthonormalFrame) {
  SceneState& s = scene();
  const int upAxis[7] = {0, 0, 1, 2, 0, 1, 2};  // index by |orientation|
  for (int orientation : {1, 2, 3, -1, -2, -3}) {
    for (int phi : {0, 30, 75, 90, 181}) {
      for (int theta : {0, 5, 123, -40}) {
        SCOPED_TRACE(::testing::Message() << orientation << " " << phi << " " << theta);
        s.topOrientation = orientation;
        s.phi = phi;
        s.theta = theta;
        computeRotation();
        const auto& r = s.rot;
        for (int i = 0; i < 3; ++i)
          for (int j = 0; j < 3; ++j) {
            const double dot = r[i][0] * r[j][0] + r[i][1] * r[j][1] + r[i][2] * r[j][2];
            EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12);
          }
        const double cross[3] = {r[0][1] * r[1][2] - r[0][2] * r[1][1], r[0][2] * r[1][0] - r[0][0] * r[1][2],
                                 r[0][0] * r[1][1] - r[0][1] * r[1][0]};
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(cross[c], r[2][c], 1e-12);
        // phi is the angle between the depth row and the up axis (negated for -x, -y, -z).
        const double sign = orientation > 0 ? 1.0 : -1.0;
        EXPECT_NEAR(sign * r[2][upAxis[std::abs(orientation)]], std::cos(phi * DEG2RAD), 1e-12);
      }
    }
  }
}

TEST_F(GeometryTest, UnknownOrientationKeepsTheRotation) {
  SceneState& s = scene();
  computeRotation();  // start-up orientation 0: stays all zero
  for (auto& row : s.rot)
    for (double v : row) EXPECT_EQ(v, 0.0);
  s.topOrientation = 2;
  s.phi = 40;
  computeRotation();
  double before[3][3];
  std::memcpy(before, s.rot, sizeof before);
  for (int orientation : {0, 4, 5, -4, 99}) {
    s.topOrientation = orientation;
    s.phi = 10;
    computeRotation();
    EXPECT_EQ(std::memcmp(before, s.rot, sizeof before), 0) << orientation;
  }
}

TEST_F(GeometryTest, DepthIsTheDistanceFromTheEyeMeasuredInTheViewsOwnAxes) {
  // Each atom is placed at (u, v, w) along the view's rows from the centre; the eye sits
  // eyeDistance along the depth row, so Pythagoras gives the depth without the eye's
  // model coordinates.
  SceneState& s = scene();
  s.topOrientation = -2;
  s.phi = 33;
  s.theta = 71;
  computeRotation();
  const Vec centre = {1.5, -2, 0.3};
  const double eye = 123.4;
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> coordinate(-50, 50);
  std::vector<Vec> offsets(1000), atoms(1000);
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    offsets[i] = {coordinate(rng), coordinate(rng), coordinate(rng)};
    for (int c = 0; c < 3; ++c)
      atoms[i][c] = centre[c] + offsets[i][0] * s.rot[0][c] + offsets[i][1] * s.rot[1][c] + offsets[i][2] * s.rot[2][c];
  }
  const double rot[3][3] = {{s.rot[0][0], s.rot[0][1], s.rot[0][2]},
                            {s.rot[1][0], s.rot[1][1], s.rot[1][2]},
                            {s.rot[2][0], s.rot[2][1], s.rot[2][2]}};
  setAtoms(atoms);
  s.eyeDistance = eye;
  s.centerX = centre[0];
  s.centerY = centre[1];
  s.centerZ = centre[2];
  updateGeometry();
  ASSERT_EQ(std::memcmp(rot, s.rot, sizeof rot), 0);  // the view the atoms were placed in
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    const auto& [u, v, w] = offsets[i];
    ASSERT_NEAR(s.atomDepth[i], std::hypot(u, v, eye - w), 1e-9) << i;
  }
  EXPECT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + 1000), insertionOrder(s.atomDepth, 1000));
}

TEST_F(GeometryTest, SortEqualsTheInsertionSortWithTies) {
  std::mt19937 rng(11);
  SceneState& s = scene();
  for (int n : {1, 2, 3, 17, 300, 5000}) {
    for (int spread : {1, 3, 1000000}) {
      SCOPED_TRACE(::testing::Message() << n << " atoms, spread " << spread);
      ensureAtomSlots(n);
      s.lastAtom = n - 1;
      std::uniform_int_distribution<int> value(0, spread);
      std::vector<double> depth(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        double d = value(rng) * 0.25;
        if (d == 0.0 && (i & 1)) d = -0.0;  // -0 and +0 are a tie
        depth[i] = s.atomDepth[i] = d;
      }
      sortByDepth();
      const std::vector<int> expected = insertionOrder(depth, n);
      ASSERT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + n), expected);
    }
  }
}

// Depths that differ only in their last bits, beside a far outlier, share long runs of
// leading bits: the order must still follow the full values.
TEST_F(GeometryTest, SortSeparatesDepthsThatDifferInTheLastBits) {
  std::mt19937 rng(5);
  SceneState& s = scene();
  for (int n : {40, 3000}) {
    for (int distinct : {4, 64, 100000}) {
      SCOPED_TRACE(::testing::Message() << n << " atoms, " << distinct << " values");
      ensureAtomSlots(n);
      s.lastAtom = n - 1;
      std::vector<double> depth(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double d = (i % 50 == 7) ? 1e6 : 1.0 + static_cast<double>(rng() % distinct) * 0x1p-52;
        depth[i] = s.atomDepth[i] = d;
      }
      sortByDepth();
      ASSERT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + n), insertionOrder(depth, n));
    }
  }
}

TEST_F(GeometryTest, SortHandlesInfinityAndNaNDeterministically) {
  SceneState& s = scene();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> depth = {1.0, nan, inf, 2.0, -nan, 1.0, 0.0};
  ensureAtomSlots(7);
  s.lastAtom = 6;
  for (int i = 0; i < 7; ++i) s.atomDepth[i] = depth[i];
  sortByDepth();
  EXPECT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + 7), (std::vector<int>{2, 3, 0, 5, 6, 1, 4}));
}

// Sorted in parts at once, every scene gets the order one part gives: ties (-0 and +0
// among them) by index, runs of depths that differ in their last bits across the parts'
// boundaries, NaN last.
TEST_F(GeometryTest, SortInPartsEqualsTheSortInOnePart) {
  std::mt19937 rng(23);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Scene {
    const char* name;
    int atoms;
    int distinct;  // depths drawn from this many values
    double step;   // between neighbouring values
  } scenes[] = {
      {"few values", 5000, 3, 0.25},
      {"many ties", 20011, 1000, 0.5},
      {"last bits", 9000, 64, 0x1p-52},
      {"spread", 30000, 1000000, 1e-3},
  };
  for (const Scene& scene : scenes) {
    std::vector<double> depth(static_cast<std::size_t>(scene.atoms));
    for (std::size_t i = 0; i < depth.size(); ++i) {
      double d = 1.0 + static_cast<double>(rng() % static_cast<unsigned>(scene.distinct)) * scene.step;
      if (i % 97 == 5) d = (i & 1) ? -0.0 : 0.0;
      if (i % 1013 == 7) d = nan;
      depth[i] = d;
    }
    DepthSortScratch scratch;
    std::vector<int> one(depth.size());
    depthOrder(depth.data(), scene.atoms, one.data(), scratch, 1);
    for (int parts : {2, 3, 8}) {
      SCOPED_TRACE(::testing::Message() << scene.name << ", " << parts << " parts");
      std::vector<int> inParts(depth.size(), -1);
      depthOrder(depth.data(), scene.atoms, inParts.data(), scratch, parts);
      ASSERT_EQ(inParts, one);
    }
    // The order of one part is the stable order by non-increasing depth, NaN last.
    std::vector<int> expected(depth.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = static_cast<int>(i);
    std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
      const double da = depth[static_cast<std::size_t>(a)], db = depth[static_cast<std::size_t>(b)];
      return std::isnan(db) ? !std::isnan(da) : da > db;
    });
    ASSERT_EQ(one, expected) << scene.name;
  }
}

TEST_F(GeometryTest, EdgeCases) {
  SceneState& s = scene();
  s.drawOrder[0] = 5;
  updateGeometry();  // no atoms
  EXPECT_EQ(s.drawOrder[0], 0);

  setAtoms({{1, 2, 3}});
  updateGeometry();
  EXPECT_EQ(s.drawOrder[0], 0);

  // Eye straight above the centre: of two atoms on the vertical line the lower comes first.
  setAtoms({{0, 0, 1}, {0, 0, -1}, {5, 0, 0}, {-5, 0, 0}});
  s.topOrientation = 3;
  s.phi = 0;
  s.eyeDistance = 10;
  updateGeometry();
  EXPECT_EQ(s.rot[2][2], 1.0);
  EXPECT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + 4), (std::vector<int>{2, 3, 1, 0}));

  // Orientation 0: the eye is the centre itself.
  resetScene();
  setAtoms({{3, 4, 0}, {0, 0, 0}});
  s.eyeDistance = 100;
  updateGeometry();
  EXPECT_EQ(s.atomDepth[0], 5.0);
  EXPECT_EQ(s.atomDepth[1], 0.0);
}

}  // namespace
