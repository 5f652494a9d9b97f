#include "dialogs/back_param_dlg.h"

#include <QLineEdit>
#include <QSlider>

#include "dialogs/control_text.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

CBackParamDlg::CBackParamDlg() : ParamDialog(dlg::backParamTemplate(), cmd::ID_OPTION_BACKGROUND_PARAMS) {}

void CBackParamDlg::DoDataExchange() {
  m_backBSlider = bind<QSlider>(dlg::IDC_BACK_B_SLIDER);
  m_backGSlider = bind<QSlider>(dlg::IDC_BACK_G_SLIDER);
  m_backRSlider = bind<QSlider>(dlg::IDC_BACK_R_SLIDER);
  m_backR = bind<QLineEdit>(dlg::IDC_BACK_R_EDIT);
  m_backG = bind<QLineEdit>(dlg::IDC_BACK_G_EDIT);
  m_backB = bind<QLineEdit>(dlg::IDC_BACK_B_EDIT);
}

void CBackParamDlg::OnInitDialog() {
  for (QSlider* slider : {m_backRSlider, m_backGSlider, m_backBSlider}) setSliderRange(slider, 0, 255, 16);
  refreshControls();
}

void CBackParamDlg::refreshControls() {
  if (window() == nullptr) return;
  const SceneState& s = scene();
  setIntText(m_backR, s.backR);
  setIntText(m_backG, s.backG);
  setIntText(m_backB, s.backB);
  setSliderPosition(m_backRSlider, s.backR);
  setSliderPosition(m_backGSlider, s.backG);
  setSliderPosition(m_backBSlider, s.backB);
}

void CBackParamDlg::OnOK() {
  if (window() == nullptr) return;
  SceneState& s = scene();
  s.backR = intText(m_backR);
  s.backG = intText(m_backG);
  s.backB = intText(m_backB);
  refreshControls();
  sendCommand(cmd::ID_REDRAW);
}

void CBackParamDlg::onControlCommand(int id) {
  if (id == dlg::IDC_BACK_REFRESH) {
    refreshControls();
  } else if (id == dlg::IDC_INITIALIZE) {
    sendCommand(cmd::ID_OPTION_INIT_BACKGROUND);
    refreshControls();  // does nothing if the command closed this dialog
  }
}

void CBackParamDlg::onSliderScroll(int sliderId, bool endScroll) {
  if (!endScroll) return;
  SceneState& s = scene();
  if (sliderId == dlg::IDC_BACK_R_SLIDER && m_backRSlider != nullptr) {
    s.backR = m_backRSlider->value();
    setIntText(m_backR, s.backR);
  } else if (sliderId == dlg::IDC_BACK_G_SLIDER && m_backGSlider != nullptr) {
    s.backG = m_backGSlider->value();
    setIntText(m_backG, s.backG);
  } else if (sliderId == dlg::IDC_BACK_B_SLIDER && m_backBSlider != nullptr) {
    s.backB = m_backBSlider->value();
    setIntText(m_backB, s.backB);
  }
  sendCommand(cmd::ID_REDRAW);
}
