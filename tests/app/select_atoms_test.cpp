// The selection field in the window: the atoms shown in every frame, an expression
// refused with its place and nothing changed, an empty field for every atom, and the
// atoms left numbered by their places in the file.

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <cmath>

#include "app/selection_bar.h"
#include "app/trajectory_session.h"
#include "app/zelto_doc.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

class SelectAtoms : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    app->mainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
  }
  TrajectorySession& frames() { return app->document()->trajectory(); }
  SelectionBar& bar() { return *app->mainFrame()->selectionBar(); }
  QLineEdit& field() { return *bar().field(); }
  void openTrajectory(const std::string& name, const std::string& text) {
    platform.answerFile(writeFile(name, text));
    send(ID_FILE_OPEN);
    frames().waitForIndex();
  }
  // Types text into the field as the keyboard does, over what it held, and presses Enter.
  void enter(const std::string& text) {
    field().selectAll();
    QTest::keyClick(&field(), Qt::Key_Delete);
    QTest::keyClicks(&field(), QString::fromStdString(text));
    QTest::keyClick(&field(), Qt::Key_Return);
  }
  std::vector<double> shownX() {
    return std::vector<double>(scene().atomX.begin(), scene().atomX.begin() + scene().lastAtom + 1);
  }
  std::string status() { return app->mainFrame()->statusText().toStdString(); }
};

// Frames of four atoms; frame k moves the first to x = k, and a charge per atom.
std::string chargedFrames(int frames) {
  std::string text;
  for (int k = 1; k <= frames; ++k)
    text += "4\nProperties=species:S:1:pos:R:3:charge:R:1\nO " + std::to_string(k) +
            " 0 0 -0.8\nH 5 1 0 0.4\nH 6 0 2 0.4\nNa 7 3 3 1\n";
  return text;
}

TEST_F(SelectAtoms, FieldAppliesRefusesWithThePlaceAndEmptyShowsAll) {
  EXPECT_FALSE(app->dispatcher().isEnabled(ID_VIEW_SELECT_ATOMS));
  EXPECT_FALSE(field().isEnabled());
  openTrajectory("charged.extxyz", chargedFrames(3));
  ASSERT_TRUE(field().isEnabled());
  ASSERT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));

  // The menu command and its key put the keyboard into the field.
  send(ID_VIEW_SELECT_ATOMS);
  EXPECT_EQ(QApplication::focusWidget(), &field());
  app->mainFrame()->view()->setFocus();
  QTest::keyClick(app->mainFrame(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), &field());

  // Refused: the error names the place, the field marks it and keeps the text, nothing changes.
  struct Refusal {
    std::string typed, error, marked;
    int cursor;
  };
  for (const Refusal& r :
       {Refusal{"charge > 0 and", "At character 15: expected a number, a name or (, found the end.", "", 14},
        Refusal{"charge > 0 and q < 1", "At character 16: unknown name \"q\"", "q", 16},
        Refusal{"charge >> 1", "At character 9: ", ">", 9}}) {
    SCOPED_TRACE(r.typed);
    enter(r.typed);
    EXPECT_EQ(bar().errorText().toStdString().substr(0, r.error.size()), r.error);
    EXPECT_EQ(field().text().toStdString(), r.typed);
    EXPECT_EQ(field().selectedText().toStdString(), r.marked);
    EXPECT_EQ(field().cursorPosition(), r.cursor);
    EXPECT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));
    EXPECT_EQ(frames().selectionText(), "");
  }

  // Taken: the field shows the expression in force; typing clears the refusal first. The
  // keys typed are text, not the window's keys (Space plays, 1 turns the view, B bonds).
  const int theta = scene().theta, phi = scene().phi;
  const bool bonds = scene().showBonds;
  enter("charge > 0 and species != \"Na\"");
  EXPECT_EQ(bar().errorText(), "");
  EXPECT_EQ(shownX(), (std::vector<double>{5, 6}));
  EXPECT_EQ(field().text().toStdString(), "charge > 0 and species != \"Na\"");
  enter("x < 2 or charge > 0.5 or species == \"B\"");
  EXPECT_EQ(shownX(), (std::vector<double>{1, 7}));
  EXPECT_EQ(frames().selectionText(), "x < 2 or charge > 0.5 or species == \"B\"");
  EXPECT_FALSE(frames().playing());
  EXPECT_EQ(scene().showBonds, bonds);
  EXPECT_EQ(scene().theta, theta);
  EXPECT_EQ(scene().phi, phi);

  // Every frame shows the same choice; an edit not entered is left alone while frames change.
  QTest::keyClicks(&field(), QStringLiteral(" and z > 1"));
  send(ID_FRAME_NEXT);
  EXPECT_EQ(shownX(), (std::vector<double>{7}));
  EXPECT_EQ(field().text().toStdString(), "x < 2 or charge > 0.5 or species == \"B\" and z > 1");
  // Escape brings back the expression in force.
  QTest::keyClick(&field(), Qt::Key_Escape);
  EXPECT_EQ(field().text().toStdString(), frames().selectionText());
  send(ID_FRAME_FIRST);
  EXPECT_EQ(shownX(), (std::vector<double>{1, 7}));

  // An empty field shows every atom again.
  enter("  ");
  EXPECT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));
  EXPECT_EQ(frames().selectionText(), "");
  EXPECT_EQ(field().text(), "");

  // Another file starts without a selection, and the field says so.
  enter("species == \"H\"");
  ASSERT_EQ(shownX(), (std::vector<double>{5, 6}));
  openTrajectory("again.extxyz", chargedFrames(1));
  EXPECT_EQ(shownX(), (std::vector<double>{1, 5, 6, 7}));
  EXPECT_EQ(field().text(), "");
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
  enter("species == \"H\"");
  ASSERT_EQ(shownX(), (std::vector<double>{5, 6}));
  send(ID_VIEW_FIT_ALL);
  EXPECT_EQ(fitted(), two);
  EXPECT_NE(fitted(), all);
}

// An XYZ file gives no ids: an atom left by a selection or a slab is numbered by its place
// in the file when pointed at, chosen or measured, and stays chosen in the next frame.
TEST_F(SelectAtoms, AtomsLeftAreNumberedByTheirPlaceInTheFile) {
  // Frame 2 moves the second atom to x = 0, out of the selection x > 1.
  openTrajectory("moving.xyz",
                 "4\none\nSi 0 0 0\nO 3 0 0\nSi 0 4 0\nO 3 4 0\n"
                 "4\ntwo\nSi 0 0 0\nO 0 0 0\nSi 0 4 0\nO 3 4 0\n");
  CZeltoView& view = *app->mainFrame()->view();
  const auto centreOf = [&view](int atom) {
    view.grab();  // the picture is drawn
    for (const Disc& d : view.picture().drawn().discs)
      if (d.atom == atom) return QPoint(int(std::lround(d.x)), int(std::lround(d.y)));
    ADD_FAILURE() << "atom " << atom << " not drawn";
    return QPoint();
  };
  struct Case {
    const char* selection;
    std::optional<Slab> slab;
    std::vector<double> x;
    const char* pointed;   // at the first atom shown
    const char* measured;  // both atoms shown chosen
  };
  for (const Case& c : {Case{"x > 1", std::nullopt, {3, 3}, "Atom 2: O (3, 0, 0)", "Distance 2-4: 4"},
                        Case{"", Slab{{0, 1, 0}, 4.0, 1.0}, {0, 3}, "Atom 3: Si (0, 4, 0)", "Distance 3-4: 3"},
                        Case{"species == \"O\"", Slab{{0, 1, 0}, 4.0, 1.0}, {3}, "Atom 4: O (3, 4, 0)", ""}}) {
    SCOPED_TRACE(c.selection);
    enter(c.selection);
    ASSERT_TRUE(frames().setSlab(c.slab));
    send(ID_VIEW_FIT_ALL);
    ASSERT_EQ(shownX(), c.x);
    QTest::mouseMove(&view, centreOf(0));
    EXPECT_EQ(status(), c.pointed);
    if (c.x.size() < 2) continue;
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::ShiftModifier, centreOf(1));
    EXPECT_EQ(status(), c.measured);
  }

  // The atom chosen is found in the next frame by its place, where fewer atoms are shown.
  ASSERT_TRUE(frames().setSlab(std::nullopt));
  enter("x > 1");
  QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, centreOf(1));
  ASSERT_EQ(status(), "Atom 4: O (3, 4, 0)");
  send(ID_FRAME_NEXT);
  ASSERT_EQ(shownX(), std::vector<double>{3});
  EXPECT_EQ(view.chosenAtoms(), std::vector<int>{0});
  EXPECT_EQ(status(), "Atom 4: O (3, 4, 0)");
}

}  // namespace
