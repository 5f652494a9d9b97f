#pragma once
// Long work off the window's thread: loads, exports and prints. While it runs the window
// keeps repainting and answering, the status bar shows its progress with a Cancel button
// once it has taken half a second, and the command that started it waits in a local
// event loop, so that it goes on with the result when the work has ended. The work never
// touches the scene; the command changes the scene afterwards, on the window's thread,
// right after the work, with no event in between: Cancel wins whenever it comes before
// the work has ended, and the status bar drops Cancel at that very moment.

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <utility>

#include "io/cancel_flag.h"
#include "platform/shell_hooks.h"  // kBusyText, said when work cannot start because other work runs

/// What the work is given: the cancel flag to watch and a place for its progress.
class WorkControl {
 public:
  explicit WorkControl(CancelFlag& flag, std::function<void(double)> progressHook = {})
      : flag_(flag), progressHook_(std::move(progressHook)) {}
  bool cancelled() const { return flag_.cancelled(); }
  CancelFlag& flag() { return flag_; }
  /// Share done, 0..1; a negative value: not known.
  void setProgress(double fraction) {
    progress_.store(fraction);
    if (progressHook_) progressHook_(fraction);
  }
  double progress() const { return progress_.load(); }

 private:
  CancelFlag& flag_;
  std::function<void(double)> progressHook_;
  std::atomic<double> progress_{-1.0};
};

class BackgroundWork final : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    Done,       ///< the work ran to its end
    Cancelled,  ///< Cancel or Esc came in time
    Busy,       ///< other work was running: nothing was started
  };

  /// Runs work on a thread of its own, named by what in the status bar, and returns
  /// when it has ended. One work at a time. What the work throws (std::bad_alloc when
  /// the memory runs out) is thrown again here, on the calling thread, once it has ended.
  Outcome run(const QString& what, const std::function<void(WorkControl&)>& work);

  /// True while a work runs.
  bool busy() const { return control_ != nullptr; }
  /// Asks the running work to stop (Cancel, Esc); false when there is none or it is
  /// past its point of no return. Any thread.
  bool cancel();
  /// True while a work runs that Cancel can still stop.
  bool cancellable() const { return control_ != nullptr && !control_->flag().pastPointOfNoReturn(); }
  /// The running work's name and progress (negative: not known).
  QString what() const { return what_; }
  double progress() const { return control_ ? control_->progress() : -1.0; }

  /// Milliseconds a work runs before the status bar shows it.
  static constexpr int kShowAfterMs = 500;

  /// Tests: called on the work's thread just before the work, after each progress report
  /// and just after the work (the command then finds the outcome from the flag).
  std::function<void()> beforeWork;
  std::function<void(double)> onProgress;
  std::function<void()> afterWork;

 signals:
  /// A work started (the status bar shows it after kShowAfterMs).
  void started();
  /// The work ended, or was cancelled.
  void ended();

 private:
  WorkControl* control_ = nullptr;
  QString what_;
};

/// The application's one runner of background work.
BackgroundWork& backgroundWork();
