#pragma once
// The scene's atoms coloured by a quantity: the colours and the legend every picture
// of the scene takes, until its atoms change.

#include <optional>
#include <string>
#include <vector>

#include "model/atom_colours.h"

struct SceneState;

/// The colours of the scene's atoms, one per atom (entries 0..lastAtom), and what the
/// legend says (none: no legend).
struct AtomColouring {
  std::string quantity;  ///< what the atoms are coloured by, as typed ("c_pe", "|v|")
  std::vector<Rgb> fill;
  std::optional<ColourLegend> legend;
};

/// Colours the atoms of s by quantity over range (none: the atoms' own range) in map,
/// with a legend when legend is set; out says the range used and the atoms without a
/// finite value. An unknown name is the error, and s is then left as it was.
std::optional<ExpressionError> colourSceneAtoms(SceneState& s, const AtomExpression& quantity, ColourMap map,
                                                std::optional<ColourRange> range, bool legend, AtomColours& out);

/// Back to the species' colours, without a legend.
void clearSceneColours(SceneState& s);

/// Colours s's atoms as s.colourChoice says (none: the species' colours) over its range,
/// else over the range kept, else over the atoms' own range, which is then kept. An
/// unknown name is the error, and s is then left as it was. out says the range used and
/// the atoms without a finite value.
std::optional<ExpressionError> colourSceneAsChosen(SceneState& s, AtomColours& out);

/// New atoms are in s: colours them as s.colourChoice says. A frame of the same file
/// keeps the range kept; the first frame of another file (sameFile false) has its own.
/// Atoms that lack the quantity take the species' colours, and the choice is dropped.
/// What the status bar should say ("" when nothing).
std::string colourNewAtoms(SceneState& s, bool sameFile);
