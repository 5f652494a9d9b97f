/*
 * Tells which species are hidden by comparing the names in the slots with the scene's list of
 * hidden names. Both functions that add to the list look in it first, so they enter no name twice.
 */
#include "model/visibility.h"

#include <algorithm>

#include "model/scene_state.h"
#include "model/name_table.h"

namespace {

std::string nameOf(const SceneState& s, int sp) { return std::string(speciesNameOf(s, sp)); }

// -1 when there are no species, which leaves the loops up to it empty.
int lastSlot(const SceneState& s) { return std::min(s.lastSpecies, kSpeciesCapacity - 1); }

bool listed(const SceneState& s, const std::string& name) {
  return std::find(s.hiddenSpeciesNames.begin(), s.hiddenSpeciesNames.end(), name) != s.hiddenSpeciesNames.end();
}

}  // namespace

std::vector<bool> hiddenSpeciesSlots(const SceneState& s) {
  std::vector<bool> slots;
  if (s.hiddenSpeciesNames.empty()) return slots;
  slots.assign(static_cast<std::size_t>(std::max(lastSlot(s) + 1, 0)), false);
  for (int sp = 0; sp <= lastSlot(s); ++sp) slots[static_cast<std::size_t>(sp)] = listed(s, nameOf(s, sp));
  return slots;
}

bool isSpeciesHidden(const SceneState& s, int sp) { return sp >= 0 && sp <= lastSlot(s) && listed(s, nameOf(s, sp)); }

void setSpeciesHidden(SceneState& s, int sp, bool hidden) {
  // A slot out of range, or one already in the wanted state, changes nothing.
  if (sp < 0 || sp > lastSlot(s) || isSpeciesHidden(s, sp) == hidden) return;
  const std::string name = nameOf(s, sp);
  if (hidden)
    s.hiddenSpeciesNames.push_back(name);
  else
    std::erase(s.hiddenSpeciesNames, name);
}

void hideSpeciesNamed(SceneState& s, const std::vector<std::string>& names) {
  for (const std::string& given : names) {
    // Slots hold at most 4 characters, so "Carbon" has to be listed as "Carb" to match one.
    const std::string name = given.substr(0, kSpeciesNameSize - 1);
    if (!listed(s, name)) s.hiddenSpeciesNames.push_back(name);
  }
}

std::vector<std::string> unknownHiddenSpecies(const SceneState& s) {
  std::vector<std::string> unknown;
  for (const std::string& name : s.hiddenSpeciesNames) {
    bool found = false;
    for (int sp = 0; sp <= lastSlot(s) && !found; ++sp) found = nameOf(s, sp) == name;
    if (!found) unknown.push_back(name);
  }
  return unknown;
}
