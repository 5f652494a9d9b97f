#include "dialogs/end_scroll_slider.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

EndScrollSlider::EndScrollSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

QRect EndScrollSlider::handleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void EndScrollSlider::endScroll() {
  if (onEndScroll) onEndScroll();
}

void EndScrollSlider::mouseReleaseEvent(QMouseEvent* event) {
  QSlider::mouseReleaseEvent(event);
  // A left-button release ends both a thumb drag and a click on the track.
  if (event->button() == Qt::LeftButton) endScroll();
}

void EndScrollSlider::keyReleaseEvent(QKeyEvent* event) {
  QSlider::keyReleaseEvent(event);
  // Held keys repeat press/release pairs on some platforms; only the real release counts.
  if (event->isAutoRepeat()) return;
  switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End: endScroll(); break;
    default: break;
  }
}

void EndScrollSlider::wheelEvent(QWheelEvent* event) {
  const int before = value();
  QSlider::wheelEvent(event);
  // A wheel step has no release; it ends at once when it moved the thumb.
  if (value() != before) endScroll();
}
