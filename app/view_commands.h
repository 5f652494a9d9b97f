#pragma once
// The commands that set the direction and size of the view: views along the axes,
// Reset view, Fit all atoms, and the arrow keys. Each shows the new values in the view
// dialog while it is open, and redraws.

#include <string>

#include "app/mouse.h"

/// Orientation and angles of a view along an axis.
struct AxisViewAngles {
  int topOrientation, phi, theta;
};

/// View k of ID_VIEW_ALONG_FIRST + k (0..5: +x, -x, +y, -y, +z, -z), the named axis
/// pointing toward the eye; z points up in the views along x and y, y in those along z.
AxisViewAngles axisViewAngles(int k);

/// Looks along axis view k: orientation and angles set, everything else kept.
void viewAlongAxis(int k);

/// The view of the shown file's first load again (resetToFirstView): for the native atom
/// file its fit, with Fit all atoms where that would not show the atoms; for a file of
/// another format every atom and the cell. Returns the status text: empty, or kFitAllInsteadText.
std::string resetView();

/// Fit all atoms; returns the status text naming the new values.
std::string fitAllView();

enum class ArrowKey { Left, Right, Up, Down };

/// The turn of one arrow key: 5 degrees, 1 with Shift, 15 with Control (key flags of
/// the mouse). Left and Right turn theta, Up and Down phi, as a drag that way would.
DragStep arrowKeyStep(ArrowKey key, int flags);
