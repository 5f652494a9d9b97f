#include "app/status_panes.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>
#include <algorithm>

namespace {

constexpr const char* kKeyNames[] = {"CAP", "NUM", "SCRL"};
// The status bar's gap before a permanent pane, where it cannot be measured yet.
constexpr int kGap = 6;

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar, QWidget& work) : QObject(&bar), bar_(bar) {
  label_ = new QLabel(&bar);
  label_->setTextFormat(Qt::PlainText);
  // The pane takes what the others leave: a long text must not widen the window.
  label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  label_->setMinimumWidth(1);
  bar.addWidget(label_, 1);
  frame_ = new QLabel(&bar);
  frame_->setVisible(false);
  bar.addPermanentWidget(frame_);
  bar.addPermanentWidget(&work);
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    QLabel* key = new QLabel(&bar);
    key->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    key->setAlignment(Qt::AlignCenter);
    key->setMinimumWidth(key->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 8);
    bar.addPermanentWidget(key);
    keys_[k] = key;
  }
  showKeyLocks(std::nullopt);
  label_->installEventFilter(this);
  setMessage(QString());
}

void StatusPanes::setMessage(const QString& text) {
  message_ = text.isEmpty() ? QStringLiteral("Ready") : text;
  fit();
}

QString StatusPanes::shownMessage() const { return label_->text(); }

void StatusPanes::setFramePosition(const QString& text) {
  frame_->setText(text);
  frame_->setVisible(!text.isEmpty());
  fit();
}

QString StatusPanes::framePosition() const { return frame_->text(); }

void StatusPanes::showKeyLocks(const std::optional<KeyLocks>& locks) {
  if (locksShown_ && locks == locks_) return;
  locks_ = locks;
  locksShown_ = true;
  const bool on[] = {locks && locks->caps, locks && locks->num, locks && locks->scroll};
  for (std::size_t k = 0; k < keys_.size(); ++k) {
    keys_[k]->setText(!locks || on[k] ? QString::fromLatin1(kKeyNames[k]) : QString());
    keys_[k]->setEnabled(locks.has_value());
  }
}

bool StatusPanes::eventFilter(QObject* watched, QEvent* event) {
  if (watched == label_ && event->type() == QEvent::Resize) fit();
  return false;
}

int StatusPanes::keysWidth() {
  // Measured where they stand, with the gap before each; before they ever stood, from
  // their preferred widths.
  const QLabel *first = keys_.front(), *second = keys_[1], *last = keys_.back();
  if (bar_.isVisible() && !first->isHidden() && first->geometry().isValid()) {
    const int gap = second->geometry().left() - first->geometry().right() - 1;
    keysRoom_ = last->geometry().right() + 1 - first->geometry().left() + gap;
  }
  if (keysRoom_ > 0) return keysRoom_;
  int sum = 0;
  for (const QLabel* key : keys_) sum += key->sizeHint().width() + kGap;
  return sum;
}

void StatusPanes::fit() {
  const QFontMetrics metrics = label_->fontMetrics();
  const int needed = metrics.horizontalAdvance(message_) + 2 * label_->margin() + 2;
  const int room = label_->contentsRect().width();
  const bool keysShown = !keys_.front()->isHidden();
  // The key boxes step aside while the message needs their room, and come back when it
  // fits with them.
  const int keys = keysWidth();
  const bool keysWanted = keysShown ? needed <= room : needed <= room - keys;
  if (keysWanted != keysShown) {
    for (QLabel* key : keys_) key->setVisible(keysWanted);
    // The pane is resized by the layout, which brings this back here.
  }
  const QString shown = metrics.elidedText(message_, Qt::ElideRight, std::max(room, 1));
  label_->setText(shown);
  label_->setToolTip(shown == message_ ? QString() : message_);
}
