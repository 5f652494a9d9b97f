#pragma once
// View rotation, eye distances and the far-to-near drawing order.
// The steps work on arrays and scratch space the caller owns, so that a geometry
// update can run on a copy of the scene off the window's thread; the scene versions
// below run them on the scene's own arrays.

#include <cstdint>
#include <vector>

struct SceneState;

/// Scratch space of the depth sort, kept by its owner between calls (a drag recomputes
/// the order for every step).
struct DepthSortScratch {
  struct Item {
    std::uint32_t prefix;
    int index;
  };
  std::vector<Item> items, temp;
  std::vector<std::uint32_t> counts;
};

/// The rotation of an orientation (1..3, -1..-3) and two angles in degrees into rot;
/// other orientations leave rot as it is.
void rotationFor(int topOrientation, int phi, int theta, double rot[3][3]);
/// depth[i] = distance of atom i from the eye point (centre + eyeDistance * depth row).
/// Large scenes are worked in parts at once (parts <= 0: one per core), with the same result.
void eyeDistances(const double* x, const double* y, const double* z, int n, const double centre[3], double eyeDistance,
                  const double rot[3][3], double* depth, int parts = 0);
/// order = 0..n-1 by non-increasing depth, equal depths by index; NaN depths last. Large
/// scenes are sorted in parts at once (parts <= 0: one per core), with the same order.
void depthOrder(const double* depth, int n, int* order, DepthSortScratch& scratch, int parts = 0);

/// Fills s.rot from topOrientation, phi and theta; other orientations leave rot as it is.
void computeRotation(SceneState& s);
/// s.atomDepth[i] for every atom.
void computeDepths(SceneState& s);
/// s.drawOrder = atoms by non-increasing depth, equal depths by index; NaN depths last.
void sortByDepth(SceneState& s);
/// computeRotation, computeDepths, sortByDepth (sizing the derived arrays first).
void updateGeometry(SceneState& s);

// The same on the process-wide scene.
void computeRotation();
void computeDepths();
void sortByDepth();
/// While the geometry is held, only computeRotation; the rest waits for releaseGeometry.
void updateGeometry();

/// A drag turning a very large scene shows a reduced picture of its own while the mouse
/// moves: the depths and the order of every atom wait until it stops. While held,
/// updateGeometry() of the process-wide scene computes only the rotation. On the
/// scene's thread only.
void holdGeometry();
bool geometryHeld();
/// Ends the hold and runs the updateGeometry() it put off, if any; true when one ran.
bool releaseGeometry();
/// Ends the hold but lets the update it put off wait on: the window finds the depths and
/// the order of a very large scene off its thread and hands them in (takePendingGeometry);
/// releaseGeometry() or updateGeometry() still run it at once when something needs it.
void endGeometryHold();
/// True while an update put off by the hold waits.
bool geometryPending();
/// The waiting update's depths and order, found elsewhere for the scene's atoms and
/// view as they are now: swapped into the scene (depth and order get the scene's old
/// arrays), and nothing waits any more. False, nothing swapped, when nothing waited.
bool takePendingGeometry(std::vector<double>& depth, std::vector<int>& order);
