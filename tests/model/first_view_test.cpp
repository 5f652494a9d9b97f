// Reset view gives the view of the shown file's first load again, for the native atom
// file and for files of other formats (with and without elements, with a cell, one atom).

#include "model/first_view.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "model/commit_frame.h"
#include "model/fit_all.h"
#include "model/scene_state.h"

namespace {

struct ViewValues {
  int topOrientation, phi, theta, zoom;
  double eyeDistance, atomRadius, centerX, centerY, centerZ, screenEdge;
  bool operator==(const ViewValues&) const = default;
};

ViewValues viewOf(const SceneState& s) {
  return {s.topOrientation, s.phi,     s.theta,   s.zoom,    s.eyeDistance,
          s.atomRadius,     s.centerX, s.centerY, s.centerZ, s.screenEdge};
}

std::ostream& operator<<(std::ostream& out, const ViewValues& v) {
  return out << "orientation " << v.topOrientation << " phi " << v.phi << " theta " << v.theta << " zoom " << v.zoom
             << " eye " << v.eyeDistance << " radius " << v.atomRadius << " centre (" << v.centerX << ", " << v.centerY
             << ", " << v.centerZ << ") edge " << v.screenEdge;
}

// Turns, zooms and moves the view as a user would, and changes the radius.
void moveEverything(SceneState& s) {
  s.topOrientation = -2;
  s.phi = 20;
  s.theta = -140;
  s.zoom = 90;
  s.eyeDistance = 3;
  s.atomRadius = 0.2;
  s.centerX = s.centerY = s.centerZ = 40;
  s.screenEdge = 1;
}

Cell rutileCell() {
  Cell c;
  c.a = {4.59, 0, 0};
  c.b = {0, 4.59, 0};
  c.c = {0, 0, 2.96};
  return c;
}

struct Case {
  const char* name;
  std::function<Frame()> frame;
  bool nativeFile;
};

class FirstViewTest : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override { resetScene(); }
};

TEST_P(FirstViewTest, ResetViewGivesTheFirstLoadsViewAgain) {
  SceneState& s = scene();
  Frame frame = GetParam().frame();
  const CommitResult r = GetParam().nativeFile ? commitAtomFileFrame(s, frame) : commitFrame(s, frame);
  ASSERT_EQ(r.outcome, CommitOutcome::Fitted);
  const ViewValues first = viewOf(s);
  const double factor = s.radiusFactor[0];
  moveEverything(s);
  s.radiusFactor[0] = factor;  // the species keep what the user set; only the view comes back
  resetToFirstView(s);
  EXPECT_EQ(viewOf(s), first);
  EXPECT_TRUE(viewShowsAtoms(s) || s.lastAtom < 0);
}

INSTANTIATE_TEST_SUITE_P(Files, FirstViewTest,
                         ::testing::Values(
                             // A crystal with its cell: the first view fits the cell corners too, which the
                             // native rule (centroid and mean extent) would not.
                             Case{"RutileWithCell",
                                  [] {
                                    Frame f;
                                    f.cell = rutileCell();
                                    f.addAtom(0, 0, 0, "Ti");
                                    f.addAtom(2.295, 2.295, 1.48, "Ti");
                                    f.addAtom(1.40, 1.40, 0, "O");
                                    f.addAtom(3.19, 3.19, 0, "O");
                                    f.addAtom(3.70, 0.90, 1.48, "O");
                                    f.addAtom(0.90, 3.70, 1.48, "O");
                                    return f;
                                  },
                                  false},
                             // Labels that are no elements keep the fitted radius of the native rule.
                             Case{"TypesWithoutElements",
                                  [] {
                                    Frame f;
                                    for (int i = 0; i < 8; ++i)
                                      f.addAtom(i * 1.5, (i % 3) * 1.1, (i % 2) * 0.7, i % 2 ? "1" : "2");
                                    return f;
                                  },
                                  false},
                             Case{"OneAtomInItsCell",
                                  [] {
                                    Frame f;
                                    f.cell = rutileCell();
                                    f.addAtom(1, 1, 1, "Cu");
                                    return f;
                                  },
                                  false},
                             Case{"NativeAtomFile",
                                  [] {
                                    Frame f;
                                    f.addAtom(0, 0, 0, "Si");
                                    f.addAtom(3, 0, 0, "O");
                                    f.addAtom(0, 4, 0, "Si");
                                    f.addAtom(3, 4, 1, "O");
                                    return f;
                                  },
                                  true}),
                         [](const ::testing::TestParamInfo<Case>& testInfo) {
                           return std::string(testInfo.param.name);
                         });

TEST(FirstView, TheCrystalsFirstViewIsNotTheNativeRule) {
  // The rule must follow the file's kind: the native rule leaves this cell's corners out.
  resetScene();
  SceneState& s = scene();
  Frame frame;
  frame.cell = rutileCell();
  frame.addAtom(0, 0, 0, "Ti");
  frame.addAtom(2.295, 2.295, 1.48, "Ti");
  commitFrame(s, frame);
  const ViewValues first = viewOf(s);
  s.atomsFromOtherFormat = false;
  resetToFirstView(s);
  EXPECT_NE(viewOf(s), first);
}

}  // namespace
