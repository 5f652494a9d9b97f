// Opening and closing the three dialogs: toggles, Setup Above All, every close path,
// the enable rule, reopening at the template position.

#include <QPushButton>
#include <map>

#include "dialog_fixture.h"
#include "dialogs/dialog_placement.h"

namespace {

// Opens and closes the view, atom and background dialogs through their toggle commands and checks
// the open flag in the scene together with the window pointer. The kDialogs table lets one loop
// body run for all three. Commands pass through the fixture's dispatch, which records each id
// before it applies the atoms-loaded rule, so a test can tell a command that was sent from one
// that took effect. Two tests call the toggles or the window destruction directly, where no such
// rule stands in the way. The dialog objects outlive their windows: window() is null while a
// dialog is closed.
struct DialogCase {
  const char* name;
  ParamDialog& (*dialog)();
  int toggle;
  int SceneState::*flag;
};

ParamDialog& viewDialog() { return viewParamDlg(); }
ParamDialog& atomDialog() { return atomParamDlg(); }
ParamDialog& backDialog() { return backParamDlg(); }

const DialogCase kDialogs[] = {
    {"view", viewDialog, cmd::ID_OPTION_VIEW_PARAMS, &SceneState::viewDlgOpen},
    {"atom", atomDialog, cmd::ID_OPTION_ATOM_PARAMS, &SceneState::atomDlgOpen},
    {"background", backDialog, cmd::ID_OPTION_BACKGROUND_PARAMS, &SceneState::backDlgOpen},
};

// The screen position a dialog's window takes when it opens.
QPoint templatePosition(const QWidget& host, ParamDialog& dialog) {
  const dlg::DialogTemplate& t = dialog.dialogTemplate();
  // The dialog must be open, because its own window converts dialog units to pixels. Only the
  // corner matters, so the rectangle has no size. dialogPlacement then moves that corner as it
  // does on opening.
  return dialogPlacement(host, *dialog.window(), dialog.window()->toPixels(t.x, t.y, 0, 0).topLeft());
}

using CoordinatorTest = DialogFixture;

TEST_F(CoordinatorTest, ToggleOpensAModelessToolWindowOwnedByTheView) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    ParamDialog& d = c.dialog();
    dispatch(c.toggle);
    ASSERT_NE(d.window(), nullptr);
    EXPECT_EQ(scene().*c.flag, 1);
    EXPECT_TRUE(d.window()->isVisible());
    EXPECT_FALSE(d.window()->isModal());
    EXPECT_TRUE(d.window()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(d.window()->parentWidget(), host.get());
    EXPECT_EQ(d.window()->pos(), templatePosition(*host, d));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dispatch(c.toggle);
    EXPECT_EQ(d.window(), nullptr);
    EXPECT_EQ(scene().*c.flag, 0);
  }
  // A toggle clears window() at once but leaves the widget to a deferred deletion, so the host
  // still has the children until these events run.
  flushDeletes();
  EXPECT_TRUE(host->findChildren<DialogWindow*>().isEmpty());
}

TEST_F(CoordinatorTest, EveryClosePathGoesThroughTheToggleAndItsEnableRule) {
  enum class Path { CloseButton, Escape, CloseBox };
  const Path paths[] = {Path::CloseButton, Path::Escape, Path::CloseBox};
  for (bool atomsLoaded : {true, false}) {
    for (const DialogCase& c : kDialogs) {
      for (Path path : paths) {
        SCOPED_TRACE(testing::Message() << c.name << " path " << static_cast<int>(path) << " atoms " << atomsLoaded);
        // Opening needs atoms, since dispatch ignores a toggle while lastAtom is -1. The pass
        // without atoms takes them away again once the dialog is open.
        scene().lastAtom = 3;
        ParamDialog& d = c.dialog();
        // Without atoms the dialog survives a close attempt, so the next path finds it open.
        // Toggling it then would close it.
        if (scene().*c.flag == 0) dispatch(c.toggle);
        ASSERT_NE(d.window(), nullptr);
        scene().lastAtom = atomsLoaded ? 3 : -1;
        commands.clear();
        // Kept because window() turns null on closing. The widget itself lives until flushDeletes,
        // so its visibility can still be read below.
        DialogWindow* window = d.window();
        switch (path) {
          case Path::CloseButton:
            QTest::mouseClick(window->controlAs<QPushButton>(dlg::IDCANCEL), Qt::LeftButton);
            break;
          case Path::Escape: QTest::keyClick(window, Qt::Key_Escape); break;
          case Path::CloseBox: window->close(); break;
        }
        // Holds with and without atoms: the close path sends the toggle once, and the enable rule
        // decides only whether it acts.
        EXPECT_EQ(commands, std::vector<int>{c.toggle});
        if (atomsLoaded) {
          EXPECT_EQ(scene().*c.flag, 0);
          EXPECT_EQ(d.window(), nullptr);
          EXPECT_FALSE(window->isVisible());
        } else {
          EXPECT_EQ(scene().*c.flag, 1);  // the toggle is disabled: the dialog stays
          EXPECT_EQ(d.window(), window);
          EXPECT_TRUE(window->isVisible());
        }
        flushDeletes();
      }
    }
  }
}

TEST_F(CoordinatorTest, SetupAllOpensTheMissingOnesOrClosesAllThree) {
  struct Case {
    int view, atom, back;
    std::vector<int> sent;
  };
  const int V = cmd::ID_OPTION_VIEW_PARAMS, A = cmd::ID_OPTION_ATOM_PARAMS, B = cmd::ID_OPTION_BACKGROUND_PARAMS;
  // Each row gives the open dialogs and the toggles Setup must send, in the order background,
  // atom, view. With only the view open, {1, 0, 0} sends B and A; with all three open, all are
  // sent and so all close.
  const Case cases[] = {
      {0, 0, 0, {B, A, V}}, {1, 0, 0, {B, A}}, {0, 1, 1, {V}}, {1, 1, 0, {B}}, {1, 1, 1, {B, A, V}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "open " << c.view << c.atom << c.back);
    destroyDialogWindows();
    SceneState& s = scene();
    // Destroying the windows leaves the flags as they were, so they are cleared by hand. Otherwise
    // the next toggles would start from the state of the previous row.
    s.viewDlgOpen = s.atomDlgOpen = s.backDlgOpen = 0;
    if (c.view) dispatch(V);
    if (c.atom) dispatch(A);
    if (c.back) dispatch(B);
    DialogWindow* before = viewParamDlg().window();
    commands.clear();
    dispatch(cmd::ID_OPTION_SETUP_ALL);
    commands.erase(commands.begin());  // the Setup command itself
    EXPECT_EQ(commands, c.sent);
    // Only a start with all three open ends with them closed; every other start ends with all
    // three open.
    const int expected = c.view && c.atom && c.back ? 0 : 1;
    EXPECT_EQ(s.viewDlgOpen, expected);
    EXPECT_EQ(s.atomDlgOpen, expected);
    EXPECT_EQ(s.backDlgOpen, expected);
    if (c.view && expected) {
      EXPECT_EQ(viewParamDlg().window(), before);  // left as it was
    }
  }
}

TEST_F(CoordinatorTest, ReopeningPutsEveryDialogBackWhereItOpenedWithFreshValues) {
  dispatch(cmd::ID_OPTION_SETUP_ALL);
  // The keys compare as pointers, not as text. This works because both loops take the names from
  // the same kDialogs entries.
  std::map<const char*, QPoint> opened;
  for (const DialogCase& c : kDialogs) {
    ParamDialog& d = c.dialog();
    ASSERT_NE(d.window(), nullptr);
    opened[c.name] = d.window()->pos();
    d.window()->move(d.window()->pos() + QPoint(-37, -23));
  }
  type(viewParamDlg(), 1024, "33");  // typed, never applied: lost with the window
  scene().backR = 10;
  scene().phi = 140;
  refreshOpen();
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.name);
    ParamDialog& d = c.dialog();
    ASSERT_NE(d.window(), nullptr);
    EXPECT_EQ(d.window()->pos(), opened[c.name]);
    EXPECT_EQ(scene().*c.flag, 1);
  }
  EXPECT_EQ(text(backParamDlg(), 1040), "10");
  EXPECT_EQ(text(viewParamDlg(), 1024), "140");
  // The scene keeps the 140 set directly. The typed 33 would have arrived here if closing the
  // dialog applied its edits.
  EXPECT_EQ(scene().phi, 140);
  EXPECT_EQ(redraws, 0);
}

TEST_F(CoordinatorTest, ClosingTheDataFileClosesAllThreeByDirectCalls) {
  dispatch(cmd::ID_OPTION_SETUP_ALL);
  // The atoms go first, so a toggle sent as a command would be refused from here on. The direct
  // calls must close the dialogs all the same.
  scene().lastAtom = -1;
  scene().lastSpecies = -1;
  // What Close data file does: direct calls, no enable rule.
  if (scene().viewDlgOpen == 1) toggleViewDialog();
  if (scene().atomDlgOpen == 1) toggleAtomDialog();
  if (scene().backDlgOpen == 1) toggleBackDialog();
  EXPECT_EQ(scene().viewDlgOpen + scene().atomDlgOpen + scene().backDlgOpen, 0);
  for (const DialogCase& c : kDialogs) EXPECT_EQ(c.dialog().window(), nullptr);
  // And with no atoms the toggle commands cannot reopen them.
  dispatch(cmd::ID_OPTION_SETUP_ALL);
  dispatch(cmd::ID_OPTION_VIEW_PARAMS);
  EXPECT_EQ(viewParamDlg().window(), nullptr);
}

TEST_F(CoordinatorTest, ProgramEndDestroysTheWindowsAndKeepsTheFlags) {
  dispatch(cmd::ID_OPTION_VIEW_PARAMS);
  dispatch(cmd::ID_OPTION_BACKGROUND_PARAMS);
  destroyDialogWindows();
  EXPECT_EQ(viewParamDlg().window(), nullptr);
  EXPECT_EQ(backParamDlg().window(), nullptr);
  // No flushDeletes comes first: here the widgets are gone at once, unlike after a toggle.
  EXPECT_TRUE(host->findChildren<DialogWindow*>().isEmpty());
  EXPECT_EQ(scene().viewDlgOpen, 1);
  EXPECT_EQ(scene().backDlgOpen, 1);
  EXPECT_EQ(scene().atomDlgOpen, 0);
  destroyDialogWindows();  // nothing left to destroy
}

TEST_F(CoordinatorTest, WithoutAHostNoWindowIsCreated) {
  // The toggle is called directly, so the missing host alone must stop it. The flag has to stay 0
  // as well, or the scene would claim an open dialog that has no window.
  setDialogHost(nullptr);
  toggleAtomDialog();
  EXPECT_EQ(scene().atomDlgOpen, 0);
  EXPECT_EQ(atomParamDlg().window(), nullptr);
}

}  // namespace
