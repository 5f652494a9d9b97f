#include "app/mouse.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dialogs/dialog_coordinator.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// Drops the fraction toward zero. A value that is no number (a zero-sized client
// area) turns nothing; values beyond int stop at its ends.
int truncToInt(double value) {
  if (!std::isfinite(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

// A client rectangle is normalised so that right >= left and bottom >= top.
int normalisedExtent(int extent) { return extent >= 0 ? extent : (extent == INT_MIN ? INT_MAX : -extent); }

// The dialog shows the new angles or zoom and then applies all its fields.
void refreshAndApplyViewDialog() {
  sendToViewDialog(dlg::IDC_VIEW_REFRESH);
  sendToViewDialog(dlg::IDOK);
}

// The mouse opens the dialog; the main window keeps the activation, as it had it.
void openViewDialogKeepingActivation() {
  {
    const KeepMainWindowActive keep;
    sendCommand(cmd::ID_OPTION_VIEW_PARAMS);
  }
  activateMainWindow();
}

}  // namespace

DragStep dragStep(int lastX, int lastY, int x, int y, int w, int h, int phi, int flags) {
  double k = 0.18;
  if (flags & MK_SHIFT) k = 0.36;
  if (flags & MK_CONTROL) k = 4 * k;
  const double a = std::sin(DEG2RAD * (phi + 90 * (2.0 * y / h - 1)));
  const double b = std::sin(DEG2RAD * 90 * (2.0 * x / w - 1)) * std::cos(DEG2RAD * phi);
  const double dx = static_cast<double>(static_cast<long long>(lastX) - x);
  const double dy = static_cast<double>(static_cast<long long>(lastY) - y);
  return {truncToInt(k * dx * a - k * dy * b), truncToInt(0.5 * k * dy)};
}

int wrapTheta(long long theta) {
  // mod is taken of positive numbers only, so both ends, -180 and 180, occur.
  if (theta < -180) theta = 179 - ((179 - theta) % 360);
  if (theta > 180) theta = ((theta + 179) % 360) - 179;
  return static_cast<int>(theta);
}

int clampPhi(long long phi) { return static_cast<int>(std::clamp<long long>(phi, 0, 180)); }

int wheelZoom(int zoom, int distance) {
  const long long changed = static_cast<long long>(zoom) + distance / 30;
  if (changed < 10) return 10;
  if (changed > 100) return 100;
  return static_cast<int>(changed);
}

void onViewMouseMove(int flags, int x, int y, int clientWidth, int clientHeight) {
  SceneState& s = scene();
  const bool left = (flags & MK_LBUTTON) != 0;
  const bool right = (flags & MK_RBUTTON) != 0;
  if (right && s.viewDlgOpen == 1) {
    sendCommand(cmd::ID_OPTION_VIEW_PARAMS);
    return;
  }
  if (!left && s.viewDlgOpen == 1) {
    s.lastMouseX = 0;
    s.lastMouseY = 0;
    return;
  }
  if (left && s.viewDlgOpen == 0) {
    openViewDialogKeepingActivation();
    return;
  }
  if (!left || s.viewDlgOpen != 1) return;
  if (s.lastMouseX == 0 || s.lastMouseY == 0) {
    s.lastMouseX = x;
    s.lastMouseY = y;
    return;
  }
  const DragStep step = dragStep(s.lastMouseX, s.lastMouseY, x, y, normalisedExtent(clientWidth),
                                 normalisedExtent(clientHeight), s.phi, flags);
  // Slow movement adds up from the stored position until it makes a whole degree.
  if (step.dTheta == 0 && step.dPhi == 0) return;
  s.lastMouseX = x;
  s.lastMouseY = y;
  turnView(step.dTheta, step.dPhi);
}

void turnView(int dTheta, int dPhi) {
  SceneState& s = scene();
  s.theta = wrapTheta(static_cast<long long>(s.theta) + dTheta);
  s.phi = clampPhi(static_cast<long long>(s.phi) + dPhi);
  if (s.viewDlgOpen == 1) {
    refreshAndApplyViewDialog();
    return;
  }
  updateGeometry();
  sendCommand(cmd::ID_REDRAW);
}

void onViewWheel(int distance) {
  SceneState& s = scene();
  if (s.viewDlgOpen == 1) {
    s.zoom = wheelZoom(s.zoom, distance);
    refreshAndApplyViewDialog();
    return;
  }
  openViewDialogKeepingActivation();
}
