#pragma once
// A request to stop work that runs on another thread, and the point after which the work
// can no longer be stopped (a file renamed over its target, a print job sent). Whichever
// comes first wins: a cancelled work never passes the point, a work past it cannot be
// cancelled.

#include <atomic>
#include <exception>

class CancelFlag {
 public:
  /// Asks the work to stop. False when it already passed its point of no return.
  bool requestCancel();
  /// True once a cancel was asked for in time.
  bool cancelled() const { return state_.load() == kCancelled; }
  /// The work reaches its point of no return: true to go on, false when it was cancelled.
  bool passPointOfNoReturn();
  /// True once the work passed its point of no return (Cancel can no longer stop it).
  bool pastPointOfNoReturn() const { return state_.load() == kPast; }

 private:
  static constexpr int kRunning = 0, kCancelled = 1, kPast = 2;
  std::atomic<int> state_{kRunning};
};

/// The flag of the work running on this thread; nullptr when none was installed.
CancelFlag* currentCancelFlag();

/// Installs flag as this thread's while it lives (the safe file writer consults it).
class ScopedCancelFlag {
 public:
  explicit ScopedCancelFlag(CancelFlag& flag);
  ~ScopedCancelFlag();
  ScopedCancelFlag(const ScopedCancelFlag&) = delete;
  ScopedCancelFlag& operator=(const ScopedCancelFlag&) = delete;

 private:
  CancelFlag* previous_;
};

/// Thrown by work that found its flag cancelled, to leave at once from deep inside (a
/// picture half drawn): whoever catches it drops what was made.
struct WorkCancelled : std::exception {
  const char* what() const noexcept override;
};

/// Throws WorkCancelled when flag (may be null) was cancelled.
void throwIfCancelled(const CancelFlag* flag);
