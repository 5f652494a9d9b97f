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

namespace {

// Radio button id and the orientation it selects.
struct OrientationButton {
  int id;
  int orientation;
};
constexpr OrientationButton kOrientationButtons[] = {
    {1001, 1}, {1002, 2}, {1003, 3}, {1007, -1}, {1008, -2}, {1009, -3},
};

constexpr int kShowAxes = 1006;
constexpr int kThetaSlider = 1022;
constexpr int kPhiSlider = 1037;
constexpr int kZoomSlider = 1021;

}  // namespace

CViewParamDlg::CViewParamDlg() : ParamDialog(dlg::viewParamTemplate(), cmd::ID_OPTION_VIEW_PARAMS) {}

void CViewParamDlg::DoDataExchange() {
  m_showAxes = bind<QCheckBox>(kShowAxes);
  m_screenEdge = bind<QLineEdit>(1038);
  m_zoomSlider = bind<QSlider>(kZoomSlider);
  m_thetaSlider = bind<QSlider>(kThetaSlider);
  m_phiSlider = bind<QSlider>(kPhiSlider);
  m_zoom = bind<QLineEdit>(1028);
  m_centerZ = bind<QLineEdit>(1034);
  m_centerY = bind<QLineEdit>(1033);
  m_centerX = bind<QLineEdit>(1032);
  m_theta = bind<QLineEdit>(1025);
  m_atomRadius = bind<QLineEdit>(1027);
  m_phi = bind<QLineEdit>(1024);
  m_eyeDistance = bind<QLineEdit>(1026);
}

void CViewParamDlg::OnInitDialog() {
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
  updateGeometry();
  sendCommand(cmd::ID_REDRAW);
}

void CViewParamDlg::onControlCommand(int id) {
  for (const OrientationButton& button : kOrientationButtons) {
    if (button.id == id) {
      scene().topOrientation = button.orientation;
      OnOK();
      return;
    }
  }
  if (id == kShowAxes) {
    OnOK();
  } else if (id == cmd::IDC_VIEW_REFRESH) {
    refreshControls();
  } else if (id == cmd::IDC_INITIALIZE) {
    sendCommand(cmd::ID_OPTION_INIT_VIEW);
    refreshControls();  // does nothing if the command closed this dialog
  }
}

void CViewParamDlg::onSliderScroll(int sliderId, bool endScroll) {
  // Nothing applies while the thumb is dragged or stepped; one apply at the end.
  if (!endScroll) return;
  SceneState& s = scene();
  if (sliderId == kThetaSlider && m_thetaSlider != nullptr) {
    s.theta = m_thetaSlider->value();
    setIntText(m_theta, s.theta);
  } else if (sliderId == kZoomSlider && m_zoomSlider != nullptr) {
    s.zoom = m_zoomSlider->value();
    setIntText(m_zoom, s.zoom);
  } else if (sliderId == kPhiSlider && m_phiSlider != nullptr) {
    s.phi = m_phiSlider->value();
    setIntText(m_phi, s.phi);
  }
  OnOK();
}
