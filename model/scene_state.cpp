#include "model/scene_state.h"

#include <algorithm>

namespace {
SceneState g_scene;
}

SceneState& scene() { return g_scene; }

void resetScene() { g_scene = SceneState{}; }

void ensureAtomSlots(int n) {
  n = std::min(n, kAtomCapacity);
  const auto size = static_cast<std::size_t>(std::max(n, 1));
  SceneState& s = g_scene;
  if (s.atomX.size() >= size) return;
  s.atomX.resize(size, 0.0);
  s.atomY.resize(size, 0.0);
  s.atomZ.resize(size, 0.0);
  s.atomSpecies.resize(size, 0);
  s.atomDepth.resize(size, 0.0);
  s.drawOrder.resize(size, 0);
}
