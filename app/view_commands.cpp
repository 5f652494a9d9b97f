#include "app/view_commands.h"

#include <array>
#include <charconv>

#include "dialogs/dialog_coordinator.h"
#include "model/defaults.h"
#include "model/fit_all.h"
#include "model/first_view.h"
#include "model/geometry.h"
#include "model/scene_state.h"
#include "platform/shell_hooks.h"
#include "resources/command_ids.h"
#include "resources/dialog_ids.h"

namespace {

// With z the pole of the globe (orientation 3), phi is the eye's angle from +z and theta
// its turn about z; every axis view is one of these with whole degrees.
constexpr std::array<AxisViewAngles, 6> kAxisViews = {{
    {3, 90, 0},    // +x: y right, z up
    {3, 90, 180},  // -x: -y right, z up
    {3, 90, 90},   // +y: -x right, z up
    {3, 90, -90},  // -y: x right, z up
    {3, 0, -90},   // +z: x right, y up
    {3, 180, 90},  // -z: -x right, y up
}};

// The new view shows in the open dialog, without applying its three-digit texts back.
void showNewView() {
  sendToViewDialog(dlg::IDC_VIEW_REFRESH);
  updateGeometry();
  sendCommand(cmd::ID_REDRAW);
}

std::string number(double v) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, 6).ptr;
  return std::string(text, end);
}

}  // namespace

AxisViewAngles axisViewAngles(int k) { return kAxisViews.at(static_cast<std::size_t>(k)); }

void viewAlongAxis(int k) {
  SceneState& s = scene();
  const AxisViewAngles a = axisViewAngles(k);
  s.topOrientation = a.topOrientation;
  s.phi = a.phi;
  s.theta = a.theta;
  showNewView();
}

std::string resetView() {
  const bool fitAll = resetToFirstView(scene());
  showNewView();
  return fitAll ? kFitAllInsteadText : "";
}

std::string fitAllView() {
  const FitAllChange change = fitAllAtoms(scene());
  if (!change.applied) return "Fit all atoms: no atom has a place to fit.";
  showNewView();
  const FitValues& v = change.after;
  return "Fit all atoms: centre (" + number(v.centerX) + ", " + number(v.centerY) + ", " + number(v.centerZ) +
         "), eye distance " + number(v.eyeDistance) + ", screen edge " + number(v.screenEdge) + ".";
}

DragStep arrowKeyStep(ArrowKey key, int flags) {
  const int step = (flags & MK_CONTROL) ? 15 : (flags & MK_SHIFT) ? 1 : 5;
  switch (key) {
    case ArrowKey::Left: return {step, 0};
    case ArrowKey::Right: return {-step, 0};
    case ArrowKey::Up: return {0, step};
    case ArrowKey::Down: return {0, -step};
  }
  return {};
}
