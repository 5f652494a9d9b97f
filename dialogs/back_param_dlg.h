#pragma once
// The background dialog: the picture's background colour, edited live.

#include "dialogs/param_dialog.h"

class QLineEdit;
class QSlider;

class CBackParamDlg : public ParamDialog {
 public:
  CBackParamDlg();

  /// Copies the background colour into the edits and sliders, raising no notification.
  void refreshControls();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  void OnOK() override;
  void onControlCommand(int id) override;
  void onSliderScroll(int sliderId, bool endScroll) override;

 private:
  QSlider* m_backBSlider = nullptr;  // 1045
  QSlider* m_backGSlider = nullptr;  // 1044
  QSlider* m_backRSlider = nullptr;  // 1043
  QLineEdit* m_backR = nullptr;      // 1040
  QLineEdit* m_backG = nullptr;      // 1041
  QLineEdit* m_backB = nullptr;      // 1042
};
