#pragma once
// The background dialog: the picture's background colour and the colour of the cell's
// edges, edited live.

#include <array>

#include "dialogs/param_dialog.h"
#include "model/scene_state.h"

class QLineEdit;
class QSlider;

class CBackParamDlg : public ParamDialog {
 public:
  CBackParamDlg();

  /// Copies the colours into the edits and sliders, raising no notification.
  void refreshControls();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  void OnOK() override;
  void onControlCommand(int id) override;
  void onSliderScroll(int sliderId, bool endScroll) override;

 private:
  // One colour component: its edit, its slider and the scene's value.
  struct Component {
    int editId, sliderId;
    int SceneState::*value;
    QLineEdit* edit = nullptr;
    QSlider* slider = nullptr;
  };
  std::array<Component, 6> components_;
};
