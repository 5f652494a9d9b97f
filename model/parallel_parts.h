#pragma once
// Work split into parts run at once: part 0 on the calling thread, the others on
// threads of their own, all joined before returning. The parts never wait for one
// another, so a part whose thread cannot be started runs on the calling thread instead.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

/// How many parts a job of work items gets: one per core (at most maxParts), and one
/// only when each part would have fewer than minPerPart items.
inline int partsFor(std::size_t work, std::size_t minPerPart, int maxParts) {
  const auto cores = static_cast<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u));
  const std::size_t byWork = minPerPart > 0 ? work / minPerPart : work;
  return static_cast<int>(std::clamp<std::size_t>(std::min(cores, byWork), 1, static_cast<std::size_t>(maxParts)));
}

/// Calls part(k) for k = 0 .. parts - 1 at once and waits for all of them. When parts
/// throw, every part still ends and the first exception is thrown again here.
template <class Part>
void runInParts(int parts, const Part& part) {
  std::mutex guard;
  std::exception_ptr first;
  auto run = [&](int k) {
    try {
      part(k);
    } catch (...) {
      const std::lock_guard lock(guard);
      if (!first) first = std::current_exception();
    }
  };
  std::vector<std::thread> helpers;
  int started = 1;  // parts 1 .. started - 1 run on threads of their own
  try {
    helpers.reserve(static_cast<std::size_t>(std::max(parts - 1, 0)));
    for (; started < parts; ++started) helpers.emplace_back([&run, k = started] { run(k); });
  } catch (const std::exception&) {  // no thread (std::system_error) or no room to keep one
  }
  run(0);
  for (int k = started; k < parts; ++k) run(k);
  for (std::thread& helper : helpers) helper.join();
  if (first) std::rethrow_exception(first);
}
