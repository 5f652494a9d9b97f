// A drag of a large scene draws reduced pictures while the mouse moves (only the atoms
// the last exact picture showed) and the exact picture when it stops: at the release or
// when the mouse rests. The exact picture and the scene's order are those of a view
// turned to the same angles without a drag.

#include <QMouseEvent>
#include <QTest>
#include <string>

#include "app/view_picture.h"
#include "app/zelto_view.h"
#include "app_fixture.h"
#include "model/geometry.h"
#include "resources/command_ids.h"

namespace {

// A block of 8 x 8 x 8 atoms of two species: most lie behind others.
std::string blockOfAtoms() {
  std::string text = "# block\n";
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      for (int k = 0; k < 8; ++k)
        text += std::to_string(i * 2) + " " + std::to_string(j * 2) + " " + std::to_string(k * 2) +
                ((i + j + k) % 2 ? " Si\n" : " O\n");
  return text;
}

constexpr int kBlockAtoms = 512;

class ReducedDrag : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    defaultReducedDragAtoms = CZeltoView::reducedDragAtoms;
    CZeltoView::reducedDragAtoms = 0;  // every scene counts as large
    view = app->mainFrame()->view();
    openData("block.xyz", blockOfAtoms());
    ASSERT_EQ(scene().lastAtom, kBlockAtoms - 1);
    scene().atomRadius *= 3;  // the discs overlap: the nearer hide the farther
    send(cmd::ID_REDRAW);
    view->grab();  // the exact picture the drag starts from
  }
  void TearDown() override {
    CZeltoView::reducedDragAtoms = defaultReducedDragAtoms;
    AppFixture::TearDown();
  }
  void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &event);
  }
  // Presses, then moves to the right in steps; each turning step is grabbed.
  void dragRight(int steps) {
    mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    for (int k = 1; k <= steps; ++k) {
      mouse(QEvent::MouseMove, {100 + 40 * k, 100}, Qt::LeftButton);
      view->grab();
      if (k < 3) continue;  // the dialog opened, then the anchor was set
      EXPECT_TRUE(view->picture().reduced()) << "step " << k;
      EXPECT_LT(view->picture().drawn().discs.size(), std::size_t{kBlockAtoms}) << "step " << k;
    }
  }
  // The picture of the scene's angles as a view that never dragged draws it.
  QImage undraggedPicture() {
    SceneState fresh = scene();
    updateGeometry(fresh);
    EXPECT_EQ(fresh.drawOrder, scene().drawOrder) << "the order of every atom is up to date";
    EXPECT_EQ(fresh.atomDepth, scene().atomDepth);
    ViewPicture picture;
    return picture.image(view->size(), view->devicePixelRatioF(), view->palette().window().color());
  }
  int defaultReducedDragAtoms = 0;
  CZeltoView* view = nullptr;
};

TEST_F(ReducedDrag, TheReleaseDrawsTheExactPicture) {
  const int thetaBefore = scene().theta;
  dragRight(6);
  EXPECT_NE(scene().theta, thetaBefore) << "the drag turned the model";
  EXPECT_TRUE(geometryHeld());
  mouse(QEvent::MouseButtonRelease, {340, 100}, Qt::NoButton);
  EXPECT_FALSE(geometryHeld());
  view->grab();
  const QImage dragged = view->picture().image();
  EXPECT_FALSE(view->picture().reduced());
  EXPECT_EQ(view->picture().drawn().discs.size(), std::size_t{kBlockAtoms});
  EXPECT_EQ(dragged, undraggedPicture());
}

TEST_F(ReducedDrag, AMouseAtRestDrawsTheExactPictureBeforeTheRelease) {
  dragRight(5);
  QTest::qWait(CZeltoView::kDragSettleMs + 200);
  EXPECT_FALSE(geometryHeld());
  view->grab();
  const QImage rested = view->picture().image();
  EXPECT_FALSE(view->picture().reduced());
  EXPECT_EQ(rested, undraggedPicture());
  mouse(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton);
}

TEST_F(ReducedDrag, ACommandDuringTheDragSeesTheFullOrder) {
  dragRight(5);
  ASSERT_TRUE(geometryHeld());
  send(cmd::ID_EDIT_COPY);
  EXPECT_FALSE(geometryHeld());
  SceneState fresh = scene();
  updateGeometry(fresh);
  EXPECT_EQ(fresh.drawOrder, scene().drawOrder);
  mouse(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton);
}

// A scene drawn off the window's thread: the release leaves the order of every atom to
// the drawing thread, which brings it with the exact picture; a command before then
// finds it at once.
TEST_F(ReducedDrag, TheOrderOfASceneDrawnOffTheWindowsThreadComesWithItsPicture) {
  const int defaultOffThreadAtoms = ViewPicture::offThreadAtoms;
  ViewPicture::offThreadAtoms = 0;
  for (const bool commandBefore : {false, true}) {
    SCOPED_TRACE(commandBefore ? "a command before the picture" : "the picture first");
    dragRight(5);
    mouse(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton);
    EXPECT_FALSE(geometryHeld());
    EXPECT_TRUE(geometryPending());
    view->grab();
    EXPECT_TRUE(view->picture().drawing());
    if (commandBefore) send(cmd::ID_EDIT_COPY);
    QTRY_VERIFY_WITH_TIMEOUT(!view->picture().drawing(), 20'000);
    EXPECT_FALSE(geometryPending());
    EXPECT_FALSE(view->picture().reduced());
    EXPECT_EQ(view->picture().image(), undraggedPicture());
  }
  ViewPicture::offThreadAtoms = defaultOffThreadAtoms;
}

TEST_F(ReducedDrag, SmallScenesAreDraggedExactly) {
  CZeltoView::reducedDragAtoms = kBlockAtoms + 1;
  mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
  for (int k = 1; k <= 5; ++k) mouse(QEvent::MouseMove, {100 + 40 * k, 100}, Qt::LeftButton);
  EXPECT_FALSE(geometryHeld());
  view->grab();
  EXPECT_EQ(view->picture().image(), undraggedPicture());
  EXPECT_FALSE(view->picture().reduced());
  mouse(QEvent::MouseButtonRelease, {300, 100}, Qt::NoButton);
}

}  // namespace
