#pragma once
// Moving a frame that a reader filled into the scene, on the window's thread, in one step.

#include <cstddef>
#include <optional>

#include "model/frame.h"
#include "model/message.h"
#include "model/scene_state.h"
#include "model/name_table.h"

/// Appends the names of table that the scene does not hold yet (table starts with the
/// scene's own names, as SpeciesNameTable::of gives them).
void commitSpeciesNames(SceneState& s, const SpeciesNameTable& table);

/// Replaces the scene's atoms and what the file said about them (atomIdentity) by the
/// frame's (the frame's vectors are taken, the frame is left empty). Labels are cut to
/// species names of 4 characters and interned into the species table; atoms of species
/// beyond its capacity are left out, with their identity. Returns the notices about
/// names and capacities. No fit, no geometry. (The native atom file's own capacity is
/// applied by its reader.)
Messages commitAtoms(SceneState& s, Frame& frame);

enum class CommitOutcome {
  TooFewAtoms,  ///< the native atom file with fewer than two atoms: no fit, no geometry (a warning says so)
  Fitted,       ///< the first load: the view was fitted to the atoms
  Updated,      ///< the geometry was updated with the view as it was
};

struct CommitResult {
  CommitOutcome outcome = CommitOutcome::TooFewAtoms;
  bool fitAllInstead = false;  ///< the first-load fit hid the atoms: Fit all atoms was used
  std::size_t atoms = 0;       ///< the atoms now in the scene (0: an empty picture, Trajectory::emptyFrameNotice)
  Messages messages;
};

enum class FrameSource {
  NewFile,    ///< the first frame of a file being opened: the cell is shown when it has one
  NextFrame,  ///< another frame of the file already open: the view and settings stay
};

/// A frame of another format: commitAtoms and the frame's cell, then, on the first load,
/// all parameters to their defaults, the species to their elements' colours and sizes
/// (applyElementDefaults) and Fit all atoms with the cell shown; or, for a later frame,
/// the geometry update with the view as it is.
/// Every frame is taken whatever its size: one atom is fitted with its cell around it,
/// and a frame without atoms gives an empty picture (the caller says so with
/// Trajectory::emptyFrameNotice).
/// meanNearest, when given, is meanNearestNeighbourDistance of the frame's atoms,
/// measured off the window's thread; it stands in for the fit's own measure when every
/// atom of the frame was kept.
CommitResult commitFrame(SceneState& s, Frame& frame, FrameSource source = FrameSource::NewFile,
                         std::optional<double> meanNearest = std::nullopt);

/// The native atom file: as commitFrame for a new file, but fewer than two atoms are not
/// fitted and give the warning "Number of Atom = 0" or "Number of Atom = 1".
CommitResult commitAtomFileFrame(SceneState& s, Frame& frame, std::optional<double> meanNearest = std::nullopt);
