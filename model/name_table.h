#pragma once
// The species names a reader interns its labels into: a copy of the scene's table, so
// that a frame is read off the scene and committed to it afterwards.

#include <string_view>

#include "model/scene_state.h"

/// The name of the scene's species sp (0 to kSpeciesCapacity - 1): up to its first NUL,
/// at most the 4 characters a species name holds.
std::string_view speciesNameOf(const SceneState& s, int sp);

/// A species name table like the scene's: names cut to 4 characters, at most
/// kSpeciesCapacity of them.
struct SpeciesNameTable {
  char name[kSpeciesCapacity][kSpeciesNameSize] = {};
  int last = -1;

  /// The scene's names (a reader works on a copy, off the scene).
  static SpeciesNameTable of(const SceneState& s);
  /// Index of name (cut to 4 characters), appending it when new; -1 when it is new
  /// and the table is full.
  int intern(const char* name);
};
