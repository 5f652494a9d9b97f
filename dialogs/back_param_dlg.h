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
  QSlider* m_backBSlider = nullptr;
  QSlider* m_backGSlider = nullptr;
  QSlider* m_backRSlider = nullptr;
  QLineEdit* m_backR = nullptr;
  QLineEdit* m_backG = nullptr;
  QLineEdit* m_backB = nullptr;
};
