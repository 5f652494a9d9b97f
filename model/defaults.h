#pragma once
// Default parameters and the automatic fit of the view to the atoms.

#include <vector>

/// Keeps the leading decimal digit of x, cutting the rest toward zero (12.7 -> 10).
/// |x| <= 1e-100 and NaN give 0.0; +-infinity is returned unchanged.
double roundToOneDigit(double x);

/// Distance between atoms i and j.
double atomDistance(int i, int j);
/// Smallest distance from atom k to another atom; +infinity without one. NaN distances
/// (from non-finite coordinates) are never the smallest.
double nearestNeighbourDistance(int k);
/// nearestNeighbourDistance of every atom, by a k-d tree (same values, far faster).
std::vector<double> nearestNeighbourDistances();
/// Mean of nearestNeighbourDistance over all atoms (summed in index order); 0 without atoms.
double meanNearestNeighbourDistance();
/// (dx + dy + dz) / 3 of the atoms' bounding box; 0 without atoms.
double meanExtent();

struct Centroid {
  double x, y, z;
};
/// Mean position of the atoms; (0, 0, 0) without atoms.
Centroid atomCentroid();

/// Fixed orientation and angles, fitted radius, eye distance, edge and centre; redraw.
void initViewParams();
/// Radius factor 1, white fill, black outline in every species slot; redraw.
void initAtomParams();
/// White background; redraw.
void initBackground();
/// All three, one more redraw, then the open dialogs are rebuilt.
void initAll();
