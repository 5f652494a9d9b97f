/*
 * Rebuilds a frame atom by atom from the scene's tables, turning each atom's species slot into its
 * name.
 */
#include "model/scene_frame.h"

#include "model/scene_state.h"

Frame frameOfScene(const SceneState& s) {
  Frame frame;
  for (int i = 0; i <= s.lastAtom; ++i) {
    const auto at = static_cast<std::size_t>(i);
    frame.addAtom(s.atomX[at], s.atomY[at], s.atomZ[at], s.speciesName[s.atomSpecies[at]]);
  }
  frame.cell = s.cell;
  return frame;
}
