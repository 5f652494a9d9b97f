#pragma once
// Exact nearest-neighbour distances of a point set, by a k-d tree.

#include <vector>

/// For every point i, the smallest sqrt(dx*dx + dy*dy + dz*dz) (differences taken as
/// x[i] - x[j], summed left to right) over all j != i, bit for bit as a pairwise loop with
/// "if (d < best) best = d" from +infinity finds it: NaN distances never win, a point with
/// no finite neighbour gets +infinity, and duplicates give 0. The points are answered in
/// parts at once (parts <= 0: one per core for many points); every part count gives the same.
std::vector<double> exactNearestDistances(const double* x, const double* y, const double* z, int count, int parts = 0);

/// The same by the k-d tree alone, without the cell grid that evenly spread atoms use.
std::vector<double> exactNearestDistancesByTree(const double* x, const double* y, const double* z, int count,
                                                int parts = 0);
