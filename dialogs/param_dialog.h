#pragma once
// What the three parameter dialogs share: one object for the whole run whose window is
// created from its template on opening and destroyed on closing, the hidden default
// OK button, and the close request that goes through the dialog's toggle command.

#include <QPointer>
#include <algorithm>
#include <vector>

#include "dialogs/dialog_window.h"

class ParamDialog : public DialogEvents {
 public:
  /// Records the template and the toggle command; creates no window.
  ParamDialog(const dlg::DialogTemplate& dialog, int toggleCommand);
  ~ParamDialog() override;
  ParamDialog(const ParamDialog&) = delete;
  ParamDialog& operator=(const ParamDialog&) = delete;

  /// Creates the window (hidden) owned by owner, binds the controls and fills them.
  /// False when there is no owner: the dialog then stays closed.
  bool Create(QWidget* owner);

  /// Destroys the window, if any; deletion is deferred so that a control may close
  /// its own dialog from inside its handler.
  void DestroyWindow();

  /// Destroys the window, if any, at once (program end).
  void destroyWindowNow();

  /// The current window, or nullptr while closed.
  DialogWindow* window() const { return window_; }

  /// The template this dialog is created from.
  const dlg::DialogTemplate& dialogTemplate() const { return template_; }

  /// Ids the dialog asked its window for that the window lacks, or holds as another
  /// kind of control; empty while the dialog and its template agree.
  const std::vector<int>& unboundIds() const { return unboundIds_; }

  /// The dialog's command map: IDOK applies, IDCANCEL asks to close, the rest is the
  /// dialog's own. Does nothing while there is no window.
  void onCommand(int id) override;
  void onScroll(int sliderId, bool endScroll) override;
  void onSelectionChange(int listId) override;
  void onCellEdited(int tableId, int row, int column) override;

 protected:
  /// Binds each control member to its control of the new window.
  virtual void DoDataExchange() = 0;
  /// Fills the controls of the new window.
  virtual void OnInitDialog() = 0;
  /// Applies the controls to the scene; never closes.
  virtual void OnOK() = 0;
  /// Close request: sends the dialog's toggle command (dropped while disabled).
  virtual void OnCancel();
  /// Commands other than IDOK and IDCANCEL.
  virtual void onControlCommand(int id) { (void)id; }
  /// Slider notifications (see DialogEvents).
  virtual void onSliderScroll(int sliderId, bool endScroll) { (void)sliderId, (void)endScroll; }
  /// List selection changes.
  virtual void onListSelection(int listId) { (void)listId; }
  /// A table cell the user edited.
  virtual void onTableEdit(int tableId, int row, int column) { (void)tableId, (void)row, (void)column; }

  /// The control with this id of the current window as T (nullptr when missing).
  template <class T>
  T* bind(int id) {
    if (window_ == nullptr) return nullptr;
    T* control = window_->controlAs<T>(id);
    if (control == nullptr && std::find(unboundIds_.begin(), unboundIds_.end(), id) == unboundIds_.end())
      unboundIds_.push_back(id);
    return control;
  }

 private:
  const dlg::DialogTemplate& template_;
  int toggleCommand_;
  QPointer<DialogWindow> window_;
  std::vector<int> unboundIds_;
};
