#pragma once
// The status bar's part for background work: what runs, how far it is, and Cancel.
// It appears once a work has run for half a second and goes when the work ends. While a
// work runs, Esc cancels it wherever the keyboard focus is in the program.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

class WorkIndicator final : public QWidget {
  Q_OBJECT
 public:
  explicit WorkIndicator(QWidget* parent = nullptr);

  /// The Cancel button (tests press it).
  QPushButton* cancelButton() const { return cancel_; }
  QProgressBar* progressBar() const { return bar_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();

  QLabel* what_ = nullptr;
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
  QTimer* showTimer_ = nullptr;
  QTimer* pollTimer_ = nullptr;
};
