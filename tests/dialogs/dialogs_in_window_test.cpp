// The dialogs inside the running application: the real command dispatch with its
// enable and check rules, the view as owner, Close data file, the dialog refresh of
// Read param, and mouse events on the view.

#include <QAction>

#include "app/main_frame.h"
#include "app/zelto_app.h"
#include "app/zelto_view.h"
#include "dialog_fixture.h"
#include "dialogs/dialog_placement.h"
#include "paramfile/param_file.h"
#include "tests/app/app_fixture.h"

namespace {

// Runs the dialogs inside the application with four atoms loaded, so commands pass through the
// main frame's real enable and check rules instead of the dialog fixture's dispatch. The tests
// send commands, keys and mouse events, then compare the scene's open flags, the dialog windows
// and the checked state of the menu actions. Scene values are often set directly, which leaves an
// open dialog's texts behind until it is rebuilt; several tests rely on that gap. The view owns
// the dialog windows.
class DialogsInWindowTest : public AppFixture {
 protected:
  void SetUp() override {
    AppFixture::SetUp();
    openFourAtoms();
  }
  void TearDown() override {
    // The base class closes the application first; the flush then runs deletions still waiting, so
    // no window reaches the next test.
    AppFixture::TearDown();
    flushDeletes();
  }

  bool checked(int id) {
    // The check marks are brought up to date only by this call, so it must come before the action
    // is read. An id without an action counts as unchecked.
    app->mainFrame()->updateCommandUi();
    QAction* action = app->mainFrame()->commandAction(id);
    return action != nullptr && action->isChecked();
  }
};

TEST_F(DialogsInWindowTest, SetupAllOpensThreeOwnedByTheViewAndCloseDataFileClosesThem) {
  send(cmd::ID_OPTION_SETUP_ALL);
  for (ParamDialog* d : std::initializer_list<ParamDialog*>{&viewParamDlg(), &atomParamDlg(), &backParamDlg()}) {
    ASSERT_NE(d->window(), nullptr);
    EXPECT_TRUE(d->window()->isVisible());
    EXPECT_EQ(d->window()->parentWidget(), app->view());
  }
  EXPECT_TRUE(checked(cmd::ID_OPTION_VIEW_PARAMS));
  EXPECT_TRUE(checked(cmd::ID_OPTION_ATOM_PARAMS));
  EXPECT_TRUE(checked(cmd::ID_OPTION_BACKGROUND_PARAMS));
  EXPECT_TRUE(checked(cmd::ID_OPTION_SETUP_ALL));

  send(cmd::ID_FILE_CLOSE);
  EXPECT_EQ(scene().viewDlgOpen + scene().atomDlgOpen + scene().backDlgOpen, 0);
  EXPECT_EQ(viewParamDlg().window(), nullptr);
  EXPECT_EQ(atomParamDlg().window(), nullptr);
  EXPECT_EQ(backParamDlg().window(), nullptr);
  EXPECT_FALSE(checked(cmd::ID_OPTION_VIEW_PARAMS));
  EXPECT_FALSE(checked(cmd::ID_OPTION_SETUP_ALL));
  send(cmd::ID_OPTION_ATOM_PARAMS);  // disabled now
  EXPECT_EQ(atomParamDlg().window(), nullptr);
}

TEST_F(DialogsInWindowTest, EscWithTheToggleDisabledLeavesTheDialogOpen) {
  send(cmd::ID_OPTION_BACKGROUND_PARAMS);
  DialogWindow* window = backParamDlg().window();
  ASSERT_NE(window, nullptr);
  scene().lastAtom = -1;  // as after a load that found no atoms
  // Escape sends the toggle command, which is refused without atoms, so both the window and its
  // flag stay.
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(backParamDlg().window(), window);
  EXPECT_EQ(scene().backDlgOpen, 1);
  // The index of the last of the four atoms; with it the same key press gets through.
  scene().lastAtom = 3;
  QTest::keyClick(window, Qt::Key_Escape);
  EXPECT_EQ(backParamDlg().window(), nullptr);
  EXPECT_FALSE(checked(cmd::ID_OPTION_BACKGROUND_PARAMS));
}

TEST_F(DialogsInWindowTest, RefreshAfterReadParamPutsMovedDialogsBack) {
  send(cmd::ID_OPTION_VIEW_PARAMS);
  send(cmd::ID_OPTION_ATOM_PARAMS);
  const QPoint viewAt = viewParamDlg().window()->pos();
  const QPoint atomAt = atomParamDlg().window()->pos();
  viewParamDlg().window()->move(viewAt + QPoint(-30, -40));
  atomParamDlg().window()->move(atomAt + QPoint(-50, 20));
  // Written past the dialog, so its edit can show 77 only if the refresh builds it from the scene
  // again.
  scene().zoom = 77;
  refreshOpenDialogs();  // what Read param and Init all run
  ASSERT_NE(viewParamDlg().window(), nullptr);
  ASSERT_NE(atomParamDlg().window(), nullptr);
  EXPECT_EQ(viewParamDlg().window()->pos(), viewAt);
  EXPECT_EQ(atomParamDlg().window()->pos(), atomAt);
  EXPECT_EQ(viewParamDlg().window()->controlAs<QLineEdit>(1028)->text(), "77");
  // The refresh touches only open dialogs and must not open the background one.
  EXPECT_EQ(scene().backDlgOpen, 0);
}

TEST_F(DialogsInWindowTest, ReadParamAndInitAllRebuildTheOpenDialogsInitViewDoesNot) {
  send(cmd::ID_OPTION_VIEW_PARAMS);
  QLineEdit* zoom = viewParamDlg().window()->controlAs<QLineEdit>(1028);
  ASSERT_NE(zoom, nullptr);
  const std::string path = dir.filePath("p.zlp").toStdString();
  scene().zoom = 77;
  Messages messages;
  ASSERT_TRUE(writeParamCommand(path, messages));
  // The file holds 77 and the scene now 50, so a 77 in the dialog can only have come from reading
  // the file.
  scene().zoom = 50;
  // The answer must be ready before the command is sent, because the command asks for the file
  // while it runs.
  platform.answerFile(path);
  send(cmd::ID_FILE_READ_PARAM);
  // Looked up afresh: reading rebuilds the dialog, so the earlier zoom pointer belongs to the old
  // window.
  EXPECT_EQ(viewParamDlg().window()->controlAs<QLineEdit>(1028)->text(), "77");

  scene().zoom = 12;  // Init View sets zoom 50 but leaves the open dialog as it was
  send(cmd::ID_OPTION_INIT_VIEW);
  EXPECT_EQ(scene().zoom, 50);
  // The scene already holds 50 while the edit still shows the value from its last build.
  EXPECT_EQ(viewParamDlg().window()->controlAs<QLineEdit>(1028)->text(), "77");
  send(cmd::ID_OPTION_INIT_ALL);
  EXPECT_EQ(viewParamDlg().window()->controlAs<QLineEdit>(1028)->text(), "50");
  EXPECT_TRUE(platform.messages.empty());
}

TEST_F(DialogsInWindowTest, DraggingOverTheViewOpensTheDialogThenTurns) {
  CZeltoView* view = app->view();
  const int theta = scene().theta;
  const QPoint middle(view->width() / 2, view->height() / 2);
  QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, middle);
  // With the dialog closed, the first move only opens it. The main window is then activated again,
  // so the drag can go on over the view.
  QTest::mouseMove(view, middle + QPoint(1, 0));
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_EQ(platform.activations, 1);
  QTest::mouseMove(view, middle + QPoint(2, 0));  // the anchor
  // 42 pixels left of the anchor, which was stored at +2.
  QTest::mouseMove(view, middle + QPoint(-40, 0));
  // The angle depends on the view's size and on phi, so only the fact of a turn is checked, and
  // then that the edit agrees with the scene.
  EXPECT_NE(scene().theta, theta);
  EXPECT_EQ(viewParamDlg().window()->controlAs<QLineEdit>(1025)->text().toInt(), scene().theta);
  QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, middle + QPoint(-40, 0));
}

}  // namespace
