/*
 * Turns a value into a colour, finds a map by its name and lists the names as text. colourAt picks
 * the map's hexadecimal table, decodes the two entries around the value and mixes them; grey has
 * no table and is computed directly. Nothing is stored between calls, so they need no order.
 */
#include "model/colour_maps.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/colour_map_tables.h"

namespace {

constexpr int kEntries = 256;

struct MapName {
  ColourMap map;
  std::string_view name;
};

constexpr std::array<MapName, 5> kNames = {{{ColourMap::Viridis, "viridis"},
                                            {ColourMap::Plasma, "plasma"},
                                            {ColourMap::Coolwarm, "coolwarm"},
                                            {ColourMap::Rainbow, "rainbow"},
                                            {ColourMap::Grey, "grey"}}};

// Letters must be lower case: 'a' gives 10, while 'A' would give -22.
int hexDigit(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Component k (0 r, 1 g, 2 b) of entry i of a table.
double component(const char* table, int i, int k) {
  const char* at = table + 6 * i + 2 * k;
  return hexDigit(at[0]) * 16 + hexDigit(at[1]);
}

const char* tableOf(ColourMap map) {
  switch (map) {
    case ColourMap::Viridis: return kViridis;
    case ColourMap::Plasma: return kPlasma;
    case ColourMap::Coolwarm: return kCoolwarm;
    case ColourMap::Rainbow: return kRainbow;
    case ColourMap::Grey: break;
  }
  return nullptr;
}

std::uint8_t toByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

std::optional<ColourMap> colourMapByName(std::string_view name) {
  for (const MapName& n : kNames)
    if (n.name == name) return n.map;
  return std::nullopt;
}

std::string colourMapNames() {
  std::string text;
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    if (i > 0) text += i + 1 == kNames.size() ? " or " : ", ";
    text += kNames[i].name;
  }
  return text;
}

Rgb colourAt(ColourMap map, double t) {
  // clamp lets NaN through, and converting NaN to an int below would be undefined.
  t = std::isnan(t) ? 0.0 : std::clamp(t, 0.0, 1.0);
  const char* table = tableOf(map);
  if (!table) {
    const std::uint8_t grey = toByte(255.0 * t);
    return {grey, grey, grey};
  }
  const double place = t * (kEntries - 1);
  // Capped at 254 so that entry i + 1 exists: t = 1 gives place 255, i 254 and f 1, exactly the
  // last entry. t = 0.5 gives place 127.5, an even mix of entries 127 and 128.
  const int i = std::min(static_cast<int>(place), kEntries - 2);
  const double f = place - i;
  double c[3];
  for (int k = 0; k < 3; ++k) c[k] = component(table, i, k) * (1.0 - f) + component(table, i + 1, k) * f;
  return {toByte(c[0]), toByte(c[1]), toByte(c[2])};
}
