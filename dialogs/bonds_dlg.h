#pragma once
// The Bonds dialog: whether bonds are shown, the radius of the sticks, and a table of the
// species pairs with the bond length the user set for each (empty: the elements' rule,
// shown beside it). Applied as they are entered; the settings are the session's, not
// the parameter file's.

#include "dialogs/param_dialog.h"

class QCheckBox;
class QLineEdit;
class QTableWidget;

class CBondsDlg : public ParamDialog {
 public:
  CBondsDlg();

  /// Copies the scene's settings into the controls, raising no notification.
  void refreshControls();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  /// Applies the stick radius (Enter).
  void OnOK() override;
  void onControlCommand(int id) override;
  void onTableEdit(int tableId, int row, int column) override;

 private:
  QCheckBox* m_show = nullptr;
  QLineEdit* m_radius = nullptr;
  QTableWidget* m_lengths = nullptr;
};
