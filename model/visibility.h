#pragma once
// Which species the pictures show. The ones left out are kept by name, so that they
// stay hidden when a parameter file or another file renumbers the species slots.

#include <string>
#include <vector>

struct SceneState;

/// Per species slot 0..lastSpecies: true when the species is hidden; empty when none is.
std::vector<bool> hiddenSpeciesSlots(const SceneState& s);

/// True when the species in slot sp is hidden.
bool isSpeciesHidden(const SceneState& s, int sp);

/// Hides or shows the species in slot sp.
void setSpeciesHidden(SceneState& s, int sp, bool hidden);

/// Hides the species of these names, cut to the 4 characters a species name keeps.
void hideSpeciesNamed(SceneState& s, const std::vector<std::string>& names);

/// The hidden names that name no species of the scene.
std::vector<std::string> unknownHiddenSpecies(const SceneState& s);
