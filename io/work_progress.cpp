/*
 * Maps the share done of a loop through nested stages onto one bar, using variables of the current
 * thread. The guards save the values they replace and restore them when destroyed, so they must
 * end in reverse order of creation, on the thread that made them.
 */
#include "io/work_progress.h"

#include <algorithm>
#include <utility>

#include "io/cancel_flag.h"

namespace {
thread_local std::function<void(double)>* listener = nullptr;
// The current stage as a part of the whole bar.
thread_local double stageFrom = 0.0, stageSpan = 1.0;
}  // namespace

void reportProgress(double fraction) {
  if (listener != nullptr) (*listener)(stageFrom + stageSpan * std::clamp(fraction, 0.0, 1.0));
}

ScopedProgressListener::ScopedProgressListener(std::function<void(double)> listener_in)
    : listener_(std::move(listener_in)), previous_(listener), previousFrom_(stageFrom), previousSpan_(stageSpan) {
  listener = &listener_;
  stageFrom = 0.0, stageSpan = 1.0;
}

ScopedProgressListener::~ScopedProgressListener() {
  listener = previous_;
  stageFrom = previousFrom_, stageSpan = previousSpan_;
}

// Inside a stage from 0.5 with span 0.5, ProgressStage(0, 0.5) gives from 0.5 and span 0.25.
ProgressStage::ProgressStage(double from, double to) : previousFrom_(stageFrom), previousSpan_(stageSpan) {
  stageFrom = previousFrom_ + previousSpan_ * from;
  stageSpan = previousSpan_ * (to - from);
}

ProgressStage::~ProgressStage() { stageFrom = previousFrom_, stageSpan = previousSpan_; }

// 10000 steps give a look every 100; 1000 would give 10, raised to 64.
LoopWatch::LoopWatch(std::size_t steps)
    : flag_(currentCancelFlag()),
      steps_(steps),
      every_(steps == 0 ? 4096 : std::clamp<std::size_t>(steps / 100, 64, 4096)) {}

void LoopWatch::look(std::size_t i) const {
  throwIfCancelled(flag_);
  if (steps_ > 0) reportProgress(double(i) / double(steps_));
}
