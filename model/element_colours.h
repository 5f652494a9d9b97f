#pragma once
// "Colour by element": every species named by an element (model/elements.h) takes the
// element's colour and a radius factor in proportion to its covalent radius, relative to
// the mean covalent radius of the elements present (a file of one element keeps factor
// 1); the other species take distinct colours of a qualitative palette and keep their
// factor. All outlines are black.

struct SceneState;

/// Applies the element colours to the known species (0 .. lastSpecies).
void colourByElement(SceneState& s);
