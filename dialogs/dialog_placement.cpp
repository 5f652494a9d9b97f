#include "dialogs/dialog_placement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The frame the host's top-level window wears, as margins around its client area.
QMargins frameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry(), client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QPoint placement(const QWidget& host, QPoint offset, QSize frameSize) {
  const QPoint wanted = host.mapToGlobal(QPoint(0, 0)) + offset;
  const QScreen* screen = host.screen();
  // A template position below or right of the screen would leave the dialog unreachable.
  return screen ? keepOnScreen(wanted, frameSize, screen->availableGeometry()) : wanted;
}

// Waits for the first move that comes with the window's real frame, places the window
// again by it, and goes.
class FramedPlacement final : public QObject {
 public:
  FramedPlacement(QWidget& window, const QWidget& host, QPoint offset)
      : QObject(&window), window_(window), host_(&host), offset_(offset) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || event->type() != QEvent::Move) return false;
    if (window_.frameGeometry().size() == window_.size()) return false;  // not framed yet
    window_.removeEventFilter(this);
    if (host_) {
      const QPoint placed = placement(*host_, offset_, window_.frameGeometry().size());
      if (placed != window_.pos()) window_.move(placed);
    }
    deleteLater();
    return false;
  }

 private:
  QWidget& window_;
  QPointer<const QWidget> host_;
  QPoint offset_;
};

}  // namespace

QPoint keepOnScreen(QPoint wanted, QSize frameSize, const QRect& screen) {
  if (!screen.isValid()) return wanted;
  int x = std::min(wanted.x(), screen.x() + screen.width() - frameSize.width());
  int y = std::min(wanted.y(), screen.y() + screen.height() - frameSize.height());
  x = std::max(x, screen.x());
  y = std::max(y, screen.y());
  return {x, y};
}

QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels) {
  return placement(host, templateOffsetPixels, window.frameGeometry().size());
}

void showDialogAt(QWidget& window, const QWidget& host, QPoint templateOffsetPixels) {
  const QSize estimated = window.size().grownBy(frameMargins(*host.window()));
  window.move(placement(host, templateOffsetPixels, estimated));
  window.show();
  if (window.frameGeometry().size() != window.size()) {
    // Already framed (shown before): place by the real frame at once.
    const QPoint placed = dialogPlacement(host, window, templateOffsetPixels);
    if (placed != window.pos()) window.move(placed);
    return;
  }
  new FramedPlacement(window, host, templateOffsetPixels);
}
