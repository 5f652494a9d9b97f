#pragma once
// The status bar's panes: the message, the frame position, the work indicator and the
// CAP, NUM and SCRL key boxes. A message too long for its pane takes the key boxes'
// room; one longer still is cut with "…" and shown whole in the pane's tool tip.

#include <QObject>
#include <QString>
#include <array>
#include <optional>

#include "platform/key_locks.h"

class QLabel;
class QStatusBar;
class QWidget;

class StatusPanes final : public QObject {
 public:
  /// Fills bar: the message pane, the frame label, work (shown by itself) and the key boxes.
  StatusPanes(QStatusBar& bar, QWidget& work);

  /// The whole message; "Ready" for an empty one.
  void setMessage(const QString& text);
  QString message() const { return message_; }
  /// What the message pane shows now (the message, or its start and "…").
  QString shownMessage() const;

  /// The frame position; empty hides its pane.
  void setFramePosition(const QString& text);
  QString framePosition() const;

  /// Each box shows its key's name while the lock is on and stays empty while it is
  /// off; with locks unknown every box shows its name greyed.
  void showKeyLocks(const std::optional<KeyLocks>& locks);
  /// The three key boxes, CAP, NUM, SCRL.
  const std::array<QLabel*, 3>& keyBoxes() const { return keys_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The message shown in the room it has; the key boxes hidden while it needs theirs.
  void fit();
  // The room the key boxes take from the message pane while shown.
  int keysWidth();

  QStatusBar& bar_;
  QLabel* label_ = nullptr;
  QLabel* frame_ = nullptr;
  std::array<QLabel*, 3> keys_{};
  QString message_;
  std::optional<KeyLocks> locks_;
  bool locksShown_ = false;
  int keysRoom_ = 0;  // measured keysWidth
};
