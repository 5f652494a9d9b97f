#pragma once
// What the atoms are coloured by, as plain data the scene can hold without the colour
// maps' tables: the range of values and the window's choice (model/scene_colours.h
// applies it).

#include <optional>

#include "model/atom_expression.h"

enum class ColourMap;  // model/colour_maps.h

struct ColourRange {
  double low = 0.0, high = 1.0;
};

/// How the window colours the atoms (its Colour by dialog): a setting of the session,
/// which the parameter file does not hold, applied again to every frame shown.
struct ColourChoice {
  std::optional<AtomExpression> quantity;  ///< none: the species' colours
  ColourMap map{};                         ///< the first map, viridis, until chosen
  std::optional<ColourRange> range;        ///< the range as given; none: the first frame's
  bool legend = true;
  /// Without a range given: the range of the first frame coloured, which the frames
  /// after it keep so that their colours compare (none until a frame was coloured).
  std::optional<ColourRange> kept;

  bool operator==(const ColourChoice& other) const;
};
