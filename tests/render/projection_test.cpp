#include "render/projection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "model/scene_state.h"
#include "io/text_sink.h"
#include "render/postscript_file.h"
#include "two_atom_scene.h"

namespace {

constexpr PictureFrame kFrame{3500, 3500, 700, +1};

bool sameDiscs(const std::vector<Disc>& a, const std::vector<Disc>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::memcmp(&a[i], &b[i], sizeof(Disc)) != 0) return false;
  return true;
}

TEST(Projection, DiscsInDrawingOrderWithSummary) {
  loadTwoAtomScene();
  Projection p;
  projectPicture(pictureInput(scene()), kFrame, p);
  ASSERT_EQ(p.discs.size(), 2u);
  EXPECT_EQ(p.discs[0].atom, 0);
  EXPECT_EQ(p.discs[1].atom, 1);
  EXPECT_EQ(p.discs[1].species, 1);
  EXPECT_EQ(p.discs[0].r, 700.0);
  EXPECT_DOUBLE_EQ(p.discs[1].r, 0.5 * 700 * 100.0 / 90.0);
  EXPECT_TRUE(p.summary.anyAtom);
  EXPECT_DOUBLE_EQ(p.summary.lastP, 100.0 / 90.0);
  EXPECT_EQ(p.summary.projected, 2);
  EXPECT_EQ(p.summary.notFinite + p.summary.behindEye, 0);
}

TEST(Projection, GuardsHiddenSpeciesAndAtomsAtOrBehindTheEye) {
  loadTwoAtomScene();
  PictureInput in = pictureInput(scene());
  in.hiddenSpecies = {false, true};
  Projection p;
  projectPicture(in, kFrame, p);
  ASSERT_EQ(p.discs.size(), 1u);
  EXPECT_EQ(p.discs[0].atom, 0);
  EXPECT_EQ(p.summary.lastP, 1.0);  // the hidden atom sizes nothing

  // Entries naming no atom or no species are passed over, not read.
  SceneState& s = scene();
  s.drawOrder[1] = 7;
  projectPicture(pictureInput(s), kFrame, p);
  EXPECT_EQ(p.discs.size(), 1u);
  s.drawOrder[1] = 1;
  s.atomSpecies[1] = kSpeciesCapacity;
  projectPicture(pictureInput(s), kFrame, p);
  EXPECT_EQ(p.discs.size(), 1u);

  // An atom at the eye has no finite place; one behind it is counted (and drawn as before).
  s.atomSpecies[1] = 1;
  s.atomZ[1] = 100;
  projectPicture(pictureInput(s), kFrame, p);
  EXPECT_EQ(p.discs.size(), 1u);
  EXPECT_EQ(p.summary.notFinite, 1);
  EXPECT_EQ(p.summary.behindEye, 1);
  s.atomZ[1] = 150;
  projectPicture(pictureInput(s), kFrame, p);
  EXPECT_EQ(p.discs.size(), 2u);
  EXPECT_EQ(p.summary.behindEye, 1);
}

TEST(Projection, ASnapshotGivesTheSamePictureOnAnotherThreadAndOutlivesChanges) {
  loadTwoAtomScene();
  Projection live;
  projectPicture(pictureInput(scene()), kFrame, live);
  const std::string text = postScriptText("x.eps");
  SceneSnapshot snapshot(scene());
  scene().atomX[1] = 5;  // the scene moves on
  scene().fillR[0] = 1;
  Projection copy;
  std::string copyText;
  std::thread worker([&] {
    projectPicture(snapshot.input(), kFrame, copy);
    TextSink sink;
    emitPostScript(sink, snapshot.input(), "x.eps");
    copyText = sink.text();
  });
  worker.join();
  EXPECT_TRUE(sameDiscs(live.discs, copy.discs));
  EXPECT_EQ(copyText, text);
}

}  // namespace
