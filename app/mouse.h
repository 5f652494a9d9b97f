#pragma once
// Turning the model with a left-button drag and zooming with the wheel, through the
// view parameter dialog. The view maps Qt events onto the two handlers below.

/// Key-state flags of a pointer event.
inline constexpr int MK_LBUTTON = 1;
inline constexpr int MK_RBUTTON = 2;
inline constexpr int MK_SHIFT = 4;
inline constexpr int MK_CONTROL = 8;

/// Angle changes of one drag step, in whole degrees.
struct DragStep {
  int dTheta = 0;
  int dPhi = 0;
};

/// The change of theta and phi for a drag from (lastX, lastY) to (x, y) in a client
/// area of w x h pixels, at the current phi, with the key flags.
DragStep dragStep(int lastX, int lastY, int x, int y, int w, int h, int phi, int flags);

/// Wraps an angle into -180..180 (both ends occur: -181 -> 179, 181 -> -179).
int wrapTheta(long long theta);

/// Clamps phi into 0..180.
int clampPhi(long long phi);

/// The zoom after a wheel turn of the given signed distance (120 per notch): changes
/// by distance / 30 (toward zero) and clamps into 10..100.
int wheelZoom(int zoom, int distance);

/// Pointer movement over the view with the key flags at client position (x, y).
void onViewMouseMove(int flags, int x, int y, int clientWidth, int clientHeight);

/// Wheel turn over the view by the signed distance (120 per standard notch).
void onViewWheel(int distance);

/// Turns the view by whole degrees as a drag step does (theta wraps, phi clamps) and
/// applies it: through the view dialog while it is open, directly otherwise.
void turnView(int dTheta, int dPhi);
