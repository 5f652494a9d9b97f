// The parameter dialogs under a real window manager: where they stand once the manager
// has framed them, and which window is active after the mouse opened one.

#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_frame.h"
#include "app/zelto_app.h"
#include "app/zelto_view.h"
#include "desktop_session.h"
#include "dialogs/dialog_objects.h"
#include "model/scene_state.h"
#include "resources/command_ids.h"
#include "tests/app/app_fixture.h"

namespace {

class DialogDesktopTest : public AppFixture {
 protected:
  void SetUp() override {
    REQUIRE_DESKTOP_SESSION();  // the session's application, on its display
    AppFixture::SetUp();
    openFourAtoms();
    ASSERT_TRUE(QTest::qWaitForWindowActive(app->mainFrame()));
  }
};

// Waits until the window manager has framed window (its frame is larger than it).
bool waitForFrame(QWidget& window) {
  return QTest::qWaitFor([&] { return window.frameGeometry().size() != window.size(); }, 5000);
}

TEST_F(DialogDesktopTest, EveryDialogStaysOnScreenFrameIncluded) {
  // The main window near the bottom of the screen puts every template position low.
  CMainFrame* frame = app->mainFrame();
  frame->move(100, 40);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame->frameGeometry().topLeft() == QPoint(100, 40); }, 5000));
  const int commands[] = {cmd::ID_OPTION_VIEW_PARAMS, cmd::ID_OPTION_ATOM_PARAMS, cmd::ID_OPTION_BACKGROUND_PARAMS};
  ParamDialog* dialogs[] = {&viewParamDlg(), &atomParamDlg(), &backParamDlg()};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(dialogs[i]->dialogTemplate().caption);
    app->dispatcher().send(commands[i]);
    DialogWindow* window = dialogs[i]->window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(waitForFrame(*window));
    QTest::qWait(200);  // any placement after the frame arrived
    const QRect screen = window->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(window->frameGeometry()))
        << "frame " << window->frameGeometry().y() << "+" << window->frameGeometry().height();
  }
  // The templates put the view dialog below this screen and the background dialog over
  // the status bar: each stands clear of the others and of the status bar instead.
  QStatusBar* bar = frame->statusBar();
  const QRect status(bar->mapToGlobal(QPoint(0, 0)), bar->size());
  for (int i = 0; i < 3; ++i) {
    const QRect a = dialogs[i]->window()->frameGeometry();
    EXPECT_FALSE(a.intersects(status)) << dialogs[i]->dialogTemplate().caption;
    for (int j = i + 1; j < 3; ++j)
      EXPECT_FALSE(a.intersects(dialogs[j]->window()->frameGeometry()))
          << dialogs[i]->dialogTemplate().caption << " and " << dialogs[j]->dialogTemplate().caption;
  }
}

TEST_F(DialogDesktopTest, TheDragThatOpensTheViewDialogLeavesTheMainWindowActive) {
  CZeltoView* view = app->view();
  const QPoint middle(view->width() / 2, view->height() / 2);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, middle);
  QTest::mouseMove(view, middle + QPoint(1, 0));
  DialogWindow* window = viewParamDlg().window();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(waitForFrame(*window));
  QTest::qWait(300);  // let the window manager finish with the new window
  EXPECT_EQ(QApplication::activeWindow(), app->mainFrame());
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, middle + QPoint(1, 0));
  // Esc now reaches the main window, and the dialog stays.
  QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_NE(viewParamDlg().window(), nullptr);
}

}  // namespace
