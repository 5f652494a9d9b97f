#pragma once
// A modeless dialog window built from a template: every control created at its
// dialog-unit rectangle, Enter sent as IDOK, Esc and the close box as IDCANCEL.

#include <QDialog>
#include <map>

#include "resources/dialog_templates.h"

/// Receiver of what a dialog window's controls report (the dialog's message map).
class DialogEvents {
 public:
  virtual ~DialogEvents() = default;
  /// A button, radio button or check box was clicked, or IDOK / IDCANCEL arrived.
  virtual void onCommand(int id) = 0;
  /// A slider moved by the user (endScroll false) or the user ended the scroll (true).
  virtual void onScroll(int sliderId, bool endScroll) = 0;
  /// The user changed the selection of a list box.
  virtual void onSelectionChange(int listId) = 0;
  /// The user finished editing a cell of a table.
  virtual void onCellEdited(int tableId, int row, int column) { (void)tableId, (void)row, (void)column; }
};

class DialogWindow : public QDialog {
  Q_OBJECT

 public:
  /// Builds the window and its controls, hidden, as a tool window owned by owner.
  DialogWindow(const dlg::DialogTemplate& dialog, DialogEvents& events, QWidget* owner);

  /// The template the window was built from.
  const dlg::DialogTemplate& dialogTemplate() const { return template_; }

  /// The control with this id, or nullptr.
  QWidget* control(int id) const;

  /// The control with this id as T, or nullptr when missing or of another kind.
  template <class T>
  T* controlAs(int id) const {
    return qobject_cast<T*>(control(id));
  }

  /// Pixel rectangle of a rectangle in this window's dialog units.
  QRect toPixels(int x, int y, int width, int height) const;

  void accept() override;
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* createControl(const dlg::ControlTemplate& control);
  void widenClippedTexts();

  const dlg::DialogTemplate& template_;
  DialogEvents& events_;
  std::map<int, QWidget*> controls_;
};
