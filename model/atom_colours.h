#pragma once
// A colour per atom from the value of a quantity (any atom expression: "c_pe", "|v|",
// "vx * 2"): the range's low end takes the map's first colour, its high end the last,
// values outside the range the end colours, values that are no finite number
// kNotFiniteColour (counted, for a notice).

#include <optional>
#include <string>
#include <vector>

#include "model/atom_expression.h"
#include "model/colour_choice.h"
#include "model/colour_maps.h"
#include "model/frame.h"

/// Reads "MIN:MAX" (two finite numbers, MIN below MAX); "" or what is wrong.
std::string readColourRange(const std::string& text, ColourRange& range);

/// What a legend says: the quantity's name as given, the range and the map.
struct ColourLegend {
  std::string name;
  ColourRange range;
  ColourMap map = ColourMap::Viridis;
};

struct AtomColours {
  std::vector<Rgb> colours;   ///< one per atom of the frame
  ColourRange range;          ///< the range used
  std::size_t notFinite = 0;  ///< atoms whose value is no finite number
};

/// Colours the atoms of frame by the value of quantity in map, over range, or over the
/// frame's finite values when no range is given (all of one value: the map's middle).
/// An unknown name is the error.
std::optional<ExpressionError> colourAtoms(const Frame& frame, const AtomExpression& quantity, ColourMap map,
                                           std::optional<ColourRange> range, AtomColours& out);

/// The notice about atoms without a finite value: "c_pe: 3 atoms have no finite value
/// and are drawn in magenta", or "" when there are none.
std::string notFiniteNotice(const std::string& name, std::size_t count);
