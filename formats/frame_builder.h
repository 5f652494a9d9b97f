#pragma once
// Appends atoms to a Frame with a species lookup that stays fast however many labels a
// file holds (the Frame's own lookup is linear, meant for a few species).

#include <string>
#include <string_view>
#include <unordered_map>

#include "model/frame.h"

/// True when every number of the cell is finite.
bool isFiniteCell(const Cell& cell);

/// The error for a position or cell that arithmetic took out of the range of numbers.
inline constexpr const char* kOutOfRange = "expected coordinates within the range of numbers";

class FrameBuilder {
 public:
  /// Clears frame and appends to it.
  explicit FrameBuilder(Frame& frame);
  /// Reserves room for atoms, at most cap of them (counts in files can lie).
  void reserve(std::uint64_t atoms, std::uint64_t cap);
  /// Appends an atom; false (and nothing appended) when a coordinate is not finite,
  /// as arithmetic on huge numbers can make it.
  [[nodiscard]] bool add(double x, double y, double z, std::string_view label);
  /// Appends the atoms of a piece of the frame read on its own: positions, and species
  /// of the piece's labels, found or added in the piece's order.
  void append(const Frame& piece);

 private:
  int speciesOf(std::string_view label);

  static constexpr std::size_t kFewSpecies = 16;

  Frame& frame_;
  std::unordered_map<std::string, int> index_;  // filled once there are more than kFewSpecies
};
