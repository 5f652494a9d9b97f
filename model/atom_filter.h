#pragma once
// Leaving atoms out of a frame before it reaches the scene: those an expression does not
// select, and those outside a slab. What is left is drawn, fitted and written as the
// whole frame would be.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/atom_expression.h"
#include "model/frame.h"

/// The atoms whose distance along normal (any length, not zero) lies within width / 2
/// of offset: offset - width/2 <= (normal . r) / |normal| <= offset + width/2.
struct Slab {
  std::array<double, 3> normal{0.0, 0.0, 1.0};
  double offset = 0.0;
  double width = 0.0;
};

/// Reads "NX,NY,NZ,OFFSET,WIDTH"; "" or what is wrong.
std::string readSlab(const std::string& text, Slab& slab);

/// Per atom of frame: 1 when inside slab.
std::vector<char> atomsInSlab(const Frame& frame, const Slab& slab);

/// The box round a frame's atoms, corner to corner.
struct AtomBox {
  std::array<double, 3> low{}, high{};
};

/// The box round the atoms at x, y, z (the shortest of the three counts); none without
/// atoms of finite coordinates, which alone count.
std::optional<AtomBox> boxOfAtoms(std::span<const double> x, std::span<const double> y, std::span<const double> z);

/// The least and the greatest distance along normal (not zero) of the box's points: the
/// offsets at which a slab of that normal cuts the box.
std::array<double, 2> offsetsAcross(const AtomBox& box, const std::array<double, 3>& normal);

/// Keeps the atoms whose keep entry is not 0, with everything the frame says about them,
/// in order, and notes each one's place in the file (identity.fileIndex) when some go.
/// The labels stay (a species without atoms keeps its place).
void keepAtoms(Frame& frame, const std::vector<char>& keep);

/// What leaves atoms out: a selection expression, a slab, or both.
struct AtomFilter {
  std::optional<AtomExpression> select;
  std::optional<Slab> slab;
  bool empty() const { return !select && !slab; }
};

/// Applies filter to frame. An expression that names what the frame lacks is the error,
/// and frame is then left whole.
std::optional<ExpressionError> applyAtomFilter(const AtomFilter& filter, Frame& frame);
