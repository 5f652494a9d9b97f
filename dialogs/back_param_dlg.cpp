/*
 * Edits six integer colour components held in the scene through one table that ties each edit and
 * slider to its SceneState member. Every handler loops over that table, so the scene stays the one
 * source of truth: input is written there first, then shown again from there. Binding has to fill
 * the table's widget pointers before the ranges and values are set.
 */
#include "dialogs/back_param_dlg.h"

#include <QLineEdit>
#include <QSlider>

#include "dialogs/control_text.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

CBackParamDlg::CBackParamDlg()
    : ParamDialog(dlg::backParamTemplate(), cmd::ID_OPTION_BACKGROUND_PARAMS),
      components_{{
          {dlg::IDC_BACK_R_EDIT, dlg::IDC_BACK_R_SLIDER, &SceneState::backR},
          {dlg::IDC_BACK_G_EDIT, dlg::IDC_BACK_G_SLIDER, &SceneState::backG},
          {dlg::IDC_BACK_B_EDIT, dlg::IDC_BACK_B_SLIDER, &SceneState::backB},
          {dlg::IDC_CELL_R_EDIT, dlg::IDC_CELL_R_SLIDER, &SceneState::cellR},
          {dlg::IDC_CELL_G_EDIT, dlg::IDC_CELL_G_SLIDER, &SceneState::cellG},
          {dlg::IDC_CELL_B_EDIT, dlg::IDC_CELL_B_SLIDER, &SceneState::cellB},
      }} {}

void CBackParamDlg::DoDataExchange() {
  for (Component& c : components_) {
    c.slider = bind<QSlider>(c.sliderId);
    c.edit = bind<QLineEdit>(c.editId);
  }
}

void CBackParamDlg::OnInitDialog() {
  // Ranges come before values because a slider clamps to its current range: with QSlider's default
  // of 0 to 99, a component of 200 would show as 99.
  for (Component& c : components_) setSliderRange(c.slider, 0, 255, 16);
  refreshControls();
}

void CBackParamDlg::refreshControls() {
  if (window() == nullptr) return;
  const SceneState& s = scene();
  for (Component& c : components_) setIntText(c.edit, s.*c.value);
  for (Component& c : components_) setSliderPosition(c.slider, s.*c.value);
}

void CBackParamDlg::OnOK() {
  if (window() == nullptr) return;
  SceneState& s = scene();
  // Text without digits reads as 0; the refresh below then shows the stored number in its place.
  for (Component& c : components_) s.*c.value = intText(c.edit);
  refreshControls();
  sendCommand(cmd::ID_REDRAW);
}

void CBackParamDlg::onControlCommand(int id) {
  if (id == dlg::IDC_BACK_REFRESH) {
    // Overwrites typed text that OnOK has not yet stored.
    refreshControls();
  } else if (id == dlg::IDC_INITIALIZE) {
    sendCommand(cmd::ID_OPTION_INIT_BACKGROUND);
    refreshControls();  // does nothing if the command closed this dialog
  }
}

void CBackParamDlg::onSliderScroll(int sliderId, bool endScroll) {
  // Scene and edit change only when the scroll ends, so a drag costs one redraw.
  if (!endScroll) return;
  for (Component& c : components_) {
    if (c.sliderId != sliderId || c.slider == nullptr) continue;
    scene().*c.value = c.slider->value();
    setIntText(c.edit, scene().*c.value);
  }
  sendCommand(cmd::ID_REDRAW);
}
