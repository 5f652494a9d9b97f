/*
 * Builds a frame atom by atom, keeping each species label once so that an atom stores only an
 * index into names.
 */
#include "model/frame.h"

int Frame::speciesIndex(std::string_view label) {
  // Frames hold few species: a linear search beats hashing here.
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == label) return static_cast<int>(i);
  // Appending at the end keeps the indices already stored in species valid.
  names.emplace_back(label);
  return static_cast<int>(names.size() - 1);
}

void Frame::addAtom(double ax, double ay, double az, std::string_view label) {
  x.push_back(ax);
  y.push_back(ay);
  z.push_back(az);
  species.push_back(speciesIndex(label));
}

void Frame::clear() {
  x.clear();
  y.clear();
  z.clear();
  species.clear();
  names.clear();
  cell.reset();
  identity.clear();
  notices.clear();
  bondPairs.clear();
}
