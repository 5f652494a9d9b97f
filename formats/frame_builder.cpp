#include "formats/frame_builder.h"

#include <algorithm>
#include <cmath>

FrameBuilder::FrameBuilder(Frame& frame) : frame_(frame) { frame_.clear(); }

void FrameBuilder::reserve(std::uint64_t atoms, std::uint64_t cap) {
  const auto n = static_cast<std::size_t>(std::min(atoms, cap));
  frame_.x.reserve(n);
  frame_.y.reserve(n);
  frame_.z.reserve(n);
  frame_.species.reserve(n);
}

int FrameBuilder::speciesOf(std::string_view label) {
  // Atoms of one species usually come in runs.
  if (lastSpecies_ >= 0 && label == lastLabel_) return lastSpecies_;
  std::string key(label);
  auto [it, added] = index_.try_emplace(key, static_cast<int>(frame_.names.size()));
  if (added) frame_.names.push_back(key);
  lastLabel_ = std::move(key);
  lastSpecies_ = it->second;
  return lastSpecies_;
}

bool FrameBuilder::add(double x, double y, double z, std::string_view label) {
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  frame_.x.push_back(x);
  frame_.y.push_back(y);
  frame_.z.push_back(z);
  frame_.species.push_back(speciesOf(label));
  return true;
}

bool isFiniteCell(const Cell& cell) {
  for (const auto* v : {&cell.a, &cell.b, &cell.c, &cell.origin})
    for (const double value : *v)
      if (!std::isfinite(value)) return false;
  return true;
}
