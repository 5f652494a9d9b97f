#include "dialogs/slab_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/control_text.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// Slider steps across the frame's atoms.
constexpr int kSliderSteps = 1000;

// Numbers as plain text, whatever the locale: the shortest that reads back the same.
QString numberText(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// The offsets a slab of this normal takes across the frame's atoms, low to high.
std::optional<std::array<double, 2>> offsetRange(const Slab& slab) {
  const std::function<std::optional<AtomBox>()>& box = slabHooks().frameBox;
  const std::optional<AtomBox> atoms = box ? box() : std::nullopt;
  if (!atoms) return std::nullopt;
  return offsetsAcross(*atoms, slab.normal);
}

// A slab through the middle of the frame's atoms along z, a fifth of their depth wide.
Slab middleSlab() {
  Slab slab;
  if (const std::optional<std::array<double, 2>> range = offsetRange(slab)) {
    slab.offset = ((*range)[0] + (*range)[1]) / 2;
    slab.width = ((*range)[1] - (*range)[0]) / 5;
  }
  if (!(slab.width > 0.0)) slab.width = 1.0;
  return slab;
}

}  // namespace

SlabHooks& slabHooks() {
  static SlabHooks hooks;
  return hooks;
}

CSlabDlg::CSlabDlg() : ParamDialog(dlg::slabTemplate(), cmd::ID_VIEW_SLAB_DIALOG) {}

void CSlabDlg::DoDataExchange() {
  m_on = bind<QCheckBox>(dlg::IDC_SLAB_ON);
  m_normal = {bind<QLineEdit>(dlg::IDC_SLAB_NX), bind<QLineEdit>(dlg::IDC_SLAB_NY), bind<QLineEdit>(dlg::IDC_SLAB_NZ)};
  m_offset = bind<QLineEdit>(dlg::IDC_SLAB_OFFSET);
  m_width = bind<QLineEdit>(dlg::IDC_SLAB_WIDTH);
  m_slider = bind<QSlider>(dlg::IDC_SLAB_OFFSET_SLIDER);
}

void CSlabDlg::OnInitDialog() {
  setSliderRange(m_slider, 0, kSliderSteps, kSliderSteps / 10);
  const std::optional<Slab> shown = slabHooks().shown ? slabHooks().shown() : std::nullopt;
  showSlab(shown ? *shown : last_ ? *last_ : middleSlab());
  refreshControls();
}

void CSlabDlg::refreshControls() {
  if (window() == nullptr) return;
  const std::optional<Slab> shown = slabHooks().shown ? slabHooks().shown() : std::nullopt;
  if (m_on != nullptr) {
    const QSignalBlocker blocker(m_on);
    m_on->setChecked(shown.has_value());
  }
  // A slider being dragged stays under the pointer.
  if (shown && (m_slider == nullptr || !m_slider->isSliderDown())) placeSlider(*shown);
}

void CSlabDlg::showSlab(const Slab& slab) {
  for (std::size_t k = 0; k < 3; ++k)
    if (m_normal[k] != nullptr) m_normal[k]->setText(numberText(slab.normal[k]));
  if (m_offset != nullptr) m_offset->setText(numberText(slab.offset));
  if (m_width != nullptr) m_width->setText(numberText(slab.width));
  last_ = slab;
  placeSlider(slab);
}

void CSlabDlg::placeSlider(const Slab& slab) {
  const std::optional<std::array<double, 2>> range = offsetRange(slab);
  if (m_slider == nullptr) return;
  m_slider->setEnabled(range.has_value());
  if (!range) return;
  const double span = (*range)[1] - (*range)[0];
  const double at = span > 0.0 ? (slab.offset - (*range)[0]) / span : 0.5;
  setSliderPosition(m_slider, static_cast<int>(std::lround(std::clamp(at, 0.0, 1.0) * kSliderSteps)));
}

std::optional<Slab> CSlabDlg::typedSlab() const {
  // Each number whole, finite, a point for decimals whatever the locale.
  const auto read = [](const QLineEdit* edit, const char* what) -> std::optional<double> {
    const QString text = edit != nullptr ? edit->text().trimmed() : QString();
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && std::isfinite(v)) return v;
    showStatus(std::string("The slab's ") + what + " wants a number, not '" + text.toStdString() + "'.");
    return std::nullopt;
  };
  Slab slab;
  const char* const axes[3] = {"NX", "NY", "NZ"};
  for (std::size_t k = 0; k < 3; ++k) {
    const std::optional<double> v = read(m_normal[k], axes[k]);
    if (!v) return std::nullopt;
    slab.normal[k] = *v;
  }
  const std::optional<double> offset = read(m_offset, "offset");
  if (!offset) return std::nullopt;
  const std::optional<double> width = read(m_width, "width");
  if (!width) return std::nullopt;
  if (slab.normal[0] == 0.0 && slab.normal[1] == 0.0 && slab.normal[2] == 0.0) {
    showStatus("The slab's normal NX, NY, NZ must not be zero.");
    return std::nullopt;
  }
  if (!(*width > 0.0)) {
    showStatus("The slab's width wants a number above zero, not '" + m_width->text().trimmed().toStdString() + "'.");
    return std::nullopt;
  }
  slab.offset = *offset;
  slab.width = *width;
  return slab;
}

void CSlabDlg::apply(std::optional<Slab> slab) {
  if (slabHooks().apply) slabHooks().apply(slab);
  refreshControls();  // the check box says what is shown, applied or not
}

void CSlabDlg::OnOK() {
  if (window() == nullptr) return;
  const std::optional<Slab> slab = typedSlab();
  if (!slab) return;  // said in the status bar; nothing changes
  last_ = slab;
  placeSlider(*slab);
  apply(slab);
}

void CSlabDlg::onControlCommand(int id) {
  if (id != dlg::IDC_SLAB_ON || m_on == nullptr) return;
  if (!m_on->isChecked()) return apply(std::nullopt);
  const std::optional<Slab> slab = typedSlab();
  if (!slab) return refreshControls();  // the box unticks again
  last_ = slab;
  apply(slab);
}

void CSlabDlg::onSliderScroll(int sliderId, bool endScroll) {
  (void)endScroll;  // every step shows: the slab moves through the atoms as it is dragged
  if (sliderId != dlg::IDC_SLAB_OFFSET_SLIDER || m_slider == nullptr || m_offset == nullptr) return;
  Slab slab = last_ ? *last_ : middleSlab();
  const std::optional<std::array<double, 2>> range = offsetRange(slab);
  if (!range) return;
  // Six digits: the edit shows what is applied, and it reads well.
  // The position the drag reached (the value follows after this notification).
  const double at = (*range)[0] + ((*range)[1] - (*range)[0]) * m_slider->sliderPosition() / kSliderSteps;
  slab.offset = QString::number(at, 'g', 6).toDouble();
  m_offset->setText(numberText(slab.offset));
  last_ = slab;
  if (m_on != nullptr && m_on->isChecked()) apply(slab);
}
