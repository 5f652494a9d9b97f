#pragma once
// One set of atoms as a reader found it: positions, a species per atom (an index into
// the frame's own labels) and, where the file gives one, the cell. Readers fill a Frame
// and never touch the scene; commitFrame (model/commit_frame.h) moves it in.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// A periodic cell: three edge vectors and the corner it starts from (model units).
struct Cell {
  std::array<double, 3> a{}, b{}, c{};
  std::array<double, 3> origin{};
};

struct Frame {
  std::vector<double> x, y, z;
  std::vector<int> species;         ///< per atom: index into names
  std::vector<std::string> names;   ///< the frame's labels, in order of first use, as read
  std::optional<Cell> cell;

  std::size_t atomCount() const { return x.size(); }
  /// Index of label in names, appending it when new.
  int speciesIndex(std::string_view label);
  /// Appends one atom of the species labelled label.
  void addAtom(double ax, double ay, double az, std::string_view label);
  void clear();
};
