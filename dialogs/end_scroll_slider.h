#pragma once
// A slider that reports the end of a scroll: the thumb or track let go, a navigation
// key released, a wheel step done. The dialogs apply a slider value only then.

#include <QSlider>
#include <functional>

class EndScrollSlider : public QSlider {
  Q_OBJECT

 public:
  explicit EndScrollSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

  /// Where the thumb is drawn, in the slider's coordinates.
  QRect handleRect() const;

  /// Called once at the end of every user scroll, never for setValue.
  std::function<void()> onEndScroll;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void endScroll();
};
