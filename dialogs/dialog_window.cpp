#include "dialogs/dialog_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QHeaderView>
#include <algorithm>

#include "dialogs/dialog_units.h"
#include "dialogs/end_scroll_slider.h"
#include "resources/dialog_ids.h"

using dlg::ControlKind;

DialogWindow::DialogWindow(const dlg::DialogTemplate& dialog, DialogEvents& events, QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      template_(dialog),
      events_(events) {
  setModal(false);
  setFont(dialogFont());
  setWindowTitle(QString::fromUtf8(dialog.caption));
  setSizeGripEnabled(false);
  const QRect client = toPixels(0, 0, dialog.width, dialog.height);
  setFixedSize(client.size());
  // Creation order is the tab order, as in the template.
  for (const dlg::ControlTemplate& control : dialog.controls) {
    QWidget* widget = createControl(control);
    widget->setGeometry(toPixels(control.x, control.y, control.width, control.height));
    if (control.hidden) widget->setHidden(true);
    if (control.id != dlg::IDC_STATIC) controls_.emplace(control.id, widget);
  }
  widenClippedTexts();
}

// The stand-in font is wider than the one the templates were drawn for, so some texts
// would be clipped. A left-aligned text control may grow to the right into empty room,
// up to the next visible control beside it or the dialog's edge; nothing else moves.
void DialogWindow::widenClippedTexts() {
  const QList<QWidget*> children = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  for (QWidget* widget : children) {
    const auto* label = qobject_cast<QLabel*>(widget);
    const bool leftText = (label != nullptr && (label->alignment() & Qt::AlignLeft)) ||
                          qobject_cast<QRadioButton*>(widget) != nullptr || qobject_cast<QCheckBox*>(widget) != nullptr;
    if (!leftText || widget->isHidden()) continue;
    const QRect r = widget->geometry();
    const int needed = widget->sizeHint().width();
    if (needed <= r.width()) continue;
    int limit = width();
    for (const QWidget* other : children) {
      if (other == widget || other->isHidden()) continue;
      const QRect o = other->geometry();
      const bool beside = o.top() <= r.bottom() && o.bottom() >= r.top();
      if (beside && o.left() >= r.right()) limit = std::min(limit, o.left());
    }
    widget->resize(std::max(r.width(), std::min(needed, limit - r.left())), r.height());
  }
}

QRect DialogWindow::toPixels(int x, int y, int width, int height) const {
  return dialogRectToPixels(x, y, width, height, dialogBaseUnits(font()));
}

QWidget* DialogWindow::control(int id) const {
  const auto found = controls_.find(id);
  return found == controls_.end() ? nullptr : found->second;
}

QWidget* DialogWindow::createControl(const dlg::ControlTemplate& control) {
  const QString text = QString::fromUtf8(control.text);
  const int id = control.id;
  switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::LabelCentred: {
      auto* label = new QLabel(text, this);
      const Qt::Alignment horizontal = control.kind == ControlKind::Label ? Qt::AlignLeft : Qt::AlignHCenter;
      label->setAlignment(horizontal | Qt::AlignTop);
      label->setTextFormat(Qt::PlainText);
      return label;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(text, this);
      radio->setFocusPolicy(Qt::ClickFocus);
      connect(radio, &QAbstractButton::clicked, this, [this, id] { events_.onCommand(id); });
      return radio;
    }
    case ControlKind::CheckBox: {
      auto* check = new QCheckBox(text, this);
      check->setFocusPolicy(Qt::StrongFocus);
      connect(check, &QAbstractButton::clicked, this, [this, id] { events_.onCommand(id); });
      return check;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(text, this);
      button->setFocusPolicy(control.hidden ? Qt::NoFocus : Qt::StrongFocus);
      if (id == dlg::IDOK) button->setDefault(true);
      connect(button, &QAbstractButton::clicked, this, [this, id] { events_.onCommand(id); });
      return button;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(this);
      edit->setFrame(true);
      return edit;
    }
    case ControlKind::SliderH:
    case ControlKind::SliderV: {
      const bool vertical = control.kind == ControlKind::SliderV;
      auto* slider = new EndScrollSlider(vertical ? Qt::Vertical : Qt::Horizontal, this);
      slider->setFocusPolicy(Qt::StrongFocus);
      slider->setTickPosition(vertical ? QSlider::TicksLeft : QSlider::TicksAbove);
      if (vertical) {
        // Lowest value at the top, and Up moves the thumb up.
        slider->setInvertedAppearance(true);
        slider->setInvertedControls(true);
      }
      connect(slider, &QAbstractSlider::actionTriggered, this, [this, id](int) { events_.onScroll(id, false); });
      slider->onEndScroll = [this, id] { events_.onScroll(id, true); };
      return slider;
    }
    case ControlKind::ListBox: {
      auto* list = new QListWidget(this);
      list->setSelectionMode(QAbstractItemView::SingleSelection);
      list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
      list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      list->setSortingEnabled(true);
      list->setFocusPolicy(Qt::StrongFocus);
      // After the selection itself has changed (the current row changes before it).
      connect(list, &QListWidget::itemSelectionChanged, this, [this, id] { events_.onSelectionChange(id); });
      return list;
    }
    case ControlKind::Table: {
      const QStringList headers = text.split(QLatin1Char('|'));
      auto* table = new QTableWidget(0, static_cast<int>(headers.size()), this);
      table->setHorizontalHeaderLabels(headers);
      table->verticalHeader()->setVisible(false);
      table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
      table->setSelectionMode(QAbstractItemView::SingleSelection);
      table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
      table->setFocusPolicy(Qt::StrongFocus);
      // Reported once an edit is committed; the dialog fills its cells with the signals blocked.
      connect(table, &QTableWidget::itemChanged, this,
              [this, id](QTableWidgetItem* item) { events_.onCellEdited(id, item->row(), item->column()); });
      return table;
    }
    case ControlKind::ComboBox:
    case ControlKind::DropDownList: {
      auto* combo = new QComboBox(this);
      combo->setEditable(control.kind == ControlKind::ComboBox);
      combo->setInsertPolicy(QComboBox::NoInsert);  // a typed text is applied, not added
      combo->setMaxVisibleItems(16);
      combo->setFocusPolicy(Qt::StrongFocus);
      // An entry chosen from the list; a typed text is applied by Enter (IDOK).
      connect(combo, &QComboBox::activated, this, [this, id](int) { events_.onCommand(id); });
      return combo;
    }
  }
  return new QWidget(this);
}

void DialogWindow::keyPressEvent(QKeyEvent* event) {
  const bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // The default OK button is hidden; Enter still applies (and never closes).
    event->accept();
    events_.onCommand(dlg::IDOK);
    return;
  }
  if (plain && event->key() == Qt::Key_Escape) {
    event->accept();
    events_.onCommand(dlg::IDCANCEL);
    return;
  }
  QDialog::keyPressEvent(event);
}

// Every way of closing is the dialog's close request; it decides whether the window goes.
void DialogWindow::accept() { events_.onCommand(dlg::IDOK); }
void DialogWindow::reject() { events_.onCommand(dlg::IDCANCEL); }
