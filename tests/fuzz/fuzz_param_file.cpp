// Arbitrary bytes as a parameter file, read over a scene with a few atoms: the
// reader must never crash, never store past the species table, and either apply
// the file or leave the scene exactly as it was.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "model/scene_state.h"
#include "paramfile/param_file.h"

namespace {
void loadSmallScene() {
  resetScene();
  SceneState& s = scene();
  ensureAtomSlots(3);
  s.lastAtom = 2;
  std::strcpy(s.speciesName[0], "Si");
  std::strcpy(s.speciesName[1], "O");
  s.lastSpecies = 1;
  for (int i = 0; i < 3; ++i) {
    s.atomX[i] = i;
    s.atomSpecies[i] = i % 2;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  loadSmallScene();
  const SceneState before = scene();
  const ParamReadStatus status = applyParamBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const SceneState& s = scene();
  if (s.lastSpecies < -1 || s.lastSpecies >= kSpeciesCapacity) std::abort();
  if (status == ParamReadStatus::Incomplete) {
    // An incomplete file changes nothing.
    if (s.lastSpecies != before.lastSpecies || s.zoom != before.zoom || s.phi != before.phi ||
        std::memcmp(s.speciesName, before.speciesName, sizeof s.speciesName) != 0)
      std::abort();
  }
  for (int i = 0; i <= s.lastSpecies; ++i)
    if (std::memchr(s.speciesName[i], '\0', kSpeciesNameSize) == nullptr) std::abort();
  return 0;
}
