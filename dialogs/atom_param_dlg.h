#pragma once
// The atom parameter dialog: radius factor, fill and outline colour of the species
// selected in a sorted list of species names, edited live.

#include <string_view>

#include "dialogs/param_dialog.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QSlider;

class CAtomParamDlg : public ParamDialog {
 public:
  CAtomParamDlg();

  /// Index of the species with exactly this name, or -1 after the message
  /// "Fatal Error in str2n() in AtomParamDlg".
  static int str2n(std::string_view name);

  /// Shows the selected species' values in the edits and sliders, raising no notification.
  void showSpecies();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  void OnOK() override;
  void onControlCommand(int id) override;
  void onSliderScroll(int sliderId, bool endScroll) override;
  void onListSelection(int listId) override;

 private:
  /// The species of the selected list entry (an empty name when none), via str2n.
  int selectedSpecies() const;

  QSlider* m_lineRSlider = nullptr;  // 1048
  QSlider* m_lineGSlider = nullptr;  // 1049
  QSlider* m_lineBSlider = nullptr;  // 1050
  QSlider* m_fillRSlider = nullptr;  // 1058
  QSlider* m_fillGSlider = nullptr;  // 1059
  QSlider* m_fillBSlider = nullptr;  // 1060
  QLineEdit* m_lineR = nullptr;      // 1051
  QLineEdit* m_lineG = nullptr;      // 1052
  QLineEdit* m_lineB = nullptr;      // 1053
  QLineEdit* m_fillR = nullptr;      // 1055
  QLineEdit* m_fillG = nullptr;      // 1056
  QLineEdit* m_fillB = nullptr;      // 1057
  QListWidget* m_species = nullptr;  // 1047
  QLineEdit* m_radiusFactor = nullptr;  // 1054
  QCheckBox* m_shown = nullptr;         // 1061
};
