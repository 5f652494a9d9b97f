/*
 * Labels, cut to a fixed width, are looked up in index order in a copy of the scene's names, and
 * new ones are appended to that copy alone.
 */
#include "model/name_table.h"

#include <algorithm>
#include <cstring>

namespace {

// Species names compare like strcmp on at most kSpeciesNameSize bytes.
bool sameName(const char* a, const char* b) {
  for (int i = 0; i < kSpeciesNameSize; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

}  // namespace

std::string_view speciesNameOf(const SceneState& s, int sp) {
  const char* name = s.speciesName[sp];
  // The view points into s and must not outlive it.
  return {name, strnlen(name, kSpeciesNameSize - 1)};
}

SpeciesNameTable SpeciesNameTable::of(const SceneState& s) {
  SpeciesNameTable table;
  std::memcpy(table.name, s.speciesName, sizeof table.name);
  table.last = std::clamp(s.lastSpecies, -1, kSpeciesCapacity - 1);
  return table;
}

int SpeciesNameTable::intern(const char* text) {
  char key[kSpeciesNameSize] = {};
  // Cut before the search, so "Carbon" finds an existing "Carb".
  for (int i = 0; i < kSpeciesNameSize - 1 && text[i] != '\0'; ++i) key[i] = text[i];
  last = std::clamp(last, -1, kSpeciesCapacity - 1);
  for (int i = 0; i <= last; ++i)
    if (sameName(name[i], key)) return i;
  // Tested after the search, so a full table still finds the names it holds.
  if (last + 1 >= kSpeciesCapacity) return -1;
  ++last;
  std::memcpy(name[last], key, kSpeciesNameSize);
  return last;
}
