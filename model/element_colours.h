#pragma once
// "Colour by element": every species named by an element (model/elements.h) takes the
// element's colour and a radius factor in proportion to its covalent radius, relative to
// the mean covalent radius of the elements present (a file of one element keeps factor
// 1); the other species take distinct colours of a qualitative palette and keep their
// factor. All outlines are black.

struct SceneState;

/// Applies the element colours to the known species (0 .. lastSpecies).
void colourByElement(SceneState& s);

/// The radius an element's atoms start with in a file of another format shown without
/// bonds, in angstroms: a share of the covalent radius, so that bonded atoms and a
/// metal's neighbours come close to touching (a molecule reads as one, a crystal shows
/// its packing) while hydrogen stays visible and a water box shows its molecules apart.
inline constexpr double kElementRadiusShare = 0.8;

/// The same with bonds shown (ball and stick): kBallShare of the covalent radius plus
/// kBallMargin angstroms, so that the sticks between bonded atoms show (a C-C bond keeps
/// 0.65 of its 1.53 angstroms clear) while a hydrogen stays larger than a stick.
inline constexpr double kBallShare = 0.45, kBallMargin = 0.1;

/// The starting radius of an element's atoms, in angstroms, with or without bonds.
double elementStartRadius(double covalentRadius, bool withBonds);

/// The species of a file of another format as it opens: the colours of colourByElement
/// and, where at least one species is an element, the scene's radius set to 1 so that
/// each element's factor is its radius in angstroms (elementStartRadius, with bonds when
/// the scene shows them); the other species keep the size the scene's radius gave them.
void applyElementDefaults(SceneState& s);

/// True when at least one known species (0 .. lastSpecies) is named by an element.
bool anySpeciesIsElement(const SceneState& s);
