#pragma once
// "Fit all atoms": a view that shows every atom whole, and the test whether a view shows
// the atoms at all. Both take the view's rotation (rot) as it is: run the rotation step
// first, and updateGeometry after a fit.

struct SceneState;

/// The view values a fit sets.
struct FitValues {
  double centerX = 0.0, centerY = 0.0, centerZ = 0.0;
  double eyeDistance = 0.0, screenEdge = 0.0;
};

/// What fitAllAtoms did: the values before and after, or nothing.
struct FitAllChange {
  bool applied = false;  ///< false: no atom with finite coordinates and no cell shown, the scene untouched
  FitValues before, after;
};

/// Share of the picture's edge left free on every side.
inline constexpr double kFitMargin = 0.05;

/// Keeps orientation, angles, zoom and radius; sets the centre to the centre of the
/// bounding box of the atoms and, when the picture shows the cell, its eight corners,
/// and the eye distance and screen edge so that every atom's circle and every cell
/// corner (so every cell edge) lies inside the picture with kFitMargin on every side
/// and no atom comes within two radii of the eye. Eye distance and edge are rounded up to three significant digits,
/// which the view dialog shows exactly. Atoms of hidden species and atoms with
/// non-finite coordinates are left out. With no atom to fit, a shown cell alone is fitted.
FitAllChange fitAllAtoms(SceneState& s);

/// True when the picture of the current view shows the atoms (of shown species): none
/// of them at or behind the eye, and at least one circle on the picture.
bool viewShowsAtoms(const SceneState& s);

/// After a fit by the first-load rule: where its picture does not show the atoms, Fit
/// all atoms instead, geometry updated. True when it did (say kFitAllInsteadText).
bool fitAllWhereAtomsHidden(SceneState& s);

/// What the window's status bar and a "Notice !" line of the command line say when the
/// first-load fit gave way to Fit all atoms.
inline constexpr const char* kFitAllInsteadText =
    "The fitted view did not show the atoms: Fit all atoms was used instead.";
