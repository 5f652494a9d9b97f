#pragma once
// The selection field, a bar of its own under the toolbars: the expression choosing the
// atoms shown in every frame of the file. Enter applies what it holds (blank: every atom);
// an expression that cannot be used is named under the field with its place, which the
// field marks, and changes nothing. Escape brings back the expression in force.

#include <QToolBar>

class QLabel;
class QLineEdit;
class TrajectorySession;

class SelectionBar final : public QToolBar {
  Q_OBJECT
 public:
  explicit SelectionBar(QWidget* parent = nullptr);

  /// Applies to frames, and shows the expression in force there whenever it changes.
  void follow(TrajectorySession& frames);
  /// Puts the keyboard into the field, its text selected (the bar shown if it was hidden).
  void focusField();
  /// Whether a selection can be typed now (a file of frames is shown).
  void setFieldEnabled(bool enabled);

  QLineEdit* field() const { return field_; }
  /// The whole text of the refusal shown under the field; empty when none is.
  QString errorText() const;

 signals:
  /// Escape or Enter was pressed in the field: the view may take the keyboard back.
  void done();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void apply();
  void showInForce();
  void showError(const QString& text);

  QLineEdit* field_ = nullptr;
  class ErrorLine* error_ = nullptr;
  TrajectorySession* frames_ = nullptr;
  QString inForce_;  // the expression in force when the bar last showed it
};
