#pragma once
// Opening a data file with the reading (and the costly measure of a first fit) off the
// window's thread; the atoms go into the scene on the window's thread, in one step, when
// the reading is complete. Cancel leaves the scene as it was.

#include <string>

#include "model/open_data.h"

/// What became of a load in the background.
struct BackgroundLoad {
  bool cancelled = false;  ///< stopped by Cancel or Esc: nothing changed
  bool busy = false;       ///< other work was running: nothing was read
  OpenDataResult opened;   ///< the outcome when neither
};

/// Reads path off the window's thread and commits it as openDataFile does.
BackgroundLoad openDataFileInBackground(const std::string& path);
