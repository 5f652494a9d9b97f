#pragma once
// Moving a frame that a reader filled into the scene, on the window's thread, in one step.

#include "model/frame.h"
#include "model/message.h"
#include "model/scene_state.h"

struct SpeciesNameTable;

/// Appends the names of table that the scene does not hold yet (table starts with the
/// scene's own names, as SpeciesNameTable::of gives them).
void commitSpeciesNames(SceneState& s, const SpeciesNameTable& table);

/// Replaces the scene's atoms by the frame's (the frame's vectors are taken, the frame
/// is left empty). Labels are cut to species names of 4 characters and interned into the
/// species table; atoms of species beyond its capacity and atoms beyond the atom capacity
/// are left out. Returns the notices about names and capacities. No fit, no geometry.
Messages commitAtoms(SceneState& s, Frame& frame);

enum class CommitOutcome {
  TooFewAtoms,  ///< fewer than two atoms: no fit, no geometry (a warning says so)
  Fitted,       ///< the first load: the view was fitted to the atoms
  Updated,      ///< the geometry was updated with the view as it was
};

struct CommitResult {
  CommitOutcome outcome = CommitOutcome::TooFewAtoms;
  bool fitAllInstead = false;  ///< the first-load fit hid the atoms: Fit all atoms was used
  Messages messages;
};

enum class FrameSource {
  NewFile,    ///< the first frame of a file being opened: the cell is shown when it has one
  NextFrame,  ///< another frame of the file already open: the view and settings stay
};

/// commitAtoms and the frame's cell, then the warnings for fewer than two atoms, or the
/// first load's fit (all parameters to their defaults) or the geometry update with the
/// view as it is.
CommitResult commitFrame(SceneState& s, Frame& frame, FrameSource source = FrameSource::NewFile);
