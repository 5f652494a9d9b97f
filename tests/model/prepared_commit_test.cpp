#include "model/prepared_commit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>

#include "model/colour_maps.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "tests/support/scene_atoms.h"

namespace {

Frame grid(int n, double shift) {
  Frame frame;
  for (int i = 0; i < n; ++i) frame.addAtom(shift + i % 7, (i / 7) % 5 * 1.5, i / 35 * 0.8, i % 3 == 0 ? "Si" : "O");
  return frame;
}

class PreparedCommitTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

// The scene after a commit prepared on a worker thread equals the scene after the same
// commit made on it directly: atoms, species, the fitted view and the drawing order.
TEST_F(PreparedCommitTest, AppliedOnTheSceneEqualsADirectCommit) {
  for (const FrameSource source : {FrameSource::NewFile, FrameSource::NextFrame}) {
    SCOPED_TRACE(source == FrameSource::NewFile ? "first load" : "next frame");
    Frame first = grid(200, 0.0);
    if (source == FrameSource::NextFrame) commitFrame(scene(), first, FrameSource::NewFile);
    SceneState direct;
    {
      Frame f = grid(150, 0.0);
      if (source == FrameSource::NextFrame) {
        Frame g = grid(200, 0.0);
        commitFrame(direct, g, FrameSource::NewFile);
      }
      commitFrame(direct, f, source);
    }
    scene().viewDlgOpen = 1;  // a window field, kept by the swap
    PreparedCommit prepared(scene());
    CommitResult result;
    std::thread worker([&] {
      Frame f = grid(150, 0.0);
      result = prepared.prepare([&](SceneState& s) { return commitFrame(s, f, source); });
    });
    worker.join();
    ASSERT_TRUE(prepared.applyTo(scene()));
    const SceneState& s = scene();
    EXPECT_EQ(result.outcome, source == FrameSource::NewFile ? CommitOutcome::Fitted : CommitOutcome::Updated);
    EXPECT_TRUE(sameParameters(s, direct));
    EXPECT_EQ(s.lastAtom, direct.lastAtom);
    EXPECT_EQ(std::vector<double>(s.atomX.begin(), s.atomX.begin() + 150),
              std::vector<double>(direct.atomX.begin(), direct.atomX.begin() + 150));
    EXPECT_EQ(std::vector<int>(s.drawOrder.begin(), s.drawOrder.begin() + 150),
              std::vector<int>(direct.drawOrder.begin(), direct.drawOrder.begin() + 150));
    EXPECT_EQ(s.viewDlgOpen, 1);
    resetScene();
  }
}

// A scene changed after the copy (the view turned, another load) is left alone, and the
// frame comes back whole (with the file's columns) for a commit on the scene as it now is.
TEST_F(PreparedCommitTest, AChangedSceneRefusesTheSwapAndGetsTheFrameBack) {
  Frame first = grid(40, 0.0);
  first.quantities.add("c_pe").assign(40, -1.0);
  commitFrame(scene(), first);
  const std::vector<std::function<void(SceneState&)>> changes = {
      [](SceneState& s) { s.phi += 5; },
      [](SceneState& s) { s.fillR[0] = 7; },
      [](SceneState& s) { s.hiddenSpeciesNames.push_back("O"); },
      [](SceneState& s) { s.colourChoice.map = ColourMap::Grey; },  // the Colour by dialog meanwhile
      [](SceneState& s) {
        Frame other = grid(30, 3.0);
        commitFrame(s, other, FrameSource::NextFrame);
      },
  };
  for (std::size_t k = 0; k < changes.size(); ++k) {
    SCOPED_TRACE(k);
    PreparedCommit prepared(scene());
    Frame next = grid(60, 1.0);
    next.addAtom(9, 9, 9, "Xx");
    std::vector<double>& energy = next.quantities.add("c_pe");
    for (int i = 0; i < 61; ++i) energy.push_back(i);
    prepared.prepare([&](SceneState& s) {
      // The copy holds the parameters, not the shown frame's columns.
      EXPECT_TRUE(s.atomQuantities.empty());
      return commitFrame(s, next, FrameSource::NextFrame);
    });
    changes[k](scene());
    const int lastAtom = scene().lastAtom;
    EXPECT_FALSE(prepared.applyTo(scene()));
    EXPECT_EQ(scene().lastAtom, lastAtom);
    Frame back = prepared.takeFrame();
    ASSERT_EQ(back.atomCount(), 61u);
    EXPECT_EQ(back.x[60], 9.0);
    EXPECT_EQ(back.names[static_cast<std::size_t>(back.species[60])], "Xx");
    EXPECT_EQ(back.names[static_cast<std::size_t>(back.species[1])], "O");
    EXPECT_EQ(back.x[1], 2.0);
    ASSERT_NE(back.quantities.find("c_pe"), nullptr);
    EXPECT_EQ(back.quantities.find("c_pe")->at(60), 60.0);
  }
}

// A commit is a change even when its atoms land at the addresses the old ones had:
// the copy made before it must not replace it.
TEST_F(PreparedCommitTest, ANewSceneInTheOldBuffersRefusesTheSwap) {
  Frame first = grid(40, 0.0);
  commitFrame(scene(), first);
  PreparedCommit prepared(scene());
  Frame next = grid(40, 1.0);
  prepared.prepare([&](SceneState& s) { return commitFrame(s, next, FrameSource::NextFrame); });
  const std::uint64_t generation = scene().generation;
  const double* before = commitIntoTheSameBuffers(scene(), 0.5);
  ASSERT_EQ(scene().atomX.data(), before) << "the test needs the buffer to come back";
  EXPECT_NE(scene().generation, generation);
  EXPECT_FALSE(prepared.applyTo(scene()));
  EXPECT_EQ(scene().atomX[1], 1.5);  // the newer commit stays
}

// Every commit and every new scene has a generation no scene had before.
TEST_F(PreparedCommitTest, GenerationsAreNeverReused) {
  std::vector<std::uint64_t> seen{scene().generation};
  for (int k = 0; k < 3; ++k) {
    Frame f = grid(10, k);
    commitFrame(scene(), f);
    seen.push_back(scene().generation);
    resetScene();
    seen.push_back(scene().generation);
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());
}

TEST_F(PreparedCommitTest, NothingPreparedChangesNothing) {
  Frame first = grid(40, 0.0);
  commitFrame(scene(), first);
  PreparedCommit prepared(scene());
  EXPECT_FALSE(prepared.applyTo(scene()));
  EXPECT_EQ(scene().lastAtom, 39);
}

}  // namespace
