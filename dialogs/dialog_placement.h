#pragma once
// Where a dialog window stands: its template position from the top-left corner of the
// view's client area, kept on the screen with its window-manager frame, and clear of the
// other dialogs and of the main window's status bar where the screen has room.

#include <QPoint>
#include <QRect>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class QWidget;

/// Top-left of a window frame of frameSize placed at offset from the client origin,
/// moved the least so that it lies on screen (its top-left wins when it cannot).
QPoint keepOnScreen(QPoint wanted, QSize frameSize, const QRect& screen);

/// Where a frame goes, and whether that place is clear of what it should not cover.
struct Placement {
  QPoint at;
  bool clear = true;  ///< false: the screen has no room, the frame is only kept on screen
};

/// Top-left of a frame of frameSize: wanted itself when the frame lies on screen there and
/// meets none of mustClear; otherwise the place on screen nearest to keepOnScreen(wanted)
/// that meets neither mustClear nor ratherClear, else one that meets no mustClear, else
/// keepOnScreen(wanted), not clear (the screen has no room).
Placement placeClear(QPoint wanted, QSize frameSize, const QRect& screen, std::span<const QRect> mustClear,
                     std::span<const QRect> ratherClear);

/// Where showDialogAt put window's frame, while that place is clear (empty when the
/// screen had no room: the others need not keep clear of it); its frame now when
/// showDialogAt did not place it. A window the user moved keeps its placed frame, so
/// that the others, placed around it, come back to the same places when reopened.
std::optional<QRect> placedFrame(const QWidget& window);

/// The frames (screen rectangles) a new dialog should not cover: the other open dialogs'.
using OtherFrames = std::function<std::vector<QRect>()>;

/// The screen position for dialog window of a host view, by its template: clear of
/// otherFrames and of the host window's status bar, and rather beside the host than over it.
QPoint dialogPlacement(const QWidget& host, const QWidget& window, QPoint templateOffsetPixels,
                       const OtherFrames& otherFrames = {});

/// Moves window to its template position and shows it. A window manager frames the
/// window only after it is shown: until then the frame is estimated from the host's
/// top-level window, and once the real frame is known the window is placed again.
void showDialogAt(QWidget& window, const QWidget& host, QPoint templateOffsetPixels, OtherFrames otherFrames = {});
