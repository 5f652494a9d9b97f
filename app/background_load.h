#pragma once
// Opening a data file with the reading (and the costly measure of a first fit) off the
// window's thread; the atoms go into the scene on the window's thread, in one step, when
// the reading is complete. Cancel leaves the scene as it was.

#include <memory>
#include <optional>
#include <string>

#include "formats/format_registry.h"
#include "model/commit_frame.h"
#include "model/open_data.h"

class Trajectory;

/// What became of a load in the background.
struct BackgroundLoad {
  bool cancelled = false;  ///< stopped by Cancel or Esc: nothing changed
  bool busy = false;       ///< other work was running: nothing was read
  bool committed = false;  ///< the scene took the file's atoms (one or more)
  OpenDataResult opened;   ///< the outcome when neither; its messages also when nothing was committed
};

/// Reads path off the window's thread and commits it as openDataFile does.
BackgroundLoad openDataFileInBackground(const std::string& path);

/// A file of another format opened off the window's thread: its first frame read and
/// committed, its index scanned only that far.
struct ForeignFileOpen {
  bool cancelled = false;
  bool busy = false;
  std::unique_ptr<Trajectory> trajectory;  ///< null when the file or its first frame cannot be read
  Messages messages;                       ///< why it failed
  CommitResult commit;                     ///< the first frame's commit, when trajectory is set
};

/// Opens path as format and reads its first frame off the window's thread, where the
/// commit with its fit and depth sort is prepared as for an atom file; the scene takes it
/// in on the window's thread. Nothing changes when the file cannot be read.
ForeignFileOpen openForeignFileInBackground(const std::string& path, FormatId format);
