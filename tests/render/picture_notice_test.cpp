/*
 * Runs a list of scene changes through pictureInput, pictureShortfall and pictureNotice and
 * compares the sentence that comes out with the expected one. An empty string means there is
 * nothing to report. The scene is one shared object, so each case loads the two atoms afresh
 * before changing it.
 */
#include "render/picture_notice.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/scene_state.h"
#include "two_atom_scene.h"

namespace {

TEST(PictureNotice, SaysWhatThePictureLeavesOut) {
  struct Case {
    const char* name;
    void (*change)(SceneState&);
    const char* notice;
  };
  // The eye stands at z 100, and an atom at that very depth already counts as behind it. Atoms
  // hidden or outside the frame go unmentioned while another atom is still seen.
  const Case cases[] = {
      {"both atoms drawn", [](SceneState&) {}, ""},
      {"one atom outside the picture, the other on it", [](SceneState& s) { s.atomX[0] = 50; }, ""},
      {"the near atom behind the eye", [](SceneState& s) { s.atomZ[1] = 150; },
       "1 of the 2 atoms are not shown: 1 at or behind the eye."},
      {"one at the eye", [](SceneState& s) { s.atomZ[1] = 100; },
       "1 of the 2 atoms are not shown: 1 at or behind the eye."},
      {"a coordinate that is no number", [](SceneState& s) { s.atomY[1] = std::numeric_limits<double>::quiet_NaN(); },
       "1 of the 2 atoms are not shown: 1 at no place."},
      {"both beside the picture", [](SceneState& s) { s.centerX = 1000; }, "The picture shows none of the 2 atoms."},
      {"both behind the eye", [](SceneState& s) { s.eyeDistance = -100; },
       "The picture shows none of the 2 atoms (2 at or behind the eye)."},
      {"one behind the eye, one outside",
       [](SceneState& s) {
         // The brackets count only the atom behind the eye; the one outside the frame is among the
         // 2 but gets no reason.
         s.atomZ[1] = 150;
         s.atomX[0] = 50;
       },
       "The picture shows none of the 2 atoms (1 at or behind the eye)."},
      {"every species hidden",
       [](SceneState& s) {
         s.hiddenSpeciesNames = {"Si", "O"};
       },
       "Every species is hidden: the picture shows none of the 2 atoms."},
      {"one species hidden", [](SceneState& s) { s.hiddenSpeciesNames = {"O"}; }, ""},
      {"no atoms", [](SceneState& s) { s.lastAtom = -1; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    loadTwoAtomScene();
    c.change(scene());
    EXPECT_EQ(pictureNotice(pictureShortfall(pictureInput(scene()))), c.notice);
  }
  resetScene();
}

}  // namespace
