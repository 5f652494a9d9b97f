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
  QCheckBox* m_showAxes = nullptr;        // 1006
  QLineEdit* m_screenEdge = nullptr;      // 1038
  QSlider* m_zoomSlider = nullptr;        // 1021
  QSlider* m_thetaSlider = nullptr;       // 1022
  QSlider* m_phiSlider = nullptr;         // 1037
  QLineEdit* m_zoom = nullptr;            // 1028
  QLineEdit* m_centerZ = nullptr;         // 1034
  QLineEdit* m_centerY = nullptr;         // 1033
  QLineEdit* m_centerX = nullptr;         // 1032
  QLineEdit* m_theta = nullptr;           // 1025
  QLineEdit* m_atomRadius = nullptr;      // 1027
  QLineEdit* m_phi = nullptr;             // 1024
  QLineEdit* m_eyeDistance = nullptr;     // 1026
};
