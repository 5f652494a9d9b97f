/*
 * Opens and closes a dialog's window and passes its control events to the derived class's
 * handlers. Create builds the window, binds the controls, then fills them; from then on events
 * arrive through the DialogEvents overrides, which drop them while window_ is null.
 */
#include "dialogs/param_dialog.h"

#include "platform/shell_hooks.h"
#include "resources/dialog_ids.h"

ParamDialog::ParamDialog(const dlg::DialogTemplate& dialog, int toggleCommand)
    : template_(dialog), toggleCommand_(toggleCommand) {}

ParamDialog::~ParamDialog() = default;  // the owner widget deletes any window left

bool ParamDialog::Create(QWidget* owner) {
  if (owner == nullptr) return false;
  DestroyWindow();  // never two windows of one dialog
  window_ = new DialogWindow(template_, *this, owner);
  // Binding comes first because filling works through the bound control pointers.
  DoDataExchange();
  OnInitDialog();
  return window_ != nullptr;
}

void ParamDialog::DestroyWindow() {
  DialogWindow* window = window_;
  if (window == nullptr) return;
  // Cleared before hiding, so events raised while the window goes away are ignored.
  window_ = nullptr;
  window->hide();
  window->deleteLater();
}

void ParamDialog::destroyWindowNow() {
  DialogWindow* window = window_;
  window_ = nullptr;
  // Must not run inside a control's own handler, since the sender dies here.
  delete window;
}

void ParamDialog::onCommand(int id) {
  if (window_ == nullptr) return;
  if (id == dlg::IDOK)
    OnOK();
  else if (id == dlg::IDCANCEL)
    OnCancel();
  else
    onControlCommand(id);
}

void ParamDialog::onScroll(int sliderId, bool endScroll) {
  if (window_ != nullptr) onSliderScroll(sliderId, endScroll);
}

void ParamDialog::onSelectionChange(int listId) {
  if (window_ != nullptr) onListSelection(listId);
}

void ParamDialog::onCellEdited(int tableId, int row, int column) {
  if (window_ != nullptr) onTableEdit(tableId, row, column);
}

void ParamDialog::OnCancel() { sendCommand(toggleCommand_); }
