#include "dialogs/colour_by_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <cmath>
#include <optional>
#include <utility>

#include "model/expression_values.h"
#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

constexpr const char* kNone = "none";
constexpr ColourMap kMaps[] = {ColourMap::Viridis, ColourMap::Plasma, ColourMap::Coolwarm, ColourMap::Rainbow,
                               ColourMap::Grey};
constexpr const char* kMapNames[] = {"viridis", "plasma", "coolwarm", "rainbow", "grey"};

// Numbers as plain text, whatever the locale: the shortest that reads back the same.
QString numberText(double v) { return QString::number(v, 'g', 15); }

std::string shortNumber(double v) { return QString::number(v, 'g', 6).toStdString(); }

std::string trimmed(const QLineEdit* edit) { return edit ? edit->text().trimmed().toStdString() : std::string(); }

// A finite number, the whole text (a point for decimals, whatever the locale).
std::optional<double> finiteNumber(const std::string& text) {
  bool ok = false;
  const double v = QString::fromStdString(text).toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The names the scene's atoms can be coloured by: the derived ones and the file's.
std::vector<std::string> sceneQuantityNames(const SceneState& s) {
  // The names alone, each with an empty column of a frame without atoms.
  Frame names;
  names.quantities.names = s.atomQuantities.names;
  names.quantities.columns.resize(names.quantities.names.size());
  std::vector<std::string> list = quantityNames(names);
  std::erase(list, std::string("species"));  // a label, not a number
  return list;
}

}  // namespace

CColourByDlg::CColourByDlg() : ParamDialog(dlg::colourByTemplate(), cmd::ID_VIEW_COLOUR_BY_DIALOG) {}

void CColourByDlg::DoDataExchange() {
  m_quantity = bind<QComboBox>(dlg::IDC_COLOUR_QUANTITY);
  m_map = bind<QComboBox>(dlg::IDC_COLOUR_MAP);
  m_from = bind<QLineEdit>(dlg::IDC_COLOUR_FROM);
  m_to = bind<QLineEdit>(dlg::IDC_COLOUR_TO);
  m_legend = bind<QCheckBox>(dlg::IDC_COLOUR_LEGEND);
  m_message = bind<QLabel>(dlg::IDC_COLOUR_MESSAGE);
  if (m_message != nullptr) m_message->setWordWrap(true);
  if (m_map != nullptr)
    for (const char* name : kMapNames) m_map->addItem(QString::fromLatin1(name));
}

void CColourByDlg::OnInitDialog() {
  message_.clear();
  refreshControls();
}

void CColourByDlg::refreshControls() {
  if (window() == nullptr) return;
  const SceneState& s = scene();
  const ColourChoice& choice = s.colourChoice;
  if (m_quantity != nullptr) {
    const QSignalBlocker blocker(m_quantity);
    m_quantity->clear();
    m_quantity->addItem(QString::fromLatin1(kNone));
    for (const std::string& name : sceneQuantityNames(s)) m_quantity->addItem(QString::fromStdString(name));
    m_quantity->setEditText(QString::fromStdString(choice.quantity ? choice.quantity->source : kNone));
  }
  if (m_map != nullptr) {
    const QSignalBlocker blocker(m_map);
    for (int k = 0; k < static_cast<int>(std::size(kMaps)); ++k)
      if (kMaps[k] == choice.map) m_map->setCurrentIndex(k);
  }
  if (m_from != nullptr) m_from->setText(choice.range ? numberText(choice.range->low) : QString());
  if (m_to != nullptr) m_to->setText(choice.range ? numberText(choice.range->high) : QString());
  if (m_legend != nullptr) m_legend->setChecked(choice.legend);
  // Unless it is saying what was refused: the range the atoms are coloured over.
  if (message_.empty() && choice.quantity && s.colouring) {
    const std::optional<ColourRange> used = choice.range ? choice.range : choice.kept;
    if (used)
      say("Coloured from " + shortNumber(used->low) + " to " + shortNumber(used->high) +
          (choice.range ? "." : ", the range when chosen, kept for the other frames."));
  }
  if (m_message != nullptr) m_message->setText(QString::fromStdString(message_));
}

void CColourByDlg::say(std::string text) {
  message_ = std::move(text);
  if (m_message != nullptr) m_message->setText(QString::fromStdString(message_));
}

bool CColourByDlg::apply() {
  if (window() == nullptr) return false;
  // Work off the window's thread may be reading the atoms (a search for bonds).
  if (workRunning()) {
    showStatus(kBusyText);
    return false;
  }
  SceneState& s = scene();
  ColourChoice chosen = s.colourChoice;
  const std::string quantity = m_quantity ? m_quantity->currentText().trimmed().toStdString() : std::string();
  if (quantity.empty() || quantity == kNone) {
    chosen.quantity.reset();
  } else if (!chosen.quantity || chosen.quantity->source != quantity) {
    AtomExpression expression;
    if (const std::optional<ExpressionError> error = parseAtomExpression(quantity, expression)) {
      say("Quantity: " + error->describe() + ".");
      return false;
    }
    chosen.quantity = std::move(expression);
  }
  const std::string from = trimmed(m_from), to = trimmed(m_to);
  if (from.empty() && to.empty()) {
    chosen.range.reset();
  } else {
    const std::optional<double> low = finiteNumber(from), high = finiteNumber(to);
    if (!low || !high || !(*low < *high)) {
      say("Range: From and To want two numbers, From below To (both empty: the frame's range), not '" + from +
          "' and '" + to + "'.");
      return false;
    }
    chosen.range = ColourRange{*low, *high};
  }
  if (m_map != nullptr && m_map->currentIndex() >= 0 && m_map->currentIndex() < static_cast<int>(std::size(kMaps)))
    chosen.map = kMaps[m_map->currentIndex()];
  if (m_legend != nullptr) chosen.legend = m_legend->isChecked();
  // Another quantity or range: the frame shown sets the range kept anew.
  const ColourChoice before = s.colourChoice;
  const bool sameValues =
      chosen.quantity.has_value() == before.quantity.has_value() &&
      (!chosen.quantity || chosen.quantity->source == before.quantity->source) &&
      chosen.range.has_value() == before.range.has_value() &&
      (!chosen.range || (chosen.range->low == before.range->low && chosen.range->high == before.range->high));
  if (!sameValues) chosen.kept.reset();
  s.colourChoice = std::move(chosen);
  AtomColours colours;
  if (const std::optional<ExpressionError> error = colourSceneAsChosen(s, colours)) {
    // A name the atoms lack: the list of the names they have is in the error.
    s.colourChoice = before;
    say("Quantity: " + error->describe() + ".");
    return false;
  }
  message_.clear();
  showStatus(s.colourChoice.quantity ? notFiniteNotice(s.colourChoice.quantity->source, colours.notFinite) : "");
  sendCommand(cmd::ID_REDRAW);
  return true;
}

void CColourByDlg::OnOK() {
  // A refused text stays in its field to be put right.
  if (apply()) refreshControls();
}

void CColourByDlg::onControlCommand(int id) {
  if (id == dlg::IDC_COLOUR_APPLY || id == dlg::IDC_COLOUR_QUANTITY || id == dlg::IDC_COLOUR_MAP ||
      id == dlg::IDC_COLOUR_LEGEND)
    OnOK();
}
