/*
 * Fills a Frame's coordinate arrays together with species numbers that index its names. Single
 * atoms enter through add, while append merges a piece that was built with its own numbering. Both
 * get their numbers from speciesOf, which scans the names while they are few and uses a hash index
 * after that.
 */
#include "formats/frame_builder.h"

#include <algorithm>
#include <cmath>
#include <vector>

FrameBuilder::FrameBuilder(Frame& frame) : frame_(frame) { frame_.clear(); }

void FrameBuilder::reserve(std::uint64_t atoms, std::uint64_t cap) {
  const auto n = static_cast<std::size_t>(std::min(atoms, cap));
  frame_.x.reserve(n);
  frame_.y.reserve(n);
  frame_.z.reserve(n);
  frame_.species.reserve(n);
}

int FrameBuilder::speciesOf(std::string_view label) {
  // Files hold few species: compare with each; hash only when there are many.
  std::vector<std::string>& names = frame_.names;
  if (names.size() <= kFewSpecies) {
    for (std::size_t i = 0; i < names.size(); ++i)
      if (names[i] == label) return static_cast<int>(i);
    names.emplace_back(label);
    // The 17th label moves all names so far into index_; a name left out would later get a second
    // number.
    if (names.size() > kFewSpecies)
      for (std::size_t i = 0; i < names.size(); ++i) index_.emplace(names[i], static_cast<int>(i));
    return static_cast<int>(names.size() - 1);
  }
  auto [it, added] = index_.try_emplace(std::string(label), static_cast<int>(names.size()));
  if (added) names.emplace_back(label);
  return it->second;
}

bool FrameBuilder::add(double x, double y, double z, std::string_view label) {
  // Checked before the first push, so the arrays keep equal lengths.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return false;
  frame_.x.push_back(x);
  frame_.y.push_back(y);
  frame_.z.push_back(z);
  frame_.species.push_back(speciesOf(label));
  return true;
}

void FrameBuilder::append(const Frame& piece) {
  std::vector<int> map(piece.names.size());
  // Species numbers hold only within their own frame: with names H, O here and O, H in the piece,
  // map is {1, 0}.
  for (std::size_t i = 0; i < map.size(); ++i) map[i] = speciesOf(piece.names[i]);
  frame_.x.insert(frame_.x.end(), piece.x.begin(), piece.x.end());
  frame_.y.insert(frame_.y.end(), piece.y.begin(), piece.y.end());
  frame_.z.insert(frame_.z.end(), piece.z.begin(), piece.z.end());
  for (const int s : piece.species) frame_.species.push_back(map[static_cast<std::size_t>(s)]);
}

bool isFiniteCell(const Cell& cell) {
  for (const auto* v : {&cell.a, &cell.b, &cell.c, &cell.origin})
    for (const double value : *v)
      if (!std::isfinite(value)) return false;
  return true;
}
