/*
 * Lets one compare-and-swap out of kRunning settle a race between cancelling and committing, and
 * keeps a per-thread pointer to the flag in force.
 */
#include "io/cancel_flag.h"

namespace {
thread_local CancelFlag* current = nullptr;
}

bool CancelFlag::requestCancel() {
  int expected = kRunning;
  // A failed exchange loads the actual state into expected, so repeating a successful cancel still
  // returns true.
  return state_.compare_exchange_strong(expected, kCancelled) || expected == kCancelled;
}

bool CancelFlag::passPointOfNoReturn() {
  int expected = kRunning;
  return state_.compare_exchange_strong(expected, kPast) || expected == kPast;
}

CancelFlag* currentCancelFlag() { return current; }

ScopedCancelFlag::ScopedCancelFlag(CancelFlag& flag) : previous_(current) { current = &flag; }
ScopedCancelFlag::~ScopedCancelFlag() { current = previous_; }

const char* WorkCancelled::what() const noexcept { return "cancelled"; }

void throwIfCancelled(const CancelFlag* flag) {
  if (flag != nullptr && flag->cancelled()) throw WorkCancelled();
}
