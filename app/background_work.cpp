#include "app/background_work.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <exception>
#include <thread>

#include "io/work_progress.h"

BackgroundWork& backgroundWork() {
  static BackgroundWork* work = new BackgroundWork;  // lives as long as the program
  return *work;
}

BackgroundWork::Outcome BackgroundWork::run(const QString& what, const std::function<void(WorkControl&)>& work) {
  if (busy()) return Outcome::Busy;
  CancelFlag flag;
  WorkControl control(flag, onProgress);
  control_ = &control;
  what_ = what;
  QEventLoop loop;
  std::atomic<bool> finished{false};
  std::exception_ptr failure;  // what the work threw, thrown again on this thread
  emit started();
  auto body = [&] {
    try {
      const ScopedCancelFlag current(flag);
      const ScopedProgressListener progress([&control](double share) { control.setProgress(share); });
      if (beforeWork) beforeWork();
      if (!flag.cancelled()) work(control);
      if (afterWork) afterWork();
    } catch (const WorkCancelled&) {  // stopped from deep inside: the flag tells the outcome
    } catch (...) {
      failure = std::current_exception();
    }
    finished.store(true);
    // By name: the call and its queued event then stay inside Qt, whose locks
    // ThreadSanitizer sees, instead of a slot object shared with this thread.
    QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
  };
  std::thread thread;
  try {
    thread = std::thread(body);
  } catch (...) {  // no thread to be had: no work runs, and the next may start
    control_ = nullptr;
    what_.clear();
    emit ended();
    throw;
  }
  // Everything else goes on meanwhile: paints, menus, the dialogs, Cancel. The loop also
  // ends when the application quits: the work is then asked to stop.
  loop.exec();
  if (!finished.load()) flag.requestCancel();
  thread.join();
  control_ = nullptr;
  what_.clear();
  emit ended();
  if (failure) std::rethrow_exception(failure);
  return flag.cancelled() ? Outcome::Cancelled : Outcome::Done;
}

bool BackgroundWork::cancel() { return control_ != nullptr && control_->flag().requestCancel(); }
