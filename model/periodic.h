#pragma once
// Distances in a periodic cell: the minimum image of a separation along the cell's
// repeating edges (Cell::periodic), for triclinic cells as well as orthogonal ones.

#include <array>

#include "model/frame.h"

using Vector3 = std::array<double, 3>;

/// True when the cell repeats along at least one of its edges.
bool anyPeriodic(const Cell& cell);

/// The shortest of d + u a + v b + w c over whole u, v, w, each 0 along an edge that does
/// not repeat: the separation d to the nearest image. d itself when the cell is flat or
/// not finite. Exact for cells whose images of d beyond the 27 around its wrapped
/// fractional coordinates are longer, as in every cell that is not extremely skewed.
Vector3 minimumImage(const Cell& cell, const Vector3& d);

/// The shortest repeat of the cell: the length of the shortest non-zero u a + v b + w c
/// with u, v, w in -1..1 (0 along edges that do not repeat); +infinity when none repeats.
double shortestRepeat(const Cell& cell);
