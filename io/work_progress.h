#pragma once
// What long work tells the progress bar of the work running on its thread: the share done,
// and stages that each fill a part of the bar. Core code reports without knowing who
// listens; nothing happens on a thread where nobody does (the command line, the tests).

#include <cstddef>
#include <functional>

class CancelFlag;

/// Tells this thread's listener the share done of the current stage (0..1).
void reportProgress(double fraction);

/// Installs listener as this thread's while it lives; stages start over from the whole bar.
class ScopedProgressListener {
 public:
  explicit ScopedProgressListener(std::function<void(double)> listener);
  ~ScopedProgressListener();
  ScopedProgressListener(const ScopedProgressListener&) = delete;
  ScopedProgressListener& operator=(const ScopedProgressListener&) = delete;

 private:
  std::function<void(double)> listener_;
  std::function<void(double)>* previous_;
  double previousFrom_, previousSpan_;
};

/// While it lives, what this thread reports fills the share [from, to] of the current stage.
class ProgressStage {
 public:
  ProgressStage(double from, double to);
  ~ProgressStage();
  ProgressStage(const ProgressStage&) = delete;
  ProgressStage& operator=(const ProgressStage&) = delete;

 private:
  double previousFrom_, previousSpan_;
};

/// A loop of steps that looks at this thread's cancel flag and tells its progress every so
/// many steps (a hundredth of the loop, 64 to 4096): often enough to stop within
/// milliseconds and move the bar smoothly, rarely enough to cost nothing. A loop of 0
/// steps (length not known, or a part of work whose bar is another's) tells no progress.
class LoopWatch {
 public:
  explicit LoopWatch(std::size_t steps);
  /// Before step i: throws WorkCancelled when the flag was set.
  void step(std::size_t i) {
    if (i % every_ == 0) look(i);
  }

 private:
  void look(std::size_t i) const;
  const CancelFlag* flag_;
  std::size_t steps_, every_;
};
