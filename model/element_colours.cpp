/*
 * Gives the species of a scene colours and sizes from the elements their names stand for.
 * colourByElement looks the elements up and averages their radii, then sets fills and relative
 * factors in a second pass, since a factor needs the finished mean. applyElementDefaults runs it
 * first and then replaces the factors by radii for a scene radius of 1.
 */
#include "model/element_colours.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "model/elements.h"
#include "model/name_table.h"
#include "model/scene_state.h"

namespace {

// Tableau's ten qualitative colours: distinct on screen and in print.
constexpr std::uint32_t kPalette[] = {0x4E79A7, 0xF28E2B, 0xE15759, 0x76B7B2, 0x59A14F,
                                      0xEDC948, 0xB07AA1, 0xFF9DA7, 0x9C755F, 0xBAB0AC};

void setFill(SceneState& s, int sp, std::uint32_t rgb) {
  s.fillR[sp] = static_cast<int>((rgb >> 16) & 0xFFu);
  s.fillG[sp] = static_cast<int>((rgb >> 8) & 0xFFu);
  s.fillB[sp] = static_cast<int>(rgb & 0xFFu);
}

}  // namespace

void colourByElement(SceneState& s) {
  const int last = std::min(s.lastSpecies, kSpeciesCapacity - 1);
  const Element* elements[kSpeciesCapacity] = {};
  double radiusSum = 0.0;
  int elementCount = 0;
  for (int sp = 0; sp <= last; ++sp) {
    elements[sp] = elementForName(speciesNameOf(s, sp));
    if (elements[sp]) {
      radiusSum += elements[sp]->covalentRadius;
      ++elementCount;
    }
  }
  // Each species counts once, however many atoms it has: C (0.76) and H (0.31) give a mean of
  // 0.535 and factors of about 1.42 and 0.58. The 1.0 avoids dividing by zero.
  const double meanRadius = elementCount > 0 ? radiusSum / elementCount : 1.0;
  int others = 0;
  for (int sp = 0; sp <= last; ++sp) {
    if (const Element* e = elements[sp]) {
      setFill(s, sp, e->rgb);
      s.radiusFactor[sp] = e->covalentRadius / meanRadius;
    } else {
      // others counts only species without an element, so these take the palette in order and
      // start again after its last colour.
      setFill(s, sp, kPalette[others++ % std::size(kPalette)]);
    }
    s.lineR[sp] = s.lineG[sp] = s.lineB[sp] = 0;
  }
}

// For carbon (0.76), 0.442 becomes 0.44 with bonds and 0.608 becomes 0.61 without.
double elementStartRadius(double covalentRadius, bool withBonds) {
  const double r = withBonds ? kBallShare * covalentRadius + kBallMargin : kElementRadiusShare * covalentRadius;
  // Two decimals, as the species dialog shows them.
  return std::round(r * 100.0) / 100.0;
}

void applyElementDefaults(SceneState& s) {
  colourByElement(s);
  const int last = std::min(s.lastSpecies, kSpeciesCapacity - 1);
  auto elementOf = [&s](int sp) { return elementForName(speciesNameOf(s, sp)); };
  if (!anySpeciesIsElement(s)) return;
  // The other species keep their size: their factor makes up for the new scene radius.
  const double before = std::isfinite(s.atomRadius) && s.atomRadius > 0.0 ? s.atomRadius : 1.0;
  // The old radius has to be read before this line. A fitted radius of 0.3 becomes a factor of 0.3
  // on a radius of 1, the same size for a species whose factor was 1.
  s.atomRadius = 1.0;
  for (int sp = 0; sp <= last; ++sp) {
    const Element* e = elementOf(sp);
    s.radiusFactor[sp] = e ? elementStartRadius(e->covalentRadius, s.showBonds) : before;
  }
}

bool anySpeciesIsElement(const SceneState& s) {
  const int last = std::min(s.lastSpecies, kSpeciesCapacity - 1);
  for (int sp = 0; sp <= last; ++sp)
    if (elementForName(speciesNameOf(s, sp))) return true;
  return false;
}
