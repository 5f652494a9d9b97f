#include "model/commit_frame.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "model/atom_file.h"
#include "model/scene_state.h"

namespace {

class CommitFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

std::vector<std::string> texts(const Messages& messages) {
  std::vector<std::string> out;
  for (const Message& m : messages) out.push_back(messageLine(m));
  return out;
}

TEST_F(CommitFrameTest, LabelsBecomeFourCharacterSpeciesAndMergedLabelsAreNamed) {
  Frame frame;
  frame.addAtom(0, 0, 0, "Carbon");
  frame.addAtom(1, 0, 0, "O");
  frame.addAtom(2, 0, 0, "Carbide");
  frame.addAtom(3, 0, 0, "Carbon");
  const CommitResult r = commitFrame(scene(), frame);
  EXPECT_EQ(r.outcome, CommitOutcome::Fitted);
  EXPECT_EQ(texts(r.messages),
            std::vector<std::string>{"Notice !: Species names hold 4 characters; these labels became one species: "
                                     "Carbon and Carbide as Carb."});
  const SceneState& s = scene();
  EXPECT_EQ(s.lastAtom, 3);
  EXPECT_EQ(s.lastSpecies, 1);
  EXPECT_STREQ(s.speciesName[0], "Carb");
  EXPECT_EQ((std::vector<int>(s.atomSpecies.begin(), s.atomSpecies.begin() + 4)), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(s.atomX[2], 2.0);
  EXPECT_EQ(frame.atomCount(), 0u);  // the frame gave its atoms away
}

TEST_F(CommitFrameTest, AtomsOfSpeciesBeyondTheCapacityAreLeftOut) {
  SceneState& s = scene();
  for (int i = 0; i < kSpeciesCapacity - 1; ++i) internSpecies(("s" + std::to_string(i)).c_str());
  Frame frame;
  frame.addAtom(0, 0, 0, "new1");
  frame.addAtom(1, 0, 0, "new2");
  frame.addAtom(2, 0, 0, "s5");
  frame.addAtom(3, 0, 0, "new2");
  const CommitResult r = commitFrame(s, frame);
  EXPECT_EQ(r.outcome, CommitOutcome::Updated);  // species were known: not a first load
  EXPECT_EQ(texts(r.messages), std::vector<std::string>{"Notice !: Only the first 100 species were read; atoms of "
                                                        "further species were not read."});
  EXPECT_EQ(s.lastAtom, 1);
  EXPECT_EQ(s.atomSpecies[0], kSpeciesCapacity - 1);
  EXPECT_EQ(s.atomSpecies[1], 5);
  EXPECT_EQ(s.atomX[1], 2.0);
}

TEST_F(CommitFrameTest, FewerThanTwoAtomsAreKeptButNotFitted) {
  Frame frame;
  frame.addAtom(1, 2, 3, "Si");
  CommitResult r = commitFrame(scene(), frame);
  EXPECT_EQ(r.outcome, CommitOutcome::TooFewAtoms);
  EXPECT_EQ(texts(r.messages), std::vector<std::string>{"Warning: Number of Atom = 1"});
  EXPECT_EQ(scene().lastAtom, 0);
  EXPECT_EQ(scene().zoom, 0);
  r = commitFrame(scene(), frame);  // empty now
  EXPECT_EQ(texts(r.messages), std::vector<std::string>{"Warning: Number of Atom = 0"});
  EXPECT_EQ(scene().lastAtom, -1);
}

TEST_F(CommitFrameTest, ReadingOffTheSceneThenCommittingEqualsLoading) {
  const std::string bytes = "0 0 0 Ge\n1 0 0 O\n# c\n2 0 0 Si\nbad\n";
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  const SpeciesNameTable known = SpeciesNameTable::of(scene());
  Frame frame;
  AtomLoadResult result;
  std::thread reader([&] {
    LineSource in = LineSource::fromMemory(bytes);
    result = readAtomFrame(in, known, frame);
  });
  reader.join();
  EXPECT_TRUE(result.lastLineFailed);
  EXPECT_EQ(scene().lastAtom, 1);  // untouched until the commit
  commitAtoms(scene(), frame);
  const SceneState committed = scene();
  resetScene();
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  loadAtomBytes(bytes);
  EXPECT_EQ(committed.lastAtom, scene().lastAtom);
  EXPECT_EQ(committed.lastSpecies, 2);
  for (int i = 0; i <= committed.lastAtom; ++i) {
    EXPECT_EQ(committed.atomX[i], scene().atomX[i]);
    EXPECT_EQ(committed.atomSpecies[i], scene().atomSpecies[i]);
  }
}

}  // namespace
