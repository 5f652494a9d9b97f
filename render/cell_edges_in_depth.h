#pragma once
// The cell's edges among the atoms: an edge passing behind an atom is covered by it.
// Each edge is cut where it enters and leaves the discs it crosses; a piece inside a
// disc takes its place in the drawing order by its distance from the eye, as the atoms
// are ordered, and a piece crossing no disc is drawn over them all. Neighbouring pieces
// of one place are drawn as one line.

#include "render/picture.h"

/// Adds the cell's edges of in to picture.lines (its discs already projected with
/// frame), moved by lineOffset; the lines stay in drawing order.
void addCellEdges(const PictureInput& in, const PictureFrame& frame, double lineOffset, Picture& picture);
