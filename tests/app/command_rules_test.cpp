// Enable and check rules, the dispatch order and the dialog refresh sequence.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/command_dispatcher.h"
#include "app/command_rules.h"
#include "model/scene_state.h"
#include "resources/command_ids.h"
#include "resources/command_table.h"

using namespace cmd;

namespace {

// Checks the command rules on scene states built by hand, then the dispatcher and the dialog
// refresh on the shared scene(), with small lambdas in place of the program's own handlers. A
// table gives each id's expected result in three states, and one test runs every row through all
// three. The dispatcher tests record which handlers ran, so both a wrong choice and a command that
// should have been dropped show up. The last test ties the menus and the toolbar to the command
// table.
struct RuleCase {
  int id;
  bool noAtoms;      // start-up: nothing known
  bool speciesOnly;  // after Read param without atoms
  bool loaded;       // after a data load
};

// Part of every menu item, toolbar button and key.
const RuleCase kRules[] = {
    {ID_FILE_OPEN, true, true, true},
    {ID_FILE_CLOSE, false, false, true},
    {ID_FILE_READ_PARAM, true, true, true},
    {ID_FILE_WRITE_PARAM, false, true, true},
    {ID_FILE_SAVE, false, true, true},
    {ID_FILE_PRINT, true, true, true},
    {ID_FILE_PRINT_PREVIEW, true, true, true},
    {ID_FILE_PRINT_SETUP, true, true, true},
    {ID_APP_EXIT, true, true, true},
    {ID_EDIT_COPY, false, false, true},
    {ID_EDIT_SAVE_AS, false, false, true},
    {ID_OPTION_VIEW_PARAMS, false, false, true},
    {ID_OPTION_ATOM_PARAMS, false, false, true},
    {ID_OPTION_BACKGROUND_PARAMS, false, false, true},
    {ID_OPTION_SETUP_ALL, false, false, true},
    {ID_OPTION_INIT_VIEW, false, false, true},
    {ID_OPTION_INIT_ATOM, false, false, true},
    {ID_OPTION_INIT_BACKGROUND, false, false, true},
    {ID_OPTION_INIT_ALL, false, false, true},
    {ID_REDRAW, false, false, true},
    {ID_HELP_HOW_TO_USE, true, true, true},
    {ID_APP_ABOUT, true, true, true},
    // Keys bound to ids nobody handles, and the pane keys the view disables.
    {ID_FILE_NEW, false, false, false},
    {ID_EDIT_UNDO, false, false, false},
    {ID_EDIT_CUT, false, false, false},
    {ID_EDIT_PASTE, false, false, false},
    {ID_NEXT_PANE, false, false, false},
    {ID_PREV_PANE, false, false, false},
};

TEST(CommandRules, EnableTableInTheThreeStates) {
  SceneState s;
  for (const RuleCase& c : kRules) {
    SCOPED_TRACE(c.id);
    // The rows share s, so each state sets both indexes; otherwise the loaded state of one row
    // would leak into the start-up check of the next.
    s.lastAtom = -1, s.lastSpecies = -1;
    EXPECT_EQ(commandEnabled(c.id, s), c.noAtoms);
    // The fields hold the last index, not a count: -1 is none, so this state has three species and
    // no atom.
    s.lastAtom = -1, s.lastSpecies = 2;
    EXPECT_EQ(commandEnabled(c.id, s), c.speciesOnly);
    s.lastAtom = 9, s.lastSpecies = 1;
    EXPECT_EQ(commandEnabled(c.id, s), c.loaded);
  }
}

TEST(CommandRules, CheckMarksFollowTheOpenFlags) {
  SceneState s;
  s.lastAtom = 3;
  s.viewDlgOpen = 1;
  s.backDlgOpen = 1;
  EXPECT_TRUE(commandChecked(ID_OPTION_VIEW_PARAMS, s));
  EXPECT_FALSE(commandChecked(ID_OPTION_ATOM_PARAMS, s));
  EXPECT_TRUE(commandChecked(ID_OPTION_BACKGROUND_PARAMS, s));
  // Setup all needs all three flags: with view and background open it stays clear, and the atom
  // dialog completes the set.
  EXPECT_FALSE(commandChecked(ID_OPTION_SETUP_ALL, s));
  s.atomDlgOpen = 1;
  EXPECT_TRUE(commandChecked(ID_OPTION_SETUP_ALL, s));
  EXPECT_FALSE(commandChecked(ID_REDRAW, s));
}

TEST(CommandRules, PromptsSplitIntoStatusTextAndToolTip) {
  EXPECT_EQ(commandStatusText(ID_REDRAW), "Redaw data with the parameters on view.");
  EXPECT_EQ(commandToolTip(ID_REDRAW), "Redraw");
  EXPECT_EQ(commandToolTip(ID_FILE_SAVE), "Save param.");
  EXPECT_EQ(commandStatusText(ID_OPTION_INIT_ALL),
            "Initialize Above All Parameters ( i.e. View parameters, Atom parameters, and "
            "Background paramters ).");
  EXPECT_EQ(commandToolTip(ID_OPTION_INIT_ALL), "");
  for (int id : {ID_FILE_WRITE_PARAM, ID_OPTION_SETUP_ALL, ID_OPTION_INIT_VIEW, ID_OPTION_INIT_ATOM,
                 ID_OPTION_INIT_BACKGROUND}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(commandStatusText(id), "");
  }
}

class DispatcherTest : public ::testing::Test {
 protected:
  // scene() outlives each test, so it is reset on both sides: a test neither inherits atoms nor
  // leaves any to the next suite.
  void SetUp() override { resetScene(); }
  void TearDown() override { resetScene(); }
  CommandDispatcher dispatcher;
  std::vector<std::string> calls;
};

TEST_F(DispatcherTest, FirstObjectInSearchOrderTakesTheCommand) {
  dispatcher.setHandler(CommandObject::App, ID_FILE_OPEN, [&] { calls.push_back("app"); });
  dispatcher.setHandler(CommandObject::Document, ID_FILE_OPEN, [&] { calls.push_back("doc"); });
  dispatcher.setHandler(CommandObject::Document, ID_FILE_CLOSE, [&] { calls.push_back("doc close"); });
  dispatcher.setHandler(CommandObject::View, ID_FILE_CLOSE, [&] { calls.push_back("view close"); });
  scene().lastAtom = 1;
  dispatcher.send(ID_FILE_OPEN);
  dispatcher.send(ID_FILE_CLOSE);
  // Document wins over App for Open and View over Document for Close, which gives the search order
  // View, Document, App.
  EXPECT_EQ(calls, (std::vector<std::string>{"doc", "view close"}));
}

TEST_F(DispatcherTest, DisabledAndUnhandledCommandsAreDropped) {
  dispatcher.setHandler(CommandObject::View, ID_REDRAW, [&] { calls.push_back("redraw"); });
  dispatcher.send(ID_REDRAW);     // no atoms: dropped by the rule
  dispatcher.send(ID_APP_ABOUT);  // enabled by rule, but nobody handles it here
  // Being enabled takes both a true rule and a handler; About passes its rule even without atoms,
  // so the missing handler alone makes this false.
  EXPECT_FALSE(dispatcher.isEnabled(ID_APP_ABOUT));
  EXPECT_TRUE(calls.empty());
  // Index 0 is one atom, the smallest scene that enables Redraw. The final size of 1 also shows
  // that the earlier send was dropped, not kept for later.
  scene().lastAtom = 0;
  dispatcher.send(ID_REDRAW);
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(DispatcherTest, RefreshClosesAndReopensOpenDialogsBackgroundFirst) {
  SceneState& s = scene();
  s.lastAtom = 1;
  std::vector<int> sent;
  // Toggles as the coordinator does them: the flag flips before the send returns.
  auto send = [&](int id) {
    sent.push_back(id);
    int& flag = id == ID_OPTION_VIEW_PARAMS   ? s.viewDlgOpen
                : id == ID_OPTION_ATOM_PARAMS ? s.atomDlgOpen
                                              : s.backDlgOpen;
    flag = 1 - flag;
  };
  refreshOpenDialogsBySending(send);
  EXPECT_TRUE(sent.empty());
  s.viewDlgOpen = 1;
  s.backDlgOpen = 1;
  refreshOpenDialogsBySending(send);
  // Each open dialog gets its id twice: the first send takes the flag from 1 to 0, the second back
  // to 1. The closed atom dialog gets none, since one send would open it.
  EXPECT_EQ(sent, (std::vector<int>{ID_OPTION_BACKGROUND_PARAMS, ID_OPTION_BACKGROUND_PARAMS, ID_OPTION_VIEW_PARAMS,
                                    ID_OPTION_VIEW_PARAMS}));
  EXPECT_EQ(s.viewDlgOpen, 1);
  EXPECT_EQ(s.backDlgOpen, 1);
  EXPECT_EQ(s.atomDlgOpen, 0);
}

// The menus and the toolbar as built are checked by the window test; here, that every
// id they send has an entry in the command table (without one it would stay disabled).
TEST(CommandTable, EveryMenuItemAndToolbarButtonHasACommand) {
  // begin() and end() come from separate calls, so toolbarSlots() has to return the same container
  // each time.
  std::vector<int> ids(toolbarSlots().begin(), toolbarSlots().end());
  for (const MenuBarEntry& e : menuBar()) {
    ids.push_back(e.id);
    for (const MenuItem& item : e.items) ids.push_back(item.id);
  }
  ids.erase(std::remove(ids.begin(), ids.end(), 0), ids.end());  // separators, menus
  for (int id : ids) EXPECT_NE(findCommand(id), nullptr) << id;
}

}  // namespace
