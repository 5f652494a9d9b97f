/*
 * Keeps the dialog's controls and the shared scene state in step. refreshControls copies the scene
 * into the controls, and OnOK reads the controls back, recomputes the geometry and asks for a
 * redraw. The handlers for buttons, the axes box and finished slider moves end in OnOK. For
 * numbers OnOK reads the text fields, not the sliders, so a new value must be in its field before
 * OnOK runs.
 */
#include "dialogs/view_param_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include "dialogs/control_text.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// Radio button id and the orientation it selects.
struct OrientationButton {
  int id;
  int orientation;
};
// The size of the number is the axis (1 X, 2 Y, 3 Z) and the sign its direction, so IDC_TOP_YMINUS
// puts -2 into the scene.
constexpr OrientationButton kOrientationButtons[] = {
    {dlg::IDC_TOP_XPLUS, 1},   {dlg::IDC_TOP_YPLUS, 2},   {dlg::IDC_TOP_ZPLUS, 3},
    {dlg::IDC_TOP_XMINUS, -1}, {dlg::IDC_TOP_YMINUS, -2}, {dlg::IDC_TOP_ZMINUS, -3},
};

}  // namespace

CViewParamDlg::CViewParamDlg() : ParamDialog(dlg::viewParamTemplate(), cmd::ID_OPTION_VIEW_PARAMS) {}

void CViewParamDlg::DoDataExchange() {
  m_showAxes = bind<QCheckBox>(dlg::IDC_SHOW_AXES);
  m_screenEdge = bind<QLineEdit>(dlg::IDC_SCREEN_EDGE_EDIT);
  m_zoomSlider = bind<QSlider>(dlg::IDC_ZOOM_SLIDER);
  m_thetaSlider = bind<QSlider>(dlg::IDC_THETA_SLIDER);
  m_phiSlider = bind<QSlider>(dlg::IDC_PHI_SLIDER);
  m_zoom = bind<QLineEdit>(dlg::IDC_ZOOM_EDIT);
  m_centerZ = bind<QLineEdit>(dlg::IDC_CENTER_Z_EDIT);
  m_centerY = bind<QLineEdit>(dlg::IDC_CENTER_Y_EDIT);
  m_centerX = bind<QLineEdit>(dlg::IDC_CENTER_X_EDIT);
  m_theta = bind<QLineEdit>(dlg::IDC_THETA_EDIT);
  m_atomRadius = bind<QLineEdit>(dlg::IDC_ATOM_RADIUS_EDIT);
  m_phi = bind<QLineEdit>(dlg::IDC_PHI_EDIT);
  m_eyeDistance = bind<QLineEdit>(dlg::IDC_EYE_DISTANCE_EDIT);
}

void CViewParamDlg::OnInitDialog() {
  // The ranges come before refreshControls because a QSlider clamps its value to its range: with
  // Qt's default of 0 to 99, a theta of -90 would end up at 0.
  setSliderRange(m_phiSlider, 0, 180, 30);
  setSliderRange(m_thetaSlider, -180, 180, 30);
  setSliderRange(m_zoomSlider, 10, 100, 10);
  refreshControls();
}

void CViewParamDlg::refreshControls() {
  if (window() == nullptr) return;
  const SceneState& s = scene();
  setIntText(m_phi, s.phi);
  setIntText(m_theta, s.theta);
  setIntText(m_zoom, s.zoom);
  setNumberText(m_eyeDistance, s.eyeDistance);
  setNumberText(m_atomRadius, s.atomRadius);
  setNumberText(m_centerX, s.centerX);
  setNumberText(m_centerY, s.centerY);
  setNumberText(m_centerZ, s.centerZ);
  setNumberText(m_screenEdge, s.screenEdge);
  setSliderPosition(m_phiSlider, s.phi);
  setSliderPosition(m_thetaSlider, s.theta);
  setSliderPosition(m_zoomSlider, s.zoom);
  // An orientation outside the six leaves the buttons as they are; auto-exclusive
  // buttons clear the other five when one is checked.
  for (const OrientationButton& button : kOrientationButtons) {
    if (button.orientation != s.topOrientation) continue;
    if (auto* radio = bind<QRadioButton>(button.id)) {
      // Blocked so that filling in the controls is not taken for a click by the user.
      const QSignalBlocker blocker(radio);
      radio->setChecked(true);
    }
  }
  if (m_showAxes != nullptr) {
    const QSignalBlocker blocker(m_showAxes);
    m_showAxes->setChecked(s.showAxes != 0);
  }
}

void CViewParamDlg::OnOK() {
  if (window() == nullptr) return;
  SceneState& s = scene();
  // The text is the source and the slider follows it; this code stores what intText returns
  // without a range check of its own.
  s.phi = intText(m_phi);
  setSliderPosition(m_phiSlider, s.phi);
  s.theta = intText(m_theta);
  setSliderPosition(m_thetaSlider, s.theta);
  s.zoom = intText(m_zoom);
  setSliderPosition(m_zoomSlider, s.zoom);
  s.eyeDistance = numberText(m_eyeDistance);
  s.atomRadius = numberText(m_atomRadius);
  s.centerX = numberText(m_centerX);
  s.centerY = numberText(m_centerY);
  s.centerZ = numberText(m_centerZ);
  s.screenEdge = numberText(m_screenEdge);
  s.showAxes = m_showAxes != nullptr && m_showAxes->isChecked() ? 1 : 0;
  // Runs after the last field is stored, so that it works on the complete new state, and before
  // the redraw command.
  updateGeometry();
  sendCommand(cmd::ID_REDRAW);
}

void CViewParamDlg::onControlCommand(int id) {
  for (const OrientationButton& button : kOrientationButtons) {
    if (button.id == id) {
      // Stored here because OnOK does not read the radio buttons; OnOK then also applies numbers
      // typed but not yet entered.
      scene().topOrientation = button.orientation;
      OnOK();
      return;
    }
  }
  if (id == dlg::IDC_SHOW_AXES) {
    OnOK();
  } else if (id == dlg::IDC_VIEW_REFRESH) {
    // Numbers typed but not applied are replaced by the scene's values.
    refreshControls();
  } else if (id == dlg::IDC_INITIALIZE) {
    sendCommand(cmd::ID_OPTION_INIT_VIEW);
    refreshControls();  // does nothing if the command closed this dialog
  }
}

void CViewParamDlg::onSliderScroll(int sliderId, bool endScroll) {
  // Nothing applies while the thumb is dragged or stepped; one apply at the end.
  if (!endScroll) return;
  SceneState& s = scene();
  if (sliderId == dlg::IDC_THETA_SLIDER && m_thetaSlider != nullptr) {
    s.theta = m_thetaSlider->value();
    // The field must take the new value too: OnOK reads it back into the scene, so with the old
    // text left there a theta dragged to 45 would be undone at once.
    setIntText(m_theta, s.theta);
  } else if (sliderId == dlg::IDC_ZOOM_SLIDER && m_zoomSlider != nullptr) {
    s.zoom = m_zoomSlider->value();
    setIntText(m_zoom, s.zoom);
  } else if (sliderId == dlg::IDC_PHI_SLIDER && m_phiSlider != nullptr) {
    s.phi = m_phiSlider->value();
    setIntText(m_phi, s.phi);
  }
  OnOK();
}
