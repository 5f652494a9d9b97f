/*
 * Checks how a frame of atoms is moved into the one shared scene and what the commit reports back.
 * Labels are cut and interned as species, atoms that find no species slot are dropped together
 * with their identity, and the view is fitted on a first load but kept for later frames. A commit
 * empties the frame's atoms, so a test that commits again either fills the frame anew or means it
 * to be empty. The last test reads a file on another thread, commits it on the main one and
 * expects the same scene as a direct load.
 */
#include "model/commit_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "model/atom_file.h"
#include "model/fit_all.h"
#include "model/name_table.h"
#include "model/scene_state.h"

namespace {

// The scene outlives each test, and whether a commit fits the view depends on what is already in
// it, so each test starts from a reset scene.
class CommitFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

// Messages become full lines with their "Notice !: " or "Warning: " prefix, so comparing them
// checks the kind of message as well as its text.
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
  // Carbon and Carbide are both cut to Carb and share species 0, while O takes 1. Only the first
  // lastAtom + 1 entries belong to atoms, hence the explicit end.
  EXPECT_EQ((std::vector<int>(s.atomSpecies.begin(), s.atomSpecies.begin() + 4)), (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ(s.atomX[2], 2.0);
  EXPECT_EQ(frame.atomCount(), 0u);  // the frame gave its atoms away
}

TEST_F(CommitFrameTest, ASpeciesNameIsReadUpToItsNulAndFourCharactersAtMost) {
  SceneState& s = scene();
  std::strcpy(s.speciesName[0], "O");
  std::strcpy(s.speciesName[1], "Carb");
  // The fill leaves no terminator, so the name must be read with a bound; reading on to a NUL
  // would run past this entry.
  std::memset(s.speciesName[2], 'X', kSpeciesNameSize);  // no NUL at all
  EXPECT_EQ(speciesNameOf(s, 0), "O");
  EXPECT_EQ(speciesNameOf(s, 1), "Carb");
  EXPECT_EQ(speciesNameOf(s, 2), "XXXX");
}

TEST_F(CommitFrameTest, AtomsOfSpeciesBeyondTheCapacityAreLeftOut) {
  SceneState& s = scene();
  // Takes 99 of the 100 slots with s0 to s98. internSpecies is given no scene and works on the
  // shared one, so s has to be scene().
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
  // new1 takes the last slot, 99, both atoms of new2 are dropped, and s5 is found at 5. The kept
  // atoms close up, so the one at x = 2 becomes atom 1.
  EXPECT_EQ(s.lastAtom, 1);
  EXPECT_EQ(s.atomSpecies[0], kSpeciesCapacity - 1);
  EXPECT_EQ(s.atomSpecies[1], 5);
  EXPECT_EQ(s.atomX[1], 2.0);
}

TEST_F(CommitFrameTest, TheAtomFileWarnsOfFewerThanTwoAtomsAndIsNotFitted) {
  Frame frame;
  frame.addAtom(1, 2, 3, "Si");
  CommitResult r = commitAtomFileFrame(scene(), frame);
  EXPECT_EQ(r.outcome, CommitOutcome::TooFewAtoms);
  EXPECT_EQ(texts(r.messages), std::vector<std::string>{"Warning: Number of Atom = 1"});
  EXPECT_EQ(scene().lastAtom, 0);
  EXPECT_EQ(scene().zoom, 0);
  // The first commit took the atom, so the same frame now counts zero and the scene ends up
  // without atoms.
  r = commitAtomFileFrame(scene(), frame);  // empty now
  EXPECT_EQ(texts(r.messages), std::vector<std::string>{"Warning: Number of Atom = 0"});
  EXPECT_EQ(scene().lastAtom, -1);
}

TEST_F(CommitFrameTest, OneAtomOfAnotherFormatIsFittedWithItsCellAround) {
  // A bcc cell of one atom: its shortest repeat is the body diagonal's half.
  Frame frame;
  frame.addAtom(0, 0, 0, "Xq");  // not an element: the size of the first-load rule
  Cell cell;
  cell.a = {-1.58, 1.58, 1.58};
  cell.b = {1.58, -1.58, 1.58};
  cell.c = {1.58, 1.58, -1.58};
  frame.cell = cell;
  const CommitResult r = commitFrame(scene(), frame);
  EXPECT_EQ(r.outcome, CommitOutcome::Fitted);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(r.atoms, 1u);
  const SceneState& s = scene();
  EXPECT_EQ(s.lastAtom, 0);
  EXPECT_EQ(s.zoom, 50);
  // The edge is 1.58 * sqrt(3) = 2.737 long and a quarter of it is 0.684. The digit is cut and not
  // rounded, since rounding would give 0.7.
  EXPECT_DOUBLE_EQ(s.atomRadius, 0.6);  // a quarter of 2.74, to one digit
  EXPECT_GT(s.screenEdge, 0.0);
  EXPECT_TRUE(viewShowsAtoms(s));
  EXPECT_EQ(s.showCell, 1);
  // Without a cell the lone atom gets one model unit of radius.
  resetScene();
  frame = Frame{};
  frame.addAtom(5, 5, 5, "Xq");
  commitFrame(scene(), frame);
  EXPECT_EQ(scene().atomRadius, 1.0);
  EXPECT_TRUE(viewShowsAtoms(scene()));
}

TEST_F(CommitFrameTest, AnEmptyFrameOfAnotherFormatGivesAnEmptyPicture) {
  Frame frame;
  frame.cell = Cell{{4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {}, {true, true, true}};
  CommitResult r = commitFrame(scene(), frame);
  EXPECT_EQ(r.outcome, CommitOutcome::Fitted);
  EXPECT_EQ(r.atoms, 0u);
  EXPECT_EQ(scene().lastAtom, -1);
  EXPECT_GT(scene().screenEdge, 0.0);
  EXPECT_GT(scene().eyeDistance, 0.0);
  // A later empty frame keeps the view.
  const double edge = scene().screenEdge;
  // The scene has no atoms or species here either, so it is the NextFrame argument that marks this
  // as a later frame and keeps the view from being fitted again.
  r = commitFrame(scene(), frame, FrameSource::NextFrame);
  EXPECT_EQ(r.outcome, CommitOutcome::Updated);
  EXPECT_EQ(scene().screenEdge, edge);
}

TEST_F(CommitFrameTest, FramesOfOtherFormatsAreNotHeldToTheAtomFileCapacity) {
  Frame frame;
  const std::size_t n = static_cast<std::size_t>(kAtomCapacity) + 5;
  // Fills the arrays directly, so all of them must be given the same length by hand; speciesIndex
  // supplies the index for the label.
  frame.x.assign(n, 0.0);
  frame.y.assign(n, 0.0);
  frame.z.resize(n);
  // A different z for each atom lets the check on the last one show that the tail arrived in its
  // place.
  for (std::size_t i = 0; i < n; ++i) frame.z[i] = static_cast<double>(i);
  frame.species.assign(n, frame.speciesIndex("Ar"));
  const CommitResult r = commitFrame(scene(), frame);
  EXPECT_TRUE(r.messages.empty());
  EXPECT_EQ(scene().lastAtom, kAtomCapacity + 4);
  EXPECT_EQ(scene().atomZ[n - 1], static_cast<double>(n - 1));
  EXPECT_GE(scene().drawOrder.size(), n);
}

TEST_F(CommitFrameTest, IdentityFollowsTheAtomsThatAreKept) {
  SceneState& s = scene();
  for (int i = 0; i < kSpeciesCapacity - 1; ++i) internSpecies(("s" + std::to_string(i)).c_str());
  Frame frame;
  frame.addAtom(0, 0, 0, "new1");
  frame.addAtom(1, 0, 0, "new2");  // beyond the species capacity: left out with its identity
  frame.addAtom(2, 0, 0, "s5");
  // All identity vectors must lose the entry of the dropped middle atom: ids 10, 20, 30 become 10,
  // 30 and name indices 0, 1, 1 become 0, 1.
  frame.identity.ids = {10, 20, 30};
  frame.identity.nameTable = {"CA", "N"};
  frame.identity.atomNames = {0, 1, 1};
  frame.identity.residueTable = {{"ALA", 4, "A"}};
  frame.identity.residues = {0, 0, 0};
  commitFrame(s, frame);
  ASSERT_EQ(s.lastAtom, 1);
  EXPECT_EQ(s.atomIdentity.ids, (std::vector<std::int64_t>{10, 30}));
  EXPECT_EQ(s.atomIdentity.atomNames, (std::vector<std::uint32_t>{0, 1}));
  EXPECT_EQ(s.atomIdentity.residues.size(), 2u);
  // A vector that does not match the atoms is dropped, not misapplied.
  Frame uneven;
  uneven.addAtom(0, 0, 0, "s1");
  uneven.addAtom(1, 0, 0, "s1");
  uneven.identity.ids = {7};
  // This vector has the right length, but index 5 points beyond a table of one name. It has to be
  // dropped as well, or a later lookup would read outside the table.
  uneven.identity.atomNames = {0, 5};
  uneven.identity.nameTable = {"C"};
  commitFrame(s, uneven, FrameSource::NextFrame);
  EXPECT_TRUE(s.atomIdentity.empty());
}

TEST_F(CommitFrameTest, ReadingOffTheSceneThenCommittingEqualsLoading) {
  const std::string bytes = "0 0 0 Ge\n1 0 0 O\n# c\n2 0 0 Si\nbad\n";
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  // The known names are taken from the scene before the thread starts, so the reader has no need
  // to touch the scene.
  const SpeciesNameTable known = SpeciesNameTable::of(scene());
  Frame frame;
  AtomLoadResult result;
  std::thread reader([&] {
    LineSource in = LineSource::fromMemory(bytes);
    result = readAtomFrame(in, known, frame);
  });
  // The thread writes result and frame through references, so neither may be read before the join.
  reader.join();
  EXPECT_TRUE(result.lastLineFailed);
  EXPECT_EQ(scene().lastAtom, 1);  // untouched until the commit
  commitAtoms(scene(), frame);
  // A copy, because the reset and the two loads below overwrite the shared scene that it is
  // compared with.
  const SceneState committed = scene();
  resetScene();
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  loadAtomBytes(bytes);
  EXPECT_EQ(committed.lastAtom, scene().lastAtom);
  // Si and O keep 0 and 1 from the first load and Ge is added as 2, although Ge comes first in the
  // second file.
  EXPECT_EQ(committed.lastSpecies, 2);
  for (int i = 0; i <= committed.lastAtom; ++i) {
    EXPECT_EQ(committed.atomX[i], scene().atomX[i]);
    EXPECT_EQ(committed.atomSpecies[i], scene().atomSpecies[i]);
  }
}

}  // namespace
