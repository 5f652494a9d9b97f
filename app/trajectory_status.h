#pragma once
// What the command rules need to know of the open file of frames (the window's thread).

struct TrajectoryStatus {
  bool open = false;       ///< a file of frames is open
  bool fileShown = false;  ///< a file read as frames is shown (one frame, or one without atoms, too)
  bool playing = false;    ///< Play is stepping through its frames
};

/// The window's one status, kept by the trajectory session.
TrajectoryStatus& trajectoryStatus();
