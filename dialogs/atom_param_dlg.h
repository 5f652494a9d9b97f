#pragma once
// The atom parameter dialog: radius factor, fill and outline colour of the species
// selected in a sorted list of species names, edited live.

#include <string_view>

#include "dialogs/param_dialog.h"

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

  QSlider* m_lineRSlider = nullptr;
  QSlider* m_lineGSlider = nullptr;
  QSlider* m_lineBSlider = nullptr;
  QSlider* m_fillRSlider = nullptr;
  QSlider* m_fillGSlider = nullptr;
  QSlider* m_fillBSlider = nullptr;
  QLineEdit* m_lineR = nullptr;
  QLineEdit* m_lineG = nullptr;
  QLineEdit* m_lineB = nullptr;
  QLineEdit* m_fillR = nullptr;
  QLineEdit* m_fillG = nullptr;
  QLineEdit* m_fillB = nullptr;
  QListWidget* m_species = nullptr;
  QLineEdit* m_radiusFactor = nullptr;
};
