#pragma once
// View rotation, eye distances and the far-to-near drawing order.

/// Fills rot from topOrientation, phi and theta; other orientations leave rot as it is.
void computeRotation();
/// atomDepth[i] = distance of atom i from the eye point (centre + eyeDistance * depth row).
void computeDepths();
/// drawOrder = atoms by non-increasing depth, equal depths by index; NaN depths last.
void sortByDepth();
/// computeRotation, computeDepths, sortByDepth.
void updateGeometry();
