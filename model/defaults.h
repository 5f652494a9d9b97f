#pragma once
// Default parameters and the automatic fit of the view to the atoms.

#include <vector>

struct SceneState;

/// The radius of a lone atom. With one atom there is no neighbour to measure: one model
/// unit is a neutral size that the user can change in the view dialog, and a finite
/// radius keeps the picture defined.
inline constexpr double kSingleAtomRadius = 1.0;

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
std::vector<double> nearestNeighbourDistances(const SceneState& s);
/// Mean of nearestNeighbourDistance over all atoms (summed in index order); 0 without atoms.
double meanNearestNeighbourDistance();
double meanNearestNeighbourDistance(const SceneState& s);
/// (dx + dy + dz) / 3 of the atoms' bounding box; 0 without atoms.
double meanExtent();
double meanExtent(const SceneState& s);

struct Centroid {
  double x, y, z;
};
/// Mean position of the atoms; (0, 0, 0) without atoms.
Centroid atomCentroid();
Centroid atomCentroid(const SceneState& s);

// The defaults change the scene only; the window redraws and rebuilds its dialogs after
// the command that called them.

/// Fixed orientation and angles, fitted radius, eye distance, edge and centre, geometry.
void initViewParams(SceneState& s);
/// The same with meanNearestNeighbourDistance(s) measured beforehand (off the window's
/// thread, on the same atoms): the costly part of a first load of many atoms.
void initViewParams(SceneState& s, double meanNearest);
/// Radius factor 1, white fill, black outline in every species slot.
void initAtomParams(SceneState& s);
/// White background, black cell edges.
void initBackground(SceneState& s);
/// All three.
void initAll(SceneState& s);
/// All three, with the mean nearest-neighbour distance measured beforehand.
void initAll(SceneState& s, double meanNearest);

// The same on the process-wide scene.
void initViewParams();
void initAtomParams();
void initBackground();
void initAll();
