/*
 * Forwards drawing to a target surface and counts the figures in proceed(), which also looks for
 * cancellation and reports progress. Once stopped, it draws nothing more.
 */
#include "render/watched_surface.h"

#include <algorithm>

#include "io/cancel_flag.h"

namespace {
// Figures between two looks at the flag and the progress: often enough to stop within
// milliseconds, rarely enough to cost nothing.
constexpr long long kLookEvery = 2048;
}  // namespace

// At least 1 figure, so the share done never divides by zero.
WatchedSurface::WatchedSurface(DrawingSurface& target, long long figures, const CancelFlag* flag,
                               std::function<void(double)> progress)
    : target_(target), figures_(std::max(figures, 1LL)), flag_(flag), progress_(std::move(progress)) {}

bool WatchedSurface::proceed() {
  if (stopped_) return false;
  if (++drawn_ % kLookEvery == 0) {
    if (flag_ != nullptr && flag_->cancelled()) {
      stopped_ = true;
      return false;
    }
    // Capped because figures_ is only the caller's count: 4096 drawn of 3000 still reports 1.0.
    if (progress_) progress_(std::min(1.0, double(drawn_) / double(figures_)));
  }
  return true;
}

void WatchedSurface::rectangle(int left, int top, int right, int bottom) {
  if (proceed()) target_.rectangle(left, top, right, bottom);
}

void WatchedSurface::ellipse(int left, int top, int right, int bottom) {
  if (proceed()) target_.ellipse(left, top, right, bottom);
}

// Not counted as a figure, but it stops with the rest.
void WatchedSurface::moveTo(int x, int y) {
  if (!stopped_) target_.moveTo(x, y);
}

void WatchedSurface::lineTo(int x, int y) {
  if (proceed()) target_.lineTo(x, y);
}
