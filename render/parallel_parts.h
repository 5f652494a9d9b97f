#pragma once
// Work split into parts run at once: part 0 on the calling thread, the others on
// threads of their own, all joined before returning.

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

/// How many parts a job of work items gets: one per core (at most maxParts), and one
/// only when each part would have fewer than minPerPart items.
inline int partsFor(std::size_t work, std::size_t minPerPart, int maxParts) {
  const auto cores = static_cast<std::size_t>(std::max(std::thread::hardware_concurrency(), 1u));
  const std::size_t byWork = minPerPart > 0 ? work / minPerPart : work;
  return static_cast<int>(std::clamp<std::size_t>(std::min(cores, byWork), 1, static_cast<std::size_t>(maxParts)));
}

/// Calls part(k) for k = 0 .. parts - 1 at once and waits for all of them.
template <class Part>
void runInParts(int parts, const Part& part) {
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(std::max(parts - 1, 0)));
  for (int k = 1; k < parts; ++k) helpers.emplace_back([&part, k] { part(k); });
  part(0);
  for (std::thread& helper : helpers) helper.join();
}
