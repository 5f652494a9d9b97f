// Select atoms... in the window: the atoms shown in every frame, an expression refused
// with its place and asked again, clearing it.

#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app_fixture.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

class SelectAtoms : public AppFixture {
 protected:
  TrajectorySession& frames() { return app->document()->trajectory(); }
  void openTrajectory(const std::string& name, const std::string& text) {
    platform.answerFile(writeFile(name, text));
    send(ID_FILE_OPEN);
    frames().waitForIndex();
  }
  std::vector<double> shownX() {
    return std::vector<double>(scene().atomX.begin(), scene().atomX.begin() + scene().lastAtom + 1);
  }
};

// Frames of four atoms; frame k moves the first to x = k, and a charge per atom.
std::string chargedFrames(int frames) {
  std::string text;
  for (int k = 1; k <= frames; ++k)
    text += "4\nProperties=species:S:1:pos:R:3:charge:R:1\nO " + std::to_string(k) +
            " 0 0 -0.8\nH 5 1 0 0.4\nH 6 0 2 0.4\nNa 7 3 3 1\n";
  return text;
}

TEST_F(SelectAtoms, ChosenAtomsInEveryFrameAndErrorsAtTheirPlace) {
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_VIEW_SELECT_ATOMS));
  openTrajectory("charged.extxyz", chargedFrames(3));
  ASSERT_TRUE(app->dispatcher().isEnabled(ID_VIEW_SELECT_ATOMS));
  ASSERT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));

  // A malformed expression, then an unknown name: each shown with the cursor at its
  // place, the line kept; the third answer is taken.
  platform.textAnswers = {"charge > 0 and", "charge > 0 and q < 1", "charge > 0 and species != \"Na\""};
  send(ID_VIEW_SELECT_ATOMS);
  ASSERT_EQ(platform.textRequests.size(), 3u);
  EXPECT_NE(platform.textRequests[1].label.find("expected a number, a name or (, found the end at character 15."),
            std::string::npos);
  EXPECT_EQ(platform.textRequests[1].text, "charge > 0 and");
  EXPECT_EQ(platform.textRequests[1].cursor, 14u);
  EXPECT_NE(platform.textRequests[2].label.find("unknown name \"q\""), std::string::npos);
  EXPECT_EQ(platform.textRequests[2].cursor, 15u);
  EXPECT_EQ(shownX(), (std::vector<double>{5, 6}));
  EXPECT_EQ(frames().selectionText(), "charge > 0 and species != \"Na\"");

  // The next frame shows the same choice.
  platform.textAnswers = {"x < 2 or charge > 0.5"};
  send(ID_VIEW_SELECT_ATOMS);
  EXPECT_EQ(platform.textRequests.back().text, "charge > 0 and species != \"Na\"");
  EXPECT_EQ(shownX(), (std::vector<double>{1, 7}));
  send(ID_FRAME_NEXT);
  EXPECT_EQ(shownX(), (std::vector<double>{7}));
  send(ID_FRAME_FIRST);
  EXPECT_EQ(shownX(), (std::vector<double>{1, 7}));

  // Cancel keeps the choice; an empty line shows every atom again.
  send(ID_VIEW_SELECT_ATOMS);
  EXPECT_EQ(shownX(), (std::vector<double>{1, 7}));
  platform.textAnswers = {"  "};
  send(ID_VIEW_SELECT_ATOMS);
  EXPECT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));
  EXPECT_EQ(frames().selectionText(), "");
  EXPECT_TRUE(platform.messages.empty());
}

// Fit all fits the atoms shown: the view it sets with two atoms of four selected is the
// view it sets for a file of those two alone (and not the view of all four).
TEST_F(SelectAtoms, FitAllFitsOnlyTheSelectedAtoms) {
  const auto fitted = [] {
    const SceneState& s = scene();
    return std::vector<double>{s.centerX, s.centerY, s.centerZ, s.eyeDistance, s.screenEdge};
  };
  openTrajectory("two.extxyz", "2\nProperties=species:S:1:pos:R:3\nH 5 1 0\nH 6 0 2\n");
  send(ID_VIEW_FIT_ALL);
  const std::vector<double> two = fitted();

  openTrajectory("charged.extxyz", chargedFrames(2));
  send(ID_VIEW_FIT_ALL);
  const std::vector<double> all = fitted();
  platform.textAnswers = {"species == \"H\""};
  send(ID_VIEW_SELECT_ATOMS);
  ASSERT_EQ(shownX(), (std::vector<double>{5, 6}));
  send(ID_VIEW_FIT_ALL);
  EXPECT_EQ(fitted(), two);
  EXPECT_NE(fitted(), all);
}

}  // namespace
