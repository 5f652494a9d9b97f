#pragma once
// Loading an atom data file after the file dialog, shared by the window and the command line.

#include <string>

enum class OpenDataOutcome {
  NotOpened,    ///< the file could not be opened; nothing changed
  TooFewAtoms,  ///< fewer than two atoms were read; no fit, no geometry
  Loaded,       ///< two or more atoms; fitted (first load) or geometry updated
};

/// Loads path, reports the outcome in message boxes and fits the view on a first load.
/// The caller sets the window title and redraws when the outcome is Loaded.
OpenDataOutcome openDataFile(const std::string& path);
