#pragma once
// The Colour by dialog: the quantity the atoms are coloured by (a name of the frame, an
// expression, or none for the species' colours), the colour map, the range (empty: the
// first frame's, kept for the frames after it) and the legend. A choice from a list or
// the check box applies at once; typed text with Enter or Apply. What is refused is said
// beside the fields and changes nothing. The settings are the session's, not the
// parameter file's.

#include <string>

#include "dialogs/param_dialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class CColourByDlg : public ParamDialog {
 public:
  CColourByDlg();

  /// Copies the session's choice and the frame's names into the controls.
  void refreshControls();
  /// What the dialog says beside its fields: the refusal, or the range in use.
  const std::string& message() const { return message_; }

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  /// Applies every field (Enter).
  void OnOK() override;
  void onControlCommand(int id) override;

 private:
  // Applies the controls to the scene: false, with the reason said, when one is refused.
  bool apply();
  void say(std::string text);

  QComboBox* m_quantity = nullptr;
  QComboBox* m_map = nullptr;
  QLineEdit* m_from = nullptr;
  QLineEdit* m_to = nullptr;
  QCheckBox* m_legend = nullptr;
  QLabel* m_message = nullptr;
  std::string message_;
};
