#pragma once
// Colour maps: a value from 0 to 1 to a colour. viridis and plasma (perceptually
// uniform), coolwarm (diverging, Moreland's), rainbow (the classic blue-cyan-yellow-red
// of older viewers) and grey (black to white). Tables of 256 entries from the published
// ones, linearly interpolated between entries.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class ColourMap { Viridis, Plasma, Coolwarm, Rainbow, Grey };

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

/// The map of a name ("viridis", "plasma", "coolwarm", "rainbow", "grey"), or nullopt.
std::optional<ColourMap> colourMapByName(std::string_view name);
/// "viridis, plasma, coolwarm, rainbow or grey".
std::string colourMapNames();

/// The colour of t in map: t below 0 takes the first colour, above 1 the last; t must
/// be a number (colour NaN with kNotFiniteColour).
Rgb colourAt(ColourMap map, double t);

/// The colour of atoms whose value is no finite number: magenta, in none of the maps.
inline constexpr Rgb kNotFiniteColour{255, 0, 255};
