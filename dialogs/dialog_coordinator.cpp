#include "dialogs/dialog_coordinator.h"

#include <QPointer>
#include <QWidget>
#include <vector>

#include "dialogs/dialog_objects.h"
#include "dialogs/dialog_placement.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "platform/platform.h"
#include "resources/command_ids.h"

namespace {

int keepMainWindowActive = 0;  // open KeepMainWindowActive scopes

QPointer<QWidget>& host() {
  static QPointer<QWidget> view;
  return view;
}

// The frames of the open dialogs other than dialog, which it should not cover: where they
// were placed, so that a refresh, which reopens each in turn, puts every one back.
std::vector<QRect> otherDialogFrames(const ParamDialog& dialog) {
  std::vector<QRect> frames;
  for (ParamDialog* other : {static_cast<ParamDialog*>(&viewParamDlg()), static_cast<ParamDialog*>(&atomParamDlg()),
                             static_cast<ParamDialog*>(&backParamDlg()), static_cast<ParamDialog*>(&bondsDlg()),
                             static_cast<ParamDialog*>(&slabDlg()), static_cast<ParamDialog*>(&colourByDlg())}) {
    const QWidget* window = other != &dialog ? other->window() : nullptr;
    if (window == nullptr || !window->isVisible()) continue;
    if (const std::optional<QRect> frame = placedFrame(*window)) frames.push_back(*frame);
  }
  return frames;
}

// Opens a closed dialog at its template position (or the nearest place clear of the
// other dialogs and the status bar), or closes an open one.
void toggle(ParamDialog& dialog, int& openFlag) {
  if (openFlag == 0) {
    QWidget* view = host();
    if (view == nullptr || !dialog.Create(view)) return;
    DialogWindow* window = dialog.window();
    const dlg::DialogTemplate& t = dialog.dialogTemplate();
    const QPoint offset = window->toPixels(t.x, t.y, 0, 0).topLeft();
    // Opened by the mouse over the view, the dialog must not take the activation: the
    // window manager would otherwise hand it over after the main window took it back.
    window->setAttribute(Qt::WA_ShowWithoutActivating, keepMainWindowActive > 0);
    showDialogAt(*window, *view, offset, [&dialog] { return otherDialogFrames(dialog); });
    if (keepMainWindowActive == 0) window->activateWindow();
    openFlag = 1;
  } else if (openFlag == 1) {
    dialog.DestroyWindow();
    openFlag = 0;
  }
}

}  // namespace

CViewParamDlg& viewParamDlg() {
  static CViewParamDlg dialog;
  return dialog;
}

CAtomParamDlg& atomParamDlg() {
  static CAtomParamDlg dialog;
  return dialog;
}

CBackParamDlg& backParamDlg() {
  static CBackParamDlg dialog;
  return dialog;
}

CBondsDlg& bondsDlg() {
  static CBondsDlg dialog;
  return dialog;
}

CSlabDlg& slabDlg() {
  static CSlabDlg dialog;
  return dialog;
}

CColourByDlg& colourByDlg() {
  static CColourByDlg dialog;
  return dialog;
}

void setDialogHost(QWidget* view) { host() = view; }

void toggleViewDialog() { toggle(viewParamDlg(), scene().viewDlgOpen); }
void toggleAtomDialog() { toggle(atomParamDlg(), scene().atomDlgOpen); }
void toggleBackDialog() { toggle(backParamDlg(), scene().backDlgOpen); }

void toggleBondsDialog() {
  // Open while its window lives: the scene keeps no flag for it.
  int open = bondsDialogOpen() ? 1 : 0;
  toggle(bondsDlg(), open);
}

bool bondsDialogOpen() { return bondsDlg().window() != nullptr; }

void refreshBondsDialog() { bondsDlg().refreshControls(); }

void toggleSlabDialog() {
  int open = slabDialogOpen() ? 1 : 0;
  toggle(slabDlg(), open);
}

bool slabDialogOpen() { return slabDlg().window() != nullptr; }

void refreshSlabDialog() { slabDlg().refreshControls(); }
void toggleColourByDialog() {
  int open = colourByDialogOpen() ? 1 : 0;
  toggle(colourByDlg(), open);
}

bool colourByDialogOpen() { return colourByDlg().window() != nullptr; }

void refreshColourByDialog() { colourByDlg().refreshControls(); }

void setupAllDialogs() {
  const SceneState& s = scene();
  if (s.viewDlgOpen == 1 && s.atomDlgOpen == 1 && s.backDlgOpen == 1) {
    sendCommand(cmd::ID_OPTION_BACKGROUND_PARAMS);
    sendCommand(cmd::ID_OPTION_ATOM_PARAMS);
    sendCommand(cmd::ID_OPTION_VIEW_PARAMS);
    return;
  }
  // Each flag is read after the command before it has run.
  if (s.backDlgOpen == 0) sendCommand(cmd::ID_OPTION_BACKGROUND_PARAMS);
  if (s.atomDlgOpen == 0) sendCommand(cmd::ID_OPTION_ATOM_PARAMS);
  if (s.viewDlgOpen == 0) sendCommand(cmd::ID_OPTION_VIEW_PARAMS);
}

void destroyDialogWindows() {
  viewParamDlg().destroyWindowNow();
  atomParamDlg().destroyWindowNow();
  backParamDlg().destroyWindowNow();
  bondsDlg().destroyWindowNow();
  slabDlg().destroyWindowNow();
  colourByDlg().destroyWindowNow();
}

void sendToViewDialog(int id) { viewParamDlg().onCommand(id); }

void activateMainWindow() { platform().activateMainWindow(); }

KeepMainWindowActive::KeepMainWindowActive() { ++keepMainWindowActive; }
KeepMainWindowActive::~KeepMainWindowActive() { --keepMainWindowActive; }
