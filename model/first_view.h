#pragma once
// The view a file's first load gives, so that Reset view can give it again: the native
// atom file's fit (initViewParams, with Fit all atoms where it hides the atoms), or, for
// a file of another format, every atom and the whole cell in the picture.

struct SceneState;

/// initViewParams for a scene of fewer than two atoms, where there is no spacing to
/// measure: the atom (one model unit of radius, or a quarter of the shortest repeat of
/// its cell) and the cell's corners, seen whole as initViewParams sees many atoms.
void initFewAtomsView(SceneState& s);

/// After initViewParams (or initFewAtomsView) on a file of another format: the scene's
/// radius 1 where a species is an element (each factor is then a radius in angstroms),
/// and Fit all atoms with the cell when it is shown. Geometry updated.
void fitOtherFormatView(SceneState& s);

/// Sets every view parameter as the first load of the file shown set it (the species
/// and background stay as they are). True when the native file's fit hid the atoms and
/// Fit all atoms was used instead (say kFitAllInsteadText).
bool resetToFirstView(SceneState& s);
