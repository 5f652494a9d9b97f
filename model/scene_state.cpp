/*
 * Holds the process-wide scene and the operations that reset, empty or grow it. Each change of the
 * atoms is marked with a number drawn from one shared counter, and the thread that ran this file's
 * static initialisation counts as the scene's owner.
 */
#include "model/scene_state.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {
SceneState g_scene;
// The scene is made while the program starts, on its main thread.
const std::thread::id g_sceneThread = std::this_thread::get_id();

template <class T>
void atLeast(std::vector<T>& v, std::size_t size) {
  if (v.size() < size) v.resize(size, T{});
}
}  // namespace

std::uint64_t newSceneGeneration() {
  // Scenes are copied and committed off the scene's thread too (model/prepared_commit.h).
  static std::atomic<std::uint64_t> last{0};
  // Relaxed order is enough, as fetch_add alone keeps the numbers distinct. The first one is 1, so
  // 0 stays free for "none", as in bondsGeneration.
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

void markAtomsChanged(SceneState& s) { s.generation = newSceneGeneration(); }

SceneState& scene() { return g_scene; }

void resetScene() { g_scene = SceneState{}; }

void closeScene(SceneState& s) {
  s.lastAtom = -1;
  s.atomIdentity.clear();
  s.atomQuantities.clear();
  s.colouring.reset();
  s.colourChoice = ColourChoice{};
  s.bonds = BondList{};
  s.lastSpecies = -1;
  s.hiddenSpeciesNames.clear();
  s.cell.reset();
  s.showCell = 0;
  markAtomsChanged(s);
}

bool onSceneThread() { return std::this_thread::get_id() == g_sceneThread; }

void ensureAtomSlots(SceneState& s, int n) {
  n = std::min(n, kSceneAtomLimit);
  // One slot exists even when n is 0 or negative.
  const auto size = static_cast<std::size_t>(std::max(n, 1));
  atLeast(s.atomX, size);
  atLeast(s.atomY, size);
  atLeast(s.atomZ, size);
  atLeast(s.atomSpecies, size);
  atLeast(s.atomDepth, size);
  atLeast(s.drawOrder, size);
}

void ensureAtomSlots(int n) { ensureAtomSlots(g_scene, n); }
