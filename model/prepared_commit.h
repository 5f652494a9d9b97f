#pragma once
// A frame committed off the scene's thread: the commit, the fit and the depth sort run
// on a copy of the scene's parameters, and the result takes the scene's place in one
// short step on the scene's thread, as long as nothing changed the scene meanwhile
// (a turn of the view, a dialog's edit); otherwise the frame is committed the usual way.

#include "model/commit_frame.h"
#include "model/scene_state.h"

class PreparedCommit {
 public:
  /// On the scene's thread: copies s's parameters (species, view, background, cell,
  /// session settings), not its atoms and geometry.
  explicit PreparedCommit(SceneState& s);

  /// On any thread: commit runs on the copy (commitFrame, commitDataFile...).
  template <class Commit>
  auto prepare(Commit&& commit) {
    prepared_ = true;
    return commit(state_);
  }

  bool prepared() const { return prepared_; }
  /// The scene as prepared (to look at before applyTo).
  const SceneState& preparedScene() const { return state_; }

  /// On the scene's thread: puts the prepared scene in s's place, keeping s's window
  /// fields, and returns true; the atoms s held are freed. Returns false, and leaves s
  /// alone, when s's parameters or atoms changed since the copy or nothing was prepared.
  bool applyTo(SceneState& s);

  /// The frame committed to the copy, given back (atoms, species labels, cell), for a
  /// commit on the scene after applyTo returned false.
  Frame takeFrame();

 private:
  SceneState before_;  // s's parameters when the copy was made
  SceneState state_;
  std::uint64_t generationBefore_;  // s's atoms when the copy was made
  bool prepared_ = false;
};

/// True when a and b hold the same parameters; atoms, geometry and window fields are
/// not compared.
bool sameParameters(const SceneState& a, const SceneState& b);
