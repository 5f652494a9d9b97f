/*
 * Loads expected frames from a text file and checks frames read by the program against them.
 * loadReference parses the whole file into RefFrame values; compareCell and compareAtoms then each
 * take one of these with the matching Frame, and both judge numbers through near. Mismatches are
 * recorded as test failures, not returned, so the calls belong inside a running test.
 */
#pragma once
// The reference files beside the foreign-format fixtures (tests/data/make_fixtures.py
// writes them from what ASE or gemmi read), and the comparison of a read frame with
// one: species, positions and cell to 1e-9 relative.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/frame.h"

namespace {

struct RefFrame {
  std::vector<std::string> species;
  std::vector<std::array<double, 3>> positions;
  bool hasCell = false;
  std::array<double, 12> cell{};  // a, b, c, origin
};

// The file is a run of white-space separated words: "frames" and a count, then for each frame a
// word, the atom count, "cell", either "none" or twelve numbers, and one species with three
// coordinates per atom.
inline std::vector<RefFrame> loadReference(const std::string& path) {
  std::ifstream in(path);
  std::vector<RefFrame> frames;
  std::string word;
  std::size_t count = 0;
  in >> word >> count;
  EXPECT_EQ(word, "frames") << path;
  for (std::size_t f = 0; f < count && in; ++f) {
    RefFrame frame;
    std::size_t atoms = 0;
    in >> word >> atoms >> word;
    EXPECT_EQ(word, "cell");
    std::string first;
    in >> first;
    // The first word after "cell" is read as text because it may be "none" or already the first of
    // the twelve numbers.
    if (first != "none") {
      frame.hasCell = true;
      frame.cell[0] = std::stod(first);
      for (std::size_t k = 1; k < 12; ++k) in >> frame.cell[k];
    }
    for (std::size_t i = 0; i < atoms; ++i) {
      std::string species;
      std::array<double, 3> p{};
      in >> species >> p[0] >> p[1] >> p[2];
      frame.species.push_back(species);
      frame.positions.push_back(p);
    }
    frames.push_back(frame);
  }
  // good() is also false at end of file, so the file needs at least a line end after its last
  // value.
  EXPECT_TRUE(in.good()) << path;
  return frames;
}

// The tolerance is relative above magnitude 1 and absolute below it: a reference of 250 allows
// 2.5e-7, one of 0.001 allows 1e-9.
bool near(double read, double reference) {
  return std::fabs(read - reference) <= 1e-9 * std::max(1.0, std::fabs(reference));
}

// Seventeen digits tell any two doubles apart, so a mismatch near the tolerance still shows in the
// message.
std::string atomText(const std::string& species, double x, double y, double z) {
  std::ostringstream out;
  out.precision(17);
  out << species << " " << x << " " << y << " " << z;
  return out.str();
}

void compareCell(const Frame& frame, const RefFrame& ref) {
  // Once this holds, hasCell also tells whether frame.cell may be dereferenced below.
  ASSERT_EQ(frame.cell.has_value(), ref.hasCell);
  if (!ref.hasCell) return;
  const Cell& c = *frame.cell;
  const std::array<double, 12> read = {c.a[0], c.a[1], c.a[2], c.b[0],      c.b[1],      c.b[2],
                                       c.c[0], c.c[1], c.c[2], c.origin[0], c.origin[1], c.origin[2]};
  for (std::size_t k = 0; k < 12; ++k)
    EXPECT_TRUE(near(read[k], ref.cell[k])) << "cell value " << k << ": " << read[k] << " vs " << ref.cell[k];
}

// Atom by atom in order, or (ordered = false) each reference atom matched to a read one.
void compareAtoms(const Frame& frame, const RefFrame& ref, bool ordered) {
  ASSERT_EQ(frame.atomCount(), ref.species.size());
  // Each read atom can be matched once, so with equal counts two identical reference atoms need
  // two read atoms.
  std::vector<bool> used(frame.atomCount(), false);
  for (std::size_t i = 0; i < ref.species.size(); ++i) {
    const auto& p = ref.positions[i];
    auto matches = [&](std::size_t j) {
      return frame.names[static_cast<std::size_t>(frame.species[j])] == ref.species[i] && near(frame.x[j], p[0]) &&
             near(frame.y[j], p[1]) && near(frame.z[j], p[2]);
    };
    bool found = false;
    if (ordered) {
      found = matches(i);
    } else {
      for (std::size_t j = 0; j < frame.atomCount() && !found; ++j)
        if (!used[j] && matches(j)) found = used[j] = true;
    }
    const std::size_t shown = ordered ? i : 0;
    EXPECT_TRUE(found) << "atom " << i + 1 << ": reference " << atomText(ref.species[i], p[0], p[1], p[2])
                       << (ordered ? ", read " : "")
                       << (ordered ? atomText(frame.names[static_cast<std::size_t>(frame.species[shown])],
                                              frame.x[shown], frame.y[shown], frame.z[shown])
                                   : std::string());
  }
}

}  // namespace
