#pragma once
// The view parameter dialog: orientation, angles, zoom, eye distance, atom radius,
// view centre, screen edge and axes, edited live.

#include "dialogs/param_dialog.h"

class QCheckBox;
class QLineEdit;
class QSlider;

class CViewParamDlg : public ParamDialog {
 public:
  CViewParamDlg();

  /// Copies the scene's view parameters into the controls, raising no notification.
  void refreshControls();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  void OnOK() override;
  void onControlCommand(int id) override;
  void onSliderScroll(int sliderId, bool endScroll) override;

 private:
  QCheckBox* m_showAxes = nullptr;
  QLineEdit* m_screenEdge = nullptr;
  QSlider* m_zoomSlider = nullptr;
  QSlider* m_thetaSlider = nullptr;
  QSlider* m_phiSlider = nullptr;
  QLineEdit* m_zoom = nullptr;
  QLineEdit* m_centerZ = nullptr;
  QLineEdit* m_centerY = nullptr;
  QLineEdit* m_centerX = nullptr;
  QLineEdit* m_theta = nullptr;
  QLineEdit* m_atomRadius = nullptr;
  QLineEdit* m_phi = nullptr;
  QLineEdit* m_eyeDistance = nullptr;
};
