#pragma once
// The value of an atom expression (atom_expression.h) for every atom of a frame. Names
// stand for the frame's quantities (Frame::quantities, by the file's names) and these:
//   x, y, z    the position the atom is drawn at
//   index      the atom's place in the frame, from 0
//   id         the id the file gives (LAMMPS id, PDB serial ...), else index + 1
//   type       the file's type column, else the species label read as a whole number
//              (LAMMPS types), else the species' number in order of first use, from 1
//   species    the label, compared with a string: species == "O"
//   |NAME|     the length of the vector NAME[1], NAME[2], NAME[3], or of NAMEx, NAMEy,
//              NAMEz (|v| from vx vy vz, |f| from fx fy fz, |forces| from forces[1..3])
// Evaluation runs over blocks of atoms, each operation over a whole block at once.

#include <optional>
#include <string>
#include <vector>

#include "model/atom_expression.h"
#include "model/frame.h"

/// The names an expression can use on frame: the derived ones, then the quantities and
/// the magnitudes of their vectors.
std::vector<std::string> quantityNames(const Frame& frame);

/// The value of expression for each atom of frame (values resized to the atom count).
/// An unknown name is an error at its place, values then unspecified. firstIndex is the
/// index of frame's first atom, for a frame cut from a larger one (one atom of a scene).
std::optional<ExpressionError> evaluateExpression(const AtomExpression& expression, const Frame& frame,
                                                  std::vector<double>& values, std::size_t firstIndex = 0);

/// Per atom of frame: 1 when expression is true there (not zero, not NaN), else 0.
std::optional<ExpressionError> selectAtoms(const AtomExpression& expression, const Frame& frame,
                                           std::vector<char>& selected);
