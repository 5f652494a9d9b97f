#pragma once
// Hidden discs: the ones every part of which is painted over by discs drawn after them.
//
// The test is a coverage raster of square cells over the picture, filled from the
// nearest disc to the farthest. A cell counts as covered only when it lies entirely
// inside one later disc's fill or entirely inside its outline stroke, shrunk by a margin
// for the curve approximations of readers; a disc is hidden when every cell its drawn
// extent (grown by the same margin) touches is covered. So every point of a hidden disc
// is painted over by one later operation, and
//  - a reader that samples points (no antialiasing) shows the same picture at any
//    resolution with or without the hidden discs;
//  - an antialiasing reader does so at the raster's resolution and its multiples,
//    where each pixel lies inside one cell. Coarser antialiased pixels may straddle
//    cells covered by different discs, and such a pixel blends the disc below into
//    its edge: no cell size could avoid that without keeping almost every disc.
// Discs reaching outside the raster are never hidden.

#include <vector>

#include "render/disc_outline.h"
#include "render/projection.h"

/// The raster: the picture area (picture units, y down) divided into cells.
struct CoverageRaster {
  double left = 0.0, top = 0.0, width = 0.0, height = 0.0;
  double cellSize = 0.25;
  /// Margins for the readers' approximation of circles: a fraction of the radius (Bezier
  /// curves are about 0.03 % off) plus a fraction of a cell (chords within 0.1 pixel).
  double radiusMargin = 1e-3;
  double cellMargin = 0.125;
  /// A further margin in picture units, for writers that round or truncate places.
  double unitMargin = 0.0;
};

/// A raster over a width x height picture with cellsPerUnit cells along one picture
/// unit, coarsened as needed to keep the raster within a few tens of megabytes.
CoverageRaster coverageRasterFor(double width, double height, int cellsPerUnit);

/// For each disc (in drawing order, far first), whether it is hidden by the ones after it.
std::vector<char> hiddenDiscs(const std::vector<Disc>& discs, const CoverageRaster& raster, OutlineRule outline);

/// Removes the hidden discs from the list, keeping the order of the others; returns
/// how many were removed.
std::size_t removeHiddenDiscs(std::vector<Disc>& discs, const CoverageRaster& raster, OutlineRule outline);
