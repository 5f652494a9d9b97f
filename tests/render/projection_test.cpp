#include "render/projection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "io/text_sink.h"
#include "model/scene_state.h"
#include "render/ngraph_script.h"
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

namespace {

std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(CellLines, TwelveEdgesInEveryOutputOnlyWhenShownAndInFrontOfTheEye) {
  loadTwoAtomScene();
  SceneState& s = scene();
  const std::string without = postScriptText("x.eps");
  s.cell = Cell{{4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {-2, -2, -2}};
  EXPECT_EQ(postScriptText("x.eps"), without);  // known but not shown: the picture is as before
  s.showCell = 1;
  s.cellR = 255;
  const std::vector<PictureLine> lines = cellLines(pictureInput(s), kFrame);
  ASSERT_EQ(lines.size(), 12u);
  // Seen straight down z: the near face (z = 2, P = 100 / 98) is larger than the far one.
  double minX = 1e9, maxX = -1e9;
  for (const PictureLine& l : lines)
    for (const PicturePoint& p : {l.from, l.to}) minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
  EXPECT_DOUBLE_EQ(maxX - 3500, 700 * 2 * 100.0 / 98.0);
  EXPECT_DOUBLE_EQ(3500 - minX, 700 * 2 * 100.0 / 98.0);
  const std::string ps = postScriptText("x.eps");
  // The near atom stands in front of two edges: each is cut where it passes behind the
  // atom, and its piece there is drawn before the atom, 12 edges in 16 lines.
  EXPECT_EQ(count(ps, " 1.00 0.00 0.00   lineR1R2inEMFunit"), 16u);
  EXPECT_EQ(count(ngraphScriptText(), "  line::R=255  line::G=0  line::B=0\r\n"), 16u);
  // A cell reaching behind the eye loses the edges that touch the corners there.
  s.cell->c = {0, 0, 200};
  EXPECT_EQ(cellLines(pictureInput(s), kFrame).size(), 4u);
}

}  // namespace
