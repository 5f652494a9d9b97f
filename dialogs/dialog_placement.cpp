#include "dialogs/dialog_placement.h"

#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QStatusBar>
#include <QWidget>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The frame the host's top-level window wears, as margins around its client area.
QMargins frameMargins(const QWidget& window) {
  const QRect frame = window.frameGeometry(), client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

QRect onScreenRect(const QWidget& widget) { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

constexpr const char* kPlacedFrame = "placedFrame";

// Moves window to its placement and remembers the frame it was given there (an empty
// one where the screen had no room).
void moveTo(QWidget& window, Placement p, QSize frameSize) {
  window.setProperty(kPlacedFrame, p.clear ? QRect(p.at, frameSize) : QRect());
  if (p.at != window.pos()) window.move(p.at);
}

bool meetsAny(const QRect& r, std::span<const QRect> areas) {
  return std::any_of(areas.begin(), areas.end(), [&](const QRect& a) { return a.isValid() && a.intersects(r); });
}

// The nearest top-left to from, on screen and clear of areas: each coordinate of the
// nearest such place either stays or puts the frame against an edge of an area or of
// the screen, so those are the places to try.
std::optional<QPoint> nearestClear(QPoint from, QSize size, const QRect& screen, std::span<const QRect> areas) {
  std::vector<int> xs = {from.x(), screen.left(), screen.right() + 1 - size.width()};
  std::vector<int> ys = {from.y(), screen.top(), screen.bottom() + 1 - size.height()};
  for (const QRect& a : areas) {
    if (!a.isValid()) continue;
    xs.insert(xs.end(), {a.left() - size.width(), a.right() + 1});
    ys.insert(ys.end(), {a.top() - size.height(), a.bottom() + 1});
  }
  std::optional<QPoint> best;
  long long bestDistance = std::numeric_limits<long long>::max();
  for (int y : ys) {
    for (int x : xs) {
      const QRect r(QPoint(x, y), size);
      if (!screen.contains(r) || meetsAny(r, areas)) continue;
      const long long dx = x - from.x(), dy = y - from.y(), distance = dx * dx + dy * dy;
      if (distance < bestDistance) {
        bestDistance = distance;
        best = QPoint(x, y);
      }
    }
  }
  return best;
}

Placement placement(const QWidget& host, QPoint offset, QSize frameSize, const OtherFrames& otherFrames) {
  const QPoint wanted = host.mapToGlobal(QPoint(0, 0)) + offset;
  const QScreen* screen = host.screen();
  if (!screen) return {wanted, true};
  std::vector<QRect> mustClear = otherFrames ? otherFrames() : std::vector<QRect>{};
  // The status bar shows distances and the frame number while the dialogs are used.
  if (const QStatusBar* bar = host.window()->findChild<QStatusBar*>(); bar && bar->isVisible())
    mustClear.push_back(onScreenRect(*bar));
  const QRect picture = onScreenRect(host);
  return placeClear(wanted, frameSize, screen->availableGeometry(), mustClear, std::span(&picture, 1));
}

// Waits for the first move that comes with the window's real frame, places the window
// again by it, and goes.
class FramedPlacement final : public QObject {
 public:
  FramedPlacement(QWidget& window, const QWidget& host, QPoint offset, OtherFrames otherFrames)
      : QObject(&window), window_(window), host_(&host), offset_(offset), otherFrames_(std::move(otherFrames)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || event->type() != QEvent::Move) return false;
    if (window_.frameGeometry().size() == window_.size()) return false;  // not framed yet
    window_.removeEventFilter(this);
    if (host_) {
      const QSize frame = window_.frameGeometry().size();
      moveTo(window_, placement(*host_, offset_, frame, otherFrames_), frame);
    }
    deleteLater();
    return false;
  }

 private:
  QWidget& window_;
  QPointer<const QWidget> host_;
  QPoint offset_;
  OtherFrames otherFrames_;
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

Placement placeClear(QPoint wanted, QSize frameSize, const QRect& screen, std::span<const QRect> mustClear,
                     std::span<const QRect> ratherClear) {
  const QPoint onScreen = keepOnScreen(wanted, frameSize, screen);
  if (!screen.isValid()) return {onScreen, true};
  // The template position, where it is on screen and covers nothing that must stay clear.
  if (onScreen == wanted && !meetsAny(QRect(wanted, frameSize), mustClear)) return {wanted, true};
  std::vector<QRect> both(mustClear.begin(), mustClear.end());
  both.insert(both.end(), ratherClear.begin(), ratherClear.end());
  if (const auto p = nearestClear(onScreen, frameSize, screen, both)) return {*p, true};
  if (const auto p = nearestClear(onScreen, frameSize, screen, mustClear)) return {*p, true};
  return {onScreen, false};
}

QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels,
                       const OtherFrames& otherFrames) {
  return placement(host, templateOffsetPixels, window.frameGeometry().size(), otherFrames).at;
}

void showDialogAt(QWidget& window, const QWidget& host, QPoint templateOffsetPixels, OtherFrames otherFrames) {
  const QSize estimated = window.size().grownBy(frameMargins(*host.window()));
  moveTo(window, placement(host, templateOffsetPixels, estimated, otherFrames), estimated);
  window.show();
  if (window.frameGeometry().size() != window.size()) {
    // Already framed (shown before): place by the real frame at once.
    const QSize frame = window.frameGeometry().size();
    moveTo(window, placement(host, templateOffsetPixels, frame, otherFrames), frame);
    return;
  }
  new FramedPlacement(window, host, templateOffsetPixels, std::move(otherFrames));
}

std::optional<QRect> placedFrame(const QWidget& window) {
  const QVariant placed = window.property(kPlacedFrame);
  if (!placed.isValid()) return window.frameGeometry();
  const QRect frame = placed.toRect();
  return frame.isValid() ? std::optional<QRect>(frame) : std::nullopt;
}
