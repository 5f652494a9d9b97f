// Close data file: what the scene forgets, what it keeps, and the scene's atoms read
// back as a frame.

#include <gtest/gtest.h>

#include "model/commit_frame.h"
#include "model/scene_frame.h"
#include "model/scene_state.h"

namespace {

Frame twoAtomsInACell() {
  Frame frame;
  frame.addAtom(0, 0, 0, "Si");
  frame.addAtom(1.5, 0, 0, "O");
  Cell cell;
  cell.a = {4, 0, 0};
  cell.b = {0, 4, 0};
  cell.c = {0, 0, 4};
  frame.cell = cell;
  // Ids are set apart from addAtom and need one entry per atom, since a commit drops identity
  // vectors whose length does not match.
  frame.identity.ids = {7, 9};
  return frame;
}

TEST(CloseScene, ForgetsAtomsSpeciesAndCellAndKeepsTheView) {
  // The scene is shared by all tests in the process. Resetting it first covers an earlier test
  // that stopped at a failed ASSERT before its own closing reset.
  resetScene();
  SceneState& s = scene();
  Frame frame = twoAtomsInACell();
  commitFrame(s, frame);
  ASSERT_EQ(s.lastAtom, 1);
  // Set by hand after the commit so that closing has a shown cell and a hidden species to clear.
  s.showCell = 1;
  s.hiddenSpeciesNames = {"O"};
  const int phi = s.phi;
  const double eye = s.eyeDistance;
  const auto generation = s.generation;

  closeScene(s);
  EXPECT_EQ(s.lastAtom, -1);
  EXPECT_EQ(s.lastSpecies, -1);
  EXPECT_TRUE(s.atomIdentity.empty());
  EXPECT_TRUE(s.bonds.bonds.empty());
  EXPECT_TRUE(s.hiddenSpeciesNames.empty());
  EXPECT_FALSE(s.cell.has_value());
  EXPECT_EQ(s.showCell, 0);
  EXPECT_NE(s.generation, generation);  // no consumer takes the old atoms for current
  EXPECT_EQ(s.phi, phi);
  EXPECT_EQ(s.eyeDistance, eye);
  resetScene();
}

TEST(CloseScene, TheScenesAtomsReadBackAsTheFrameTheyCameFrom) {
  resetScene();
  Frame frame = twoAtomsInACell();
  commitFrame(scene(), frame);
  const Frame back = frameOfScene(scene());
  // The commit moved the atoms out of frame, so the values read back are compared with literals
  // and not with the frame itself.
  ASSERT_EQ(back.x.size(), 2u);
  EXPECT_EQ(back.x[1], 1.5);
  ASSERT_EQ(back.names.size(), 2u);
  EXPECT_EQ(back.names[back.species[0]], "Si");
  EXPECT_EQ(back.names[back.species[1]], "O");
  ASSERT_TRUE(back.cell.has_value());
  EXPECT_EQ(back.cell->a[0], 4);
  EXPECT_TRUE(frameOfScene(SceneState{}).x.empty());
  resetScene();
}

}  // namespace
