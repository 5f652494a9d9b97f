#include "app/work_indicator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include "app/background_work.h"

namespace {
constexpr int kPollMs = 100;
}

WorkIndicator::WorkIndicator(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  what_ = new QLabel(this);
  bar_ = new QProgressBar(this);
  bar_->setMaximumWidth(160);
  bar_->setTextVisible(false);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setToolTip(QStringLiteral("Stop it; nothing changes (Esc)"));
  layout->addWidget(what_);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  hide();

  showTimer_ = new QTimer(this);
  showTimer_->setSingleShot(true);
  pollTimer_ = new QTimer(this);
  pollTimer_->setInterval(kPollMs);
  BackgroundWork& work = backgroundWork();
  connect(cancel_, &QPushButton::clicked, this, [] { backgroundWork().cancel(); });
  connect(&work, &BackgroundWork::started, this, [this] {
    showTimer_->start(BackgroundWork::kShowAfterMs);
    qApp->installEventFilter(this);
  });
  connect(showTimer_, &QTimer::timeout, this, [this] {
    refresh();
    show();
    pollTimer_->start();
  });
  connect(pollTimer_, &QTimer::timeout, this, &WorkIndicator::refresh);
  connect(&work, &BackgroundWork::ended, this, [this] {
    showTimer_->stop();
    pollTimer_->stop();
    qApp->removeEventFilter(this);
    if (isHidden()) return;
    hide();
    // Shown gone now, not after the window's next paint: the result goes in next and
    // may take a while to draw, and a Cancel still on the screen meanwhile would be
    // pressed in vain.
    if (QWidget* bar = parentWidget()) bar->repaint();
  });
}

void WorkIndicator::refresh() {
  const BackgroundWork& work = backgroundWork();
  what_->setText(work.what());
  const double done = work.progress();
  if (done < 0) {
    bar_->setRange(0, 0);  // moving, without a share
  } else {
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(done * 1000));
  }
  cancel_->setEnabled(work.cancellable());
}

bool WorkIndicator::eventFilter(QObject* watched, QEvent* event) {
  // Esc goes to the work first, whichever widget has the focus (the view, a parameter
  // window, the Cancel button itself).
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && backgroundWork().cancel()) return true;
  }
  return QWidget::eventFilter(watched, event);
}
