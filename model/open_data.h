#pragma once
// Loading an atom data file after the file dialog, shared by the window and the command
// line. Reading (any thread) and committing (the window's thread) are separate steps so
// that a long load can run off the window's thread.

#include <optional>
#include <string>

#include "model/atom_file.h"
#include "model/frame.h"
#include "model/message.h"
#include "model/scene_state.h"

enum class OpenDataOutcome {
  NotOpened,    ///< the file could not be opened; nothing changed
  TooFewAtoms,  ///< fewer than two atoms were read; no fit, no geometry
  Loaded,       ///< two or more atoms; fitted (first load) or geometry updated
};

struct OpenDataResult {
  OpenDataOutcome outcome = OpenDataOutcome::NotOpened;
  bool fitted = false;         ///< the first load fitted the view and set every parameter
  bool fitAllInstead = false;  ///< ... by Fit all atoms, as the first-load fit hid the atoms
  Messages messages;           ///< in the order they are to be shown
};

/// A data file read off the scene, waiting to be committed.
struct AtomFileRead {
  AtomLoadResult result;
  Frame frame;
  /// The frame's mean nearest-neighbour distance, when measured off the window's thread.
  std::optional<double> meanNearest;
};

/// Reads path against the species the scene had when known was taken (any thread).
AtomFileRead readDataFile(const std::string& path, const SpeciesNameTable& known,
                          const LineSource::Progress& progress = {});

/// Commits a read: messages about the reading, the atoms, then the fit on a first load
/// or the geometry update. A file that could not be opened changes nothing.
OpenDataResult commitDataFile(SceneState& s, AtomFileRead& read);

/// readDataFile and commitDataFile on the process-wide scene. The caller shows the
/// messages, sets the window title and redraws when the outcome is Loaded.
OpenDataResult openDataFile(const std::string& path);
