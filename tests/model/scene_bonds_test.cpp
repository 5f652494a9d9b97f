// The scene's bonds as frames are committed: on for files of other formats that name
// elements, off for the native atom file and for labels; found again for every frame;
// the file's own bonds joined in; the user's lengths and the switch.

#include "model/scene_bonds.h"

#include <gtest/gtest.h>

#include <string>

#include "model/atom_file.h"
#include "model/commit_frame.h"

namespace {

class SceneBondsTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

Frame water(double hydrogenX = 0.96) {
  Frame f;
  f.addAtom(0, 0, 0, "O");
  f.addAtom(hydrogenX, 0, 0, "H");
  f.addAtom(-0.24, 0.93, 0, "H");
  return f;
}

TEST_F(SceneBondsTest, FilesOpenWithBondsWhenTheyNameElements) {
  const struct {
    const char* what;
    Frame frame;
    bool native;
    bool shown;
    std::size_t bonds;
  } cases[] = {
      {"water from another format", water(), false, true, 2},
      {"the same atoms in the native file", water(), true, false, 0},
      {"LAMMPS types",
       [] {
         Frame f;
         f.addAtom(0, 0, 0, "1");
         f.addAtom(1, 0, 0, "2");
         return f;
       }(),
       false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    resetScene();
    Frame frame = c.frame;
    if (c.native)
      commitAtomFileFrame(scene(), frame);
    else
      commitFrame(scene(), frame);
    EXPECT_EQ(scene().showBonds, c.shown);
    EXPECT_EQ(scene().bonds.bonds.size(), c.bonds);
  }
}

TEST_F(SceneBondsTest, LargeFilesOpenWithoutBonds) {
  Frame frame;
  for (int i = 0; i <= kBondsByDefaultAtoms; ++i)
    frame.addAtom(i % 100 * 2.0, i / 100 % 100 * 2.0, i / 10000 * 2.0, "Cu");
  commitFrame(scene(), frame);
  EXPECT_FALSE(scene().showBonds);
  EXPECT_TRUE(scene().bonds.bonds.empty());
}

TEST_F(SceneBondsTest, EveryFrameHasItsOwnBondsAndTheSwitchStays) {
  SceneState& s = scene();
  Frame first = water();
  commitFrame(s, first);
  ASSERT_EQ(s.bonds.bonds.size(), 2u);
  Frame apart = water(3.0);  // one hydrogen leaves
  commitFrame(s, apart, FrameSource::NextFrame);
  EXPECT_EQ(s.bonds.bonds, (std::vector<Bond>{{0, 2, {}}}));

  EXPECT_TRUE(showBonds(s, false).empty());
  EXPECT_TRUE(s.bonds.bonds.empty());
  Frame back = water();
  commitFrame(s, back, FrameSource::NextFrame);
  EXPECT_FALSE(s.showBonds);
  EXPECT_TRUE(s.bonds.bonds.empty());
  showBonds(s, true);
  EXPECT_EQ(s.bonds.bonds.size(), 2u);
}

TEST_F(SceneBondsTest, LengthsGiveLabelsBonds) {
  SceneState& s = scene();
  Frame frame;
  frame.addAtom(0, 0, 0, "1");
  frame.addAtom(1.2, 0, 0, "2");
  frame.addAtom(2.4, 0, 0, "2");
  commitFrame(s, frame);
  showBonds(s, true);
  EXPECT_TRUE(s.bonds.bonds.empty());
  setBondLengths(s, {{"1", "2", 1.3}});
  EXPECT_EQ(s.bonds.bonds, (std::vector<Bond>{{0, 1, {}}}));
  setBondLengths(s, {{"2", "2", 1.3}, {"1", "2", 1.3}});
  EXPECT_EQ(s.bonds.bonds, (std::vector<Bond>{{0, 1, {}}, {1, 2, {}}}));
}

TEST_F(SceneBondsTest, FileBondsJoinTheFoundOnesAndFollowLeftOutAtoms) {
  SceneState& s = scene();
  // All species slots but one taken: atoms of the second new label are left out.
  for (int i = 0; i < kSpeciesCapacity - 1; ++i) internSpecies(("s" + std::to_string(i)).c_str());
  Frame frame;
  frame.addAtom(0, 0, 0, "C");
  frame.addAtom(5, 0, 0, "Xx");  // left out
  frame.addAtom(3, 0, 0, "C");   // too far for the rule, bonded by the file
  frame.addAtom(4.5, 0, 0, "C");
  frame.bondPairs = {{0, 1}, {0, 2}, {2, 3}};
  commitFrame(s, frame);
  showBonds(s, true);
  EXPECT_EQ(s.fileBonds, (std::vector<std::array<std::int32_t, 2>>{{0, 1}, {1, 2}}));
  EXPECT_EQ(s.bonds.bonds, (std::vector<Bond>{{0, 1, {}}, {1, 2, {}}}));
}

TEST_F(SceneBondsTest, CrowdedAtomsAreToldWhenTheFileOpens) {
  Frame frame;
  for (int i = 0; i < 20000; ++i) frame.addAtom(0, 0, 0, "C");
  const CommitResult r = commitFrame(scene(), frame);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(messageLine(r.messages.back()), "Notice !: Bonds were not searched: too many atoms lie close together.");
  EXPECT_TRUE(scene().bonds.bonds.empty());
}

}  // namespace
