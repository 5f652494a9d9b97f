#pragma once
// The scene's atoms back as a frame, for writing them out (Save as .xyz with no file of
// frames open).

#include "model/frame.h"

struct SceneState;

/// The atoms of s as a frame: their positions and species names, and the cell.
Frame frameOfScene(const SceneState& s);
