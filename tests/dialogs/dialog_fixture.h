#pragma once
// A view-sized host widget, a small scene with species Si, O and Al, and a command
// dispatch that routes the dialog commands the way the main window does, with the
// enable rule of every one of them (atoms loaded).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "dialogs/dialog_coordinator.h"
#include "dialogs/dialog_objects.h"
#include "dialogs/end_scroll_slider.h"
#include "model/defaults.h"
#include "model/element_colours.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "platform/scripted_platform.h"
#include "resources/command_ids.h"
#include "tests/support/test_application.h"

// Runs the deferred deletions of closed dialog windows.
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class DialogFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testApplication();
    resetScene();
    loadScene();
    setPlatform(&platform);
    savedHooks_ = shellHooks();
    shellHooks().sendCommand = [this](int id) { dispatch(id); };
    shellHooks().showMessage = [this](const Message& m) { messages.push_back(m); };
    host = std::make_unique<QWidget>();
    host->setWindowTitle("host");
    host->setGeometry(20, 30, 500, 500);
    host->show();
    setDialogHost(host.get());
    redraws = 0;
    commands.clear();
  }

  void TearDown() override {
    destroyDialogWindows();
    setDialogHost(nullptr);
    host.reset();
    flushDeletes();
    shellHooks() = savedHooks_;
    setPlatform(nullptr);
    resetScene();
  }

  // Si (0), O (1), Al (2): four atoms, fitted as on a first load.
  static void loadScene() {
    SceneState& s = scene();
    ensureAtomSlots(4);
    const double xyz[4][3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {3, 4, 0}};
    for (int i = 0; i < 4; ++i) {
      s.atomX[i] = xyz[i][0];
      s.atomY[i] = xyz[i][1];
      s.atomZ[i] = xyz[i][2];
      s.atomSpecies[i] = i % 3;
    }
    s.lastAtom = 3;
    std::strcpy(s.speciesName[0], "Si");
    std::strcpy(s.speciesName[1], "O");
    std::strcpy(s.speciesName[2], "Al");
    s.lastSpecies = 2;
    initViewParams();
    initAtomParams();
    initBackground();
  }

  // The commands the dialogs and the mouse send, each enabled only with atoms loaded.
  void dispatch(int id) {
    commands.push_back(id);
    if (scene().lastAtom == -1) return;
    switch (id) {
      case cmd::ID_OPTION_VIEW_PARAMS: toggleViewDialog(); break;
      case cmd::ID_OPTION_ATOM_PARAMS: toggleAtomDialog(); break;
      case cmd::ID_OPTION_BACKGROUND_PARAMS: toggleBackDialog(); break;
      case cmd::ID_OPTION_SETUP_ALL: setupAllDialogs(); break;
      case cmd::ID_VIEW_BONDS_DIALOG: toggleBondsDialog(); break;
      case cmd::ID_VIEW_SLAB_DIALOG: toggleSlabDialog(); break;
      case cmd::ID_VIEW_COLOUR_BY_DIALOG: toggleColourByDialog(); break;
      case cmd::ID_OPTION_INIT_VIEW: initViewParams(); break;
      case cmd::ID_OPTION_INIT_ATOM: initAtomParams(); break;
      case cmd::ID_OPTION_INIT_BACKGROUND: initBackground(); break;
      case cmd::ID_OPTION_ELEMENT_COLOURS: colourByElement(scene()); break;
      case cmd::ID_REDRAW: ++redraws; break;
      default: break;
    }
  }

  // Closes and reopens the open dialogs the way Read param and Init all do.
  void refreshOpen() {
    if (scene().backDlgOpen == 1) {
      dispatch(cmd::ID_OPTION_BACKGROUND_PARAMS);
      dispatch(cmd::ID_OPTION_BACKGROUND_PARAMS);
    }
    if (scene().atomDlgOpen == 1) {
      dispatch(cmd::ID_OPTION_ATOM_PARAMS);
      dispatch(cmd::ID_OPTION_ATOM_PARAMS);
    }
    if (scene().viewDlgOpen == 1) {
      dispatch(cmd::ID_OPTION_VIEW_PARAMS);
      dispatch(cmd::ID_OPTION_VIEW_PARAMS);
    }
  }

  bool sent(int id) const { return std::find(commands.begin(), commands.end(), id) != commands.end(); }

  template <class T>
  static T* control(ParamDialog& dialog, int id) {
    return dialog.window() ? dialog.window()->controlAs<T>(id) : nullptr;
  }

  static QString text(ParamDialog& dialog, int id) {
    QLineEdit* edit = control<QLineEdit>(dialog, id);
    return edit ? edit->text() : QStringLiteral("<no edit>");
  }

  // Replaces an edit's text as the user would, then presses Enter in it.
  static void typeAndEnter(ParamDialog& dialog, int id, const QString& typed) {
    QLineEdit* edit = control<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
  }

  // Types into an edit without applying.
  static void type(ParamDialog& dialog, int id, const QString& typed) {
    QLineEdit* edit = control<QLineEdit>(dialog, id);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClicks(edit, typed);
  }

  // Drags a slider's thumb by (dx, dy) pixels, calls duringDrag while the button is
  // still down, then lets go. Returns the slider's value at the release.
  template <class DuringDrag>
  static int dragSlider(EndScrollSlider* slider, QPoint by, DuringDrag duringDrag) {
    if (slider == nullptr) {
      ADD_FAILURE() << "no slider";
      return 0;
    }
    const QPoint start = slider->handleRect().center();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, start);
    QTest::mouseMove(slider, start + by / 2);
    QTest::mouseMove(slider, start + by);
    duringDrag();
    const int value = slider->value();
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, start + by);
    return value;
  }

  ScriptedPlatform platform;
  std::unique_ptr<QWidget> host;
  std::vector<int> commands;
  std::vector<Message> messages;
  int redraws = 0;

 private:
  ShellHooks savedHooks_;
};
