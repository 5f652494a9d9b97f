#pragma once
// Where a dialog window stands: its template position from the top-left corner of the
// view's client area, kept on the screen.

#include <QPoint>
#include <QRect>

class QWidget;

/// Top-left of a window frame of frameSize placed at offset from the client origin,
/// moved the least so that it lies on screen (its top-left wins when it cannot).
QPoint keepOnScreen(QPoint wanted, QSize frameSize, const QRect& screen);

/// The screen position for dialog window of a host view, by its template.
QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels);
