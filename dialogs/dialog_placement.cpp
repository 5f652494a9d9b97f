#include "dialogs/dialog_placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

QPoint keepOnScreen(QPoint wanted, QSize frameSize, const QRect& screen) {
  if (!screen.isValid()) return wanted;
  int x = std::min(wanted.x(), screen.x() + screen.width() - frameSize.width());
  int y = std::min(wanted.y(), screen.y() + screen.height() - frameSize.height());
  x = std::max(x, screen.x());
  y = std::max(y, screen.y());
  return {x, y};
}

QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels) {
  const QPoint wanted = host.mapToGlobal(QPoint(0, 0)) + templateOffsetPixels;
  const QScreen* screen = host.screen();
  // A template position below or right of the screen would leave the dialog unreachable.
  return screen ? keepOnScreen(wanted, window.frameGeometry().size(), screen->availableGeometry()) : wanted;
}
