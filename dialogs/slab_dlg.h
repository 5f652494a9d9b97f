#pragma once
// The Slab dialog: only the atoms within a slab are shown, in every frame of the file.
// The check box turns the slab on and off, Enter applies the numbers typed, and the
// slider moves the slab across the frame's atoms as it is dragged.

#include <array>
#include <functional>
#include <optional>

#include "dialogs/param_dialog.h"
#include "model/atom_filter.h"

class QCheckBox;
class QLineEdit;
class QSlider;

/// What the Slab dialog works on; the window's file of frames installs them.
struct SlabHooks {
  /// The slab applied now (none: every atom is shown). Default: none.
  std::function<std::optional<Slab>()> shown;
  /// The box round every atom of the frame shown. Default: none.
  std::function<std::optional<AtomBox>()> frameBox;
  /// Applies a slab (none: all atoms); false when it could not be. Default: false.
  std::function<bool(std::optional<Slab>)> apply;
};

/// The installed hooks (replace members to install).
SlabHooks& slabHooks();

class CSlabDlg : public ParamDialog {
 public:
  CSlabDlg();

  /// Shows whether a slab is applied and where the slider stands; the numbers typed stay.
  void refreshControls();

 protected:
  void DoDataExchange() override;
  void OnInitDialog() override;
  /// Applies the numbers typed and turns the slab on (Enter).
  void OnOK() override;
  void onControlCommand(int id) override;
  void onSliderScroll(int sliderId, bool endScroll) override;

 private:
  // The slab the controls describe; none, with the reason in the status bar, when a
  // number is wrong.
  std::optional<Slab> typedSlab() const;
  void showSlab(const Slab& slab);
  void placeSlider(const Slab& slab);
  void apply(std::optional<Slab> slab);

  QCheckBox* m_on = nullptr;
  std::array<QLineEdit*, 3> m_normal{};
  QLineEdit* m_offset = nullptr;
  QLineEdit* m_width = nullptr;
  QSlider* m_slider = nullptr;
  std::optional<Slab> last_;  // what the controls showed when the window closed
};
