#pragma once
// A stall probe: a 5 ms timer ticking on the window's thread while it lives; the
// longest pause between two ticks (or the last tick and longest()) is the longest the
// event loop did not answer.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class EventLoopGaps {
 public:
  EventLoopGaps() {
    ticker_.setInterval(5);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    clock_.start();
    ticker_.start();
  }
  /// The longest pause so far, in milliseconds (the one since the last tick included).
  double longestMs() {
    tick();
    return double(longest_) / 1e6;
  }
  /// Milliseconds since the probe started.
  double elapsedMs() const { return double(clock_.nsecsElapsed()) / 1e6; }

 private:
  void tick() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QElapsedTimer clock_;
  QTimer ticker_;
  qint64 last_ = 0, longest_ = 0;
};
