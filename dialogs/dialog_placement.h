#pragma once
// Where a dialog window stands: its template position from the top-left corner of the
// view's client area, kept on the screen with its window-manager frame.

#include <QPoint>
#include <QRect>

class QWidget;

/// Top-left of a window frame of frameSize placed at offset from the client origin,
/// moved the least so that it lies on screen (its top-left wins when it cannot).
QPoint keepOnScreen(QPoint wanted, QSize frameSize, const QRect& screen);

/// The screen position for dialog window of a host view, by its template.
QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels);

/// Moves window to its template position and shows it. A window manager frames the
/// window only after it is shown: until then the frame is estimated from the host's
/// top-level window, and once the real frame is known the window is placed again.
void showDialogAt(QWidget& window, const QWidget& host, QPoint templateOffsetPixels);
