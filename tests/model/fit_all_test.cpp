#include "model/fit_all.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "model/defaults.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "tests/support/scene_atoms.h"

namespace {

using Atoms = std::vector<std::array<double, 3>>;

// A ring ligand of twelve atoms whose centroid is (186, 131, 34), far from the origin.
Atoms ligand() {
  Atoms atoms;
  for (int k = 0; k < 12; ++k) {
    const double a = k * 3.14159265358979 / 6, r = k % 2 ? 2.4 : 1.4;
    atoms.push_back({186 + r * std::cos(a), 131 + r * std::sin(a), 34 + (k % 3) * 0.3 - 0.3});
  }
  return atoms;
}

// The corners and face centres of a cube of edge 5.64 (a rock-salt unit cell).
Atoms unitCell() {
  Atoms atoms;
  for (double x : {0.0, 5.64})
    for (double y : {0.0, 5.64})
      for (double z : {0.0, 5.64}) atoms.push_back({x, y, z});
  for (const auto& f : Atoms{{2.82, 2.82, 0},
                             {2.82, 2.82, 5.64},
                             {2.82, 0, 2.82},
                             {2.82, 5.64, 2.82},
                             {0, 2.82, 2.82},
                             {5.64, 2.82, 2.82}})
    atoms.push_back(f);
  return atoms;
}

class FitAllTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
  void TearDown() override { resetScene(); }

  // Loads the atoms (two species) and runs the first-load fit.
  static void firstLoad(const Atoms& atoms) {
    setAtoms(atoms);
    SceneState& s = scene();
    for (std::size_t i = 0; i < atoms.size(); ++i) s.atomSpecies[i] = int(i % 2);
    s.lastSpecies = 1;
    initAll();
    s.radiusFactor[1] = 1.5;
  }

  // Where atom i's circle reaches in the picture, in units of half the screen edge,
  // and how far it stands in front of the eye in units of its radius.
  struct Placement {
    double reach, eyeGap;
  };
  static Placement placement(int i) {
    const SceneState& s = scene();
    const double d[3] = {s.atomX[i] - s.centerX, s.atomY[i] - s.centerY, s.atomZ[i] - s.centerZ};
    double row[3] = {};
    for (int r = 0; r < 3; ++r) row[r] = s.rot[r][0] * d[0] + s.rot[r][1] * d[1] + s.rot[r][2] * d[2];
    const double radius = s.atomRadius * s.radiusFactor[s.atomSpecies[i]];
    const double P = s.zoom * s.eyeDistance * 0.01 / (s.eyeDistance - row[2]);
    const double reach = P * (std::max(std::fabs(row[0]), std::fabs(row[1])) + radius);
    return {reach / (s.screenEdge / 2), (s.eyeDistance - row[2]) / radius};
  }
};

TEST_F(FitAllTest, EveryCircleInsideWithTheMarginAndAwayFromTheEye) {
  struct Case {
    const char* name;
    Atoms atoms;
    int orientation, phi, theta, zoom;
  };
  const Case cases[] = {
      {"ligand far from the origin", ligand(), 3, 75, 5, 50},
      {"unit cell at the default angles", unitCell(), 3, 75, 5, 50},
      {"unit cell seen along a face diagonal, full zoom", unitCell(), -2, 45, 135, 100},
      {"flat slab seen edge on", {{0, 0, 0}, {40, 0, 0}, {0, 30, 0}, {40, 30, 0.5}}, 1, 90, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    firstLoad(c.atoms);
    SceneState& s = scene();
    s.topOrientation = c.orientation;
    s.phi = c.phi;
    s.theta = c.theta;
    s.zoom = c.zoom;
    updateGeometry();
    double rot[3][3];
    std::copy(&s.rot[0][0], &s.rot[0][0] + 9, &rot[0][0]);
    const FitAllChange change = fitAllAtoms(s);
    ASSERT_TRUE(change.applied);
    updateGeometry();
    // The orientation stays; the centre is the middle of the bounding box.
    EXPECT_TRUE(std::equal(&rot[0][0], &rot[0][0] + 9, &s.rot[0][0]));
    EXPECT_EQ(s.zoom, c.zoom);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (const auto& a : c.atoms)
      for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], a[k]), hi[k] = std::max(hi[k], a[k]);
    EXPECT_DOUBLE_EQ(s.centerX, (lo[0] + hi[0]) / 2);
    EXPECT_DOUBLE_EQ(s.centerY, (lo[1] + hi[1]) / 2);
    EXPECT_DOUBLE_EQ(s.centerZ, (lo[2] + hi[2]) / 2);
    EXPECT_EQ(change.after.eyeDistance, s.eyeDistance);
    EXPECT_EQ(change.after.screenEdge, s.screenEdge);
    double widest = 0;
    for (int i = 0; i <= s.lastAtom; ++i) {
      const Placement p = placement(i);
      EXPECT_LE(p.reach, 1 - 2 * kFitMargin) << "atom " << i;
      EXPECT_GE(p.eyeGap, 2.0) << "atom " << i;
      widest = std::max(widest, p.reach);
    }
    // The fit is tight: only the rounding to three digits is left between the widest
    // circle and the margin.
    EXPECT_GT(widest, 0.99 * (1 - 2 * kFitMargin));
    EXPECT_TRUE(viewShowsAtoms(s));
  }
}

TEST_F(FitAllTest, ValuesShowExactlyInThreeDigits) {
  firstLoad(ligand());
  fitAllAtoms(scene());
  for (double v : {scene().eyeDistance, scene().screenEdge}) {
    SCOPED_TRACE(v);
    const double scale = std::pow(10.0, 2 - std::floor(std::log10(v)));
    EXPECT_EQ(std::round(v * scale) / scale, v);
  }
}

TEST_F(FitAllTest, FirstLoadFitOfAFarLigandHidesItAndFitAllShowsIt) {
  firstLoad(ligand());
  // The first-load fit puts the centre at (100, 100, 30), the ligand behind the eye.
  EXPECT_EQ(scene().centerX, 100);
  EXPECT_FALSE(viewShowsAtoms(scene()));
  fitAllAtoms(scene());
  updateGeometry();
  EXPECT_TRUE(viewShowsAtoms(scene()));
  // Where the first-load fit shows the atoms it is kept.
  firstLoad({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {3, 4, 0}});
  EXPECT_TRUE(viewShowsAtoms(scene()));
}

TEST_F(FitAllTest, ViewsThatShowNothing) {
  firstLoad(unitCell());
  SceneState& s = scene();
  struct Case {
    const char* name;
    void (*spoil)(SceneState&);
  };
  const Case cases[] = {
      {"an atom behind the eye", [](SceneState& v) { v.atomZ[3] = v.centerZ + 1000; }},
      {"an atom exactly at the eye's depth",
       [](SceneState& v) {
         v.atomX[3] = v.centerX + v.eyeDistance * v.rot[2][0];
         v.atomY[3] = v.centerY + v.eyeDistance * v.rot[2][1];
         v.atomZ[3] = v.centerZ + v.eyeDistance * v.rot[2][2];
       }},
      {"everything beside the picture", [](SceneState& v) { v.centerX += 500; }},
      {"a screen edge of zero", [](SceneState& v) { v.screenEdge = 0; }},
      {"no eye distance", [](SceneState& v) { v.eyeDistance = 0; }},
  };
  const SceneState fitted = s;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s = fitted;
    c.spoil(s);
    EXPECT_FALSE(viewShowsAtoms(s));
  }
  s = fitted;
  s.atomX[2] = std::numeric_limits<double>::quiet_NaN();  // drawn nowhere, hides nothing
  EXPECT_TRUE(viewShowsAtoms(s));
}

TEST_F(FitAllTest, UnusualScenes) {
  SceneState& s = scene();
  // No atoms: nothing to fit, nothing changes.
  s.eyeDistance = 7;
  EXPECT_FALSE(fitAllAtoms(s).applied);
  EXPECT_EQ(s.eyeDistance, 7);
  // Atoms without finite coordinates are left out of the box.
  firstLoad({{1, 2, 3},
             {std::numeric_limits<double>::infinity(), 0, 0},
             {3, 2, 3},
             {std::numeric_limits<double>::quiet_NaN(), 0, 0}});
  FitAllChange change = fitAllAtoms(s);
  ASSERT_TRUE(change.applied);
  EXPECT_EQ(s.centerX, 2);
  EXPECT_TRUE(std::isfinite(s.eyeDistance) && s.eyeDistance > 0);
  EXPECT_TRUE(std::isfinite(s.screenEdge) && s.screenEdge > 0);
  // All atoms at one place with radius 0, and a zoom of 0: finite, positive values.
  firstLoad({{5, 5, 5}, {5, 5, 5}});
  s.zoom = 0;
  change = fitAllAtoms(s);
  ASSERT_TRUE(change.applied);
  EXPECT_EQ(change.before.centerX, 5);
  EXPECT_EQ(s.centerX, 5);
  EXPECT_GT(s.eyeDistance, 0);
  EXPECT_GT(s.screenEdge, 0);
  EXPECT_TRUE(std::isfinite(s.screenEdge));
}

}  // namespace
