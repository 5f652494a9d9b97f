// Picking atoms from the drawn circles, and measuring them, in the window.

#include <QTest>
#include <cmath>

#include "app/zelto_view.h"
#include "app_fixture.h"
#include "model/scene_colours.h"
#include "resources/command_ids.h"

using namespace cmd;

namespace {

class PickingInWindow : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    view = app->mainFrame()->view();
    app->mainFrame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
    openData("four.xyz", kFourAtoms);
    send(ID_VIEW_FIT_ALL);  // every atom inside the picture
    view->grab();           // the picture is drawn
  }
  // Where atom a's circle is drawn, in the view's pixels.
  QPoint centreOf(int atom) {
    for (const Disc& d : view->picture().drawn().discs)
      if (d.atom == atom) return QPoint(int(std::lround(d.x)), int(std::lround(d.y)));
    ADD_FAILURE() << "atom " << atom << " not drawn";
    return {};
  }
  std::string status() { return app->mainFrame()->statusText().toStdString(); }
  CZeltoView* view = nullptr;
};

TEST_F(PickingInWindow, HoverClickShiftClickAndEsc) {
  QTest::mouseMove(view, centreOf(1));
  EXPECT_EQ(status(), "Atom 2: O (3, 0, 0)");
  QTest::mouseMove(view, QPoint(2, 2));  // the background
  EXPECT_EQ(status(), "Ready");
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
  EXPECT_EQ(view->chosenAtoms(), std::vector<int>{0});
  EXPECT_EQ(status(), "Atom 1: Si (0, 0, 0)");
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf(3));
  EXPECT_EQ(status(), "Distance 1-4: 5");
  QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, centreOf(1));
  EXPECT_EQ(status(), "Angle 1-4-2: 36.8699 degrees");
  QTest::mouseMove(view, QPoint(2, 2));  // off the atoms the measure stays
  EXPECT_EQ(status(), "Angle 1-4-2: 36.8699 degrees");
  // Edit > Copy status text.
  send(ID_EDIT_COPY_STATUS);
  EXPECT_EQ(platform.paste("text/plain"), "Angle 1-4-2: 36.8699 degrees");
  // No turn came with the clicks.
  EXPECT_EQ(scene().theta, 5);
  EXPECT_EQ(scene().phi, 75);
  EXPECT_EQ(scene().viewDlgOpen, 0);
  QTest::keyClick(view, Qt::Key_Escape);
  EXPECT_TRUE(view->chosenAtoms().empty());
  EXPECT_EQ(status(), "Ready");
}

TEST_F(PickingInWindow, APressThatMovesIsADragNotAClick) {
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
  QTest::mouseMove(view, centreOf(0) + QPoint(1, 0));
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centreOf(0) + QPoint(1, 0));
  EXPECT_TRUE(view->chosenAtoms().empty());
  EXPECT_EQ(scene().viewDlgOpen, 1);  // the drag opened the view dialog as before
}

// Pixels of the ring colour in an image.
int ringPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(255, 210, 0);
  return n;
}

TEST_F(PickingInWindow, RingsAreDrawnInTheWindowOnly) {
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf(2));
  EXPECT_GT(ringPixels(view->grab().toImage()), 20);
  EXPECT_EQ(ringPixels(view->picture().image()), 0);  // the picture prints and files are made of
  // Another file: the choice goes with the atoms it was made from.
  openData("other.xyz", kFourAtoms);
  EXPECT_TRUE(view->chosenAtoms().empty());
  EXPECT_EQ(ringPixels(view->grab().toImage()), 0);
}

// Three atoms of a LAMMPS dump with computed columns, far apart.
const char* const kDump =
    "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n3\nITEM: BOX BOUNDS ff ff ff\n0 10\n0 10\n0 10\n"
    "ITEM: ATOMS id type x y z c_pe c_csym vx vy vz\n"
    "12 2 1.5 0 0 -3.54 0.02 0.1 0.2 0.3\n"
    "5 1 6 0 0 -2.5 8.25 1 0 0\n"
    "7 1 1.5 5 0 -1 4 0 0 1\n";

// Resting on an atom shows the quantity the atoms are coloured by and three more of the
// file's columns; a click still shows the atom alone, as before.
TEST_F(PickingInWindow, HoverShowsTheFilesQuantities) {
  openData("computed.dump", kDump);
  ASSERT_EQ(scene().lastAtom, 2);
  send(ID_VIEW_FIT_ALL);
  view->grab();
  const struct {
    const char* colourBy;  // "": the species' colours
    const char* text;
  } cases[] = {
      {"", "Atom 12: 2 (1.5, 0, 0)  c_pe -3.54  c_csym 0.02  vx 0.1"},
      {"c_csym", "Atom 12: 2 (1.5, 0, 0)  c_csym 0.02  c_pe -3.54  vx 0.1  vy 0.2"},
      {"|v|", "Atom 12: 2 (1.5, 0, 0)  |v| 0.374166  c_pe -3.54  c_csym 0.02  vx 0.1"},
      {"c_pe * 2 + id", "Atom 12: 2 (1.5, 0, 0)  c_pe * 2 + id 4.92  c_pe -3.54  c_csym 0.02  vx 0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colourBy);
    AtomExpression quantity;
    AtomColours colours;
    if (*c.colourBy) {
      ASSERT_FALSE(parseAtomExpression(c.colourBy, quantity));
      ASSERT_FALSE(colourSceneAtoms(scene(), quantity, ColourMap::Viridis, std::nullopt, false, colours));
    } else {
      clearSceneColours(scene());
    }
    QTest::mouseMove(view, QPoint(2, 2));
    QTest::mouseMove(view, centreOf(0));
    EXPECT_EQ(status(), c.text);
  }
  QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centreOf(0));
  EXPECT_EQ(status(), "Atom 12: 2 (1.5, 0, 0)");
}

}  // namespace
