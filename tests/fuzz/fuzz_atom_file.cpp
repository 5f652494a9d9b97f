// Arbitrary bytes as an atom data file: the reader must never crash, overrun its
// tables or break the invariants the renderer relies on.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/atom_file.h"
#include "model/scene_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resetScene();
  const AtomLoadResult result = loadAtomBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const SceneState& s = scene();
  // Invariants: counts within capacity, every atom's species exists.
  if (!result.opened || s.lastAtom < -1 || s.lastAtom >= kAtomCapacity || s.lastSpecies < -1 ||
      s.lastSpecies >= kSpeciesCapacity)
    std::abort();
  for (int i = 0; i <= s.lastAtom; ++i)
    if (s.atomSpecies[i] < 0 || s.atomSpecies[i] > s.lastSpecies) std::abort();
  if (result.endCode < 1 || result.endCode > 3) std::abort();
  return 0;
}
