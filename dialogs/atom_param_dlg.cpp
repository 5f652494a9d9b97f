/*
 * Edits the colours, radius factor and visibility of one species at a time, directly in the shared
 * scene. The selected list row is the only record of which species is meant: the handlers turn its
 * stored name back into an index through selectedSpecies before they use the per-species arrays.
 * Typed values reach the scene in OnOK, while the check box and a finished slider movement write
 * at once; each then asks for a redraw. DoDataExchange has to bind the controls before
 * OnInitDialog fills them.
 */
#include "dialogs/atom_param_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <string>

#include "dialogs/control_text.h"
#include "model/visibility.h"
#include "model/name_table.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// The entry's name bytes as stored in the scene; the shown text may differ for names
// that are not UTF-8.
constexpr int kNameRole = Qt::UserRole;

std::string_view storedName(int species) { return speciesNameOf(scene(), species); }

}  // namespace

CAtomParamDlg::CAtomParamDlg() : ParamDialog(dlg::atomParamTemplate(), cmd::ID_OPTION_ATOM_PARAMS) {}

// Finds a species index by comparing name bytes; of two species with the same name the lower index
// wins. lastSpecies is itself a valid index, hence the <=, and the clamp keeps the scan within the
// capacity. A miss shows the message and returns -1, on which the callers give up.
int CAtomParamDlg::str2n(std::string_view name) {
  const int last = std::min(scene().lastSpecies, kSpeciesCapacity - 1);
  for (int i = 0; i <= last; ++i)
    if (storedName(i) == name) return i;
  showMessage({MessageKind::App, "Zelto", "Fatal Error in str2n() in AtomParamDlg"});
  return -1;
}

void CAtomParamDlg::DoDataExchange() {
  m_lineRSlider = bind<QSlider>(dlg::IDC_LINE_R_SLIDER);
  m_lineGSlider = bind<QSlider>(dlg::IDC_LINE_G_SLIDER);
  m_lineBSlider = bind<QSlider>(dlg::IDC_LINE_B_SLIDER);
  m_fillRSlider = bind<QSlider>(dlg::IDC_FILL_R_SLIDER);
  m_fillGSlider = bind<QSlider>(dlg::IDC_FILL_G_SLIDER);
  m_fillBSlider = bind<QSlider>(dlg::IDC_FILL_B_SLIDER);
  m_lineR = bind<QLineEdit>(dlg::IDC_LINE_R_EDIT);
  m_lineG = bind<QLineEdit>(dlg::IDC_LINE_G_EDIT);
  m_lineB = bind<QLineEdit>(dlg::IDC_LINE_B_EDIT);
  m_fillR = bind<QLineEdit>(dlg::IDC_FILL_R_EDIT);
  m_fillG = bind<QLineEdit>(dlg::IDC_FILL_G_EDIT);
  m_fillB = bind<QLineEdit>(dlg::IDC_FILL_B_EDIT);
  m_species = bind<QListWidget>(dlg::IDC_SPECIES_LIST);
  m_radiusFactor = bind<QLineEdit>(dlg::IDC_RADIUS_FACTOR_EDIT);
  m_shown = bind<QCheckBox>(dlg::IDC_SPECIES_SHOWN);
}

void CAtomParamDlg::OnInitDialog() {
  for (QSlider* slider : {m_lineRSlider, m_lineGSlider, m_lineBSlider, m_fillRSlider, m_fillGSlider, m_fillBSlider})
    setSliderRange(slider, 0, 255, 16);
  if (m_species != nullptr) {
    // Filling the list and selecting its first row would emit selection signals; they are held
    // back, and the showSpecies call below fills the controls once.
    const QSignalBlocker blocker(m_species);
    const int last = std::min(scene().lastSpecies, kSpeciesCapacity - 1);
    for (int i = 0; i <= last; ++i) {
      const std::string_view name = storedName(i);
      auto* item = new QListWidgetItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
      // Sorting separates row numbers from species indices, so each item carries its name bytes
      // for the lookup.
      item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
      m_species->addItem(item);  // the list keeps itself sorted
    }
    if (m_species->count() > 0) m_species->setCurrentRow(0);
  }
  showSpecies();
}

// With no list or no selected row the lookup still runs, with an empty name, so str2n shows its
// message unless a species is stored under that name.
int CAtomParamDlg::selectedSpecies() const {
  QByteArray name;
  if (m_species != nullptr) {
    const QList<QListWidgetItem*> selected = m_species->selectedItems();
    if (!selected.isEmpty()) name = selected.front()->data(kNameRole).toByteArray();
  }
  return str2n(std::string_view(name.constData(), static_cast<size_t>(name.size())));
}

// Copies from the scene to the controls, never back, so numbers typed but not yet applied are
// overwritten. When no species is found the controls stay as they are.
void CAtomParamDlg::showSpecies() {
  if (window() == nullptr) return;
  const int i = selectedSpecies();
  if (i < 0) return;
  const SceneState& s = scene();
  setIntText(m_lineR, s.lineR[i]);
  setIntText(m_lineG, s.lineG[i]);
  setIntText(m_lineB, s.lineB[i]);
  setIntText(m_fillR, s.fillR[i]);
  setIntText(m_fillG, s.fillG[i]);
  setIntText(m_fillB, s.fillB[i]);
  setNumberText(m_radiusFactor, s.radiusFactor[i]);
  setSliderPosition(m_lineRSlider, s.lineR[i]);
  setSliderPosition(m_lineGSlider, s.lineG[i]);
  setSliderPosition(m_lineBSlider, s.lineB[i]);
  setSliderPosition(m_fillRSlider, s.fillR[i]);
  setSliderPosition(m_fillGSlider, s.fillG[i]);
  setSliderPosition(m_fillBSlider, s.fillB[i]);
  if (m_shown != nullptr) {
    // setChecked emits signals when the state changes; blocked, they cannot be taken for the user
    // changing the visibility.
    const QSignalBlocker blocker(m_shown);
    m_shown->setChecked(!isSpeciesHidden(s, i));
  }
}

void CAtomParamDlg::OnOK() {
  if (window() == nullptr) return;
  const int i = selectedSpecies();
  if (i < 0) return;
  SceneState& s = scene();
  s.lineR[i] = intText(m_lineR);
  s.lineG[i] = intText(m_lineG);
  s.lineB[i] = intText(m_lineB);
  s.fillR[i] = intText(m_fillR);
  s.fillG[i] = intText(m_fillG);
  s.fillB[i] = intText(m_fillB);
  s.radiusFactor[i] = numberText(m_radiusFactor);
  // Reads the stored values back, which also moves the sliders to the numbers just typed.
  showSpecies();
  sendCommand(cmd::ID_REDRAW);
}

void CAtomParamDlg::onControlCommand(int id) {
  if (id == dlg::IDC_SPECIES_SHOWN && m_shown != nullptr) {
    const int i = selectedSpecies();
    if (i < 0) return;
    // Shown or hidden at once, as the view dialog's axes check box does.
    setSpeciesHidden(scene(), i, !m_shown->isChecked());
    sendCommand(cmd::ID_REDRAW);
  } else if (id == dlg::IDC_INITIALIZE || id == dlg::IDC_ELEMENT_COLOURS) {
    // The command does the work on the scene; the controls are then filled again from whatever it
    // left there.
    sendCommand(id == dlg::IDC_INITIALIZE ? cmd::ID_OPTION_INIT_ATOM : cmd::ID_OPTION_ELEMENT_COLOURS);
    showSpecies();  // does nothing if the command closed this dialog
  }
}

void CAtomParamDlg::onListSelection(int listId) {
  if (listId == dlg::IDC_SPECIES_LIST) showSpecies();
}

void CAtomParamDlg::onSliderScroll(int sliderId, bool endScroll) {
  // The lookup runs for every notification, before the scroll code is looked at.
  const int i = selectedSpecies();
  // Notifications during a drag end here, so the scene is written and redrawn only when the scroll
  // ends.
  if (i < 0 || !endScroll) return;
  SceneState& s = scene();
  struct Binding {
    int sliderId;
    QSlider* slider;
    QLineEdit* edit;
    int* component;
  };
  // Built on each call because the component pointers depend on the selected species.
  const Binding bindings[] = {
      {dlg::IDC_LINE_R_SLIDER, m_lineRSlider, m_lineR, &s.lineR[i]},
      {dlg::IDC_LINE_G_SLIDER, m_lineGSlider, m_lineG, &s.lineG[i]},
      {dlg::IDC_LINE_B_SLIDER, m_lineBSlider, m_lineB, &s.lineB[i]},
      {dlg::IDC_FILL_R_SLIDER, m_fillRSlider, m_fillR, &s.fillR[i]},
      {dlg::IDC_FILL_G_SLIDER, m_fillGSlider, m_fillG, &s.fillG[i]},
      {dlg::IDC_FILL_B_SLIDER, m_fillBSlider, m_fillB, &s.fillB[i]},
  };
  for (const Binding& b : bindings) {
    if (b.sliderId == sliderId && b.slider != nullptr) {
      *b.component = b.slider->value();
      // Only the moved slider's own edit is rewritten, unlike in showSpecies, so numbers typed in
      // the other edits and not yet applied survive.
      setIntText(b.edit, *b.component);
    }
  }
  sendCommand(cmd::ID_REDRAW);
}
