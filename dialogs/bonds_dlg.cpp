#include "dialogs/bonds_dlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>

#include "model/scene_bonds.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// The columns of the table.
enum Column { kFirst, kSecond, kLength, kRule };

// The entry's name bytes as stored in the scene; the shown text may differ for names
// that are not UTF-8.
constexpr int kNameRole = Qt::UserRole;

std::string storedName(int species) {
  const char* name = scene().speciesName[species];
  return {name, strnlen(name, kSpeciesNameSize)};
}

// Numbers as plain text, whatever the locale: the shortest that reads back the same.
QString numberText(double v) { return QString::number(v, 'g', 15); }

// A positive finite number, the whole text (a point for decimals, whatever the locale).
std::optional<double> positiveNumber(const QString& text) {
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v) || !(v > 0.0)) return std::nullopt;
  return v;
}

QTableWidgetItem* fixedItem(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

QTableWidgetItem* nameItem(const std::string& name) {
  QTableWidgetItem* item = fixedItem(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  item->setData(kNameRole, QByteArray(name.data(), static_cast<qsizetype>(name.size())));
  return item;
}

std::string nameOf(const QTableWidgetItem* item) {
  const QByteArray bytes = item ? item->data(kNameRole).toByteArray() : QByteArray();
  return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

CBondsDlg::CBondsDlg() : ParamDialog(dlg::bondsTemplate(), cmd::ID_VIEW_BONDS_DIALOG) {}

void CBondsDlg::DoDataExchange() {
  m_show = bind<QCheckBox>(dlg::IDC_SHOW_BONDS);
  m_radius = bind<QLineEdit>(dlg::IDC_BOND_RADIUS_EDIT);
  m_lengths = bind<QTableWidget>(dlg::IDC_BOND_LENGTHS);
}

void CBondsDlg::OnInitDialog() { refreshControls(); }

void CBondsDlg::refreshControls() {
  if (window() == nullptr) return;
  const SceneState& s = scene();
  if (m_show != nullptr) m_show->setChecked(s.showBonds);
  if (m_radius != nullptr) m_radius->setText(numberText(s.bondRadius));
  if (m_lengths == nullptr) return;
  const QSignalBlocker blocker(m_lengths);
  // Every pair of the species once, in the species' order.
  const int last = std::min(s.lastSpecies, kSpeciesCapacity - 1);
  m_lengths->setRowCount(0);
  m_lengths->setRowCount((last + 1) * (last + 2) / 2);
  int row = 0;
  for (int i = 0; i <= last; ++i)
    for (int j = i; j <= last; ++j, ++row) {
      const std::string first = storedName(i), second = storedName(j);
      const std::optional<double> set = pairBondLength(s.bondLengths, first, second);
      const std::optional<double> rule = elementBondLength(first, second);
      m_lengths->setItem(row, kFirst, nameItem(first));
      m_lengths->setItem(row, kSecond, nameItem(second));
      m_lengths->setItem(row, kLength, new QTableWidgetItem(set ? numberText(*set) : QString()));
      m_lengths->setItem(row, kRule, fixedItem(rule ? QString::number(*rule, 'f', 2) : QStringLiteral("none")));
    }
}

void CBondsDlg::OnOK() {
  if (window() == nullptr || m_radius == nullptr) return;
  if (const std::optional<double> radius = positiveNumber(m_radius->text())) {
    scene().bondRadius = *radius;
    sendCommand(cmd::ID_REDRAW);
  } else {
    showStatus("The stick radius wants a positive number, not '" + m_radius->text().trimmed().toStdString() + "'.");
  }
  refreshControls();
}

void CBondsDlg::onControlCommand(int id) {
  if (id == dlg::IDC_SHOW_BONDS) {
    sendCommand(cmd::ID_VIEW_SHOW_BONDS);
  } else if (id == dlg::IDC_INITIALIZE) {
    scene().bondRadius = kDefaultBondRadius;
    if (storeBondLengths(scene(), {})) sendCommand(cmd::ID_VIEW_FIND_BONDS);
    sendCommand(cmd::ID_REDRAW);
  }
  refreshControls();  // does nothing if the command closed this dialog
}

void CBondsDlg::onTableEdit(int tableId, int row, int column) {
  if (tableId != dlg::IDC_BOND_LENGTHS || column != kLength || m_lengths == nullptr) return;
  QTableWidgetItem* item = m_lengths->item(row, column);
  if (item == nullptr) return;
  const QString text = item->text().trimmed();
  const std::optional<double> length = positiveNumber(text);
  const std::string first = nameOf(m_lengths->item(row, kFirst)), second = nameOf(m_lengths->item(row, kSecond));
  SceneState& s = scene();
  if (!text.isEmpty() && !length)
    showStatus("A bond length wants a positive number (empty: by elements), not '" + text.toStdString() + "'.");
  else if (storeBondLengths(s, withPairBondLength(s.bondLengths, first, second, length)))
    sendCommand(cmd::ID_VIEW_FIND_BONDS);
  // The cell shows what counts now (a refused text gives way to the length before it);
  // only this cell changes, as the table is still delivering its edit.
  const std::optional<double> set = pairBondLength(scene().bondLengths, first, second);
  const QSignalBlocker blocker(m_lengths);
  item->setText(set ? numberText(*set) : QString());
}
