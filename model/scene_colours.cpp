/*
 * Colours the scene's atoms by the value of an expression. The expression code reads a Frame, so
 * withSceneFrame lends the scene's arrays to one, runs the evaluation and hands them back.
 * colourSceneAtoms stores the result as s.colouring, colourSceneAsChosen feeds it from
 * s.colourChoice, and colourNewAtoms does the same after a load, dropping the choice when it no
 * longer evaluates.
 */
#include "model/scene_colours.h"

#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "model/expression_values.h"
#include "model/scene_state.h"

namespace {

// Lends the scene's per-atom arrays (first n entries) to a frame and takes them back:
// the expressions read frames, and the scene's atoms are only borrowed for a moment.
template <class T>
void lend(std::vector<T>& from, std::vector<T>& to, std::size_t n) {
  // An array of exactly n entries is swapped without copying; one of another size stays in the
  // scene and its first entries are copied.
  if (from.size() == n)
    from.swap(to);
  else
    to.assign(from.begin(), from.begin() + static_cast<std::ptrdiff_t>(std::min(n, from.size())));
}

template <class T>
void takeBack(std::vector<T>& from, std::vector<T>& to, std::size_t n) {
  // An empty scene array shows that lend swapped it out. After a copy the scene still has its own
  // data, which must not be replaced by the shortened one.
  if (from.size() == n && to.empty()) from.swap(to);
}

// While use runs, the scene's arrays may be empty, so use must read the atoms from the frame and
// not from s. Its result must not point into the frame, which ends with this call.
template <class Use>
auto withSceneFrame(SceneState& s, Use&& use) {
  const std::size_t n = static_cast<std::size_t>(std::max(s.lastAtom + 1, 0));
  Frame frame;
  lend(s.atomX, frame.x, n);
  lend(s.atomY, frame.y, n);
  lend(s.atomZ, frame.z, n);
  lend(s.atomSpecies, frame.species, n);
  // strnlen bounds the length, so a name that fills its buffer without a terminator is read
  // correctly.
  for (int sp = 0; sp <= s.lastSpecies && sp < kSpeciesCapacity; ++sp)
    frame.names.emplace_back(s.speciesName[sp], strnlen(s.speciesName[sp], kSpeciesNameSize));
  frame.identity.ids.swap(s.atomIdentity.ids);
  frame.identity.fileIndex.swap(s.atomIdentity.fileIndex);
  frame.quantities = std::move(s.atomQuantities);
  auto result = use(static_cast<const Frame&>(frame));
  s.atomQuantities = std::move(frame.quantities);
  frame.identity.fileIndex.swap(s.atomIdentity.fileIndex);
  frame.identity.ids.swap(s.atomIdentity.ids);
  takeBack(frame.x, s.atomX, n);
  takeBack(frame.y, s.atomY, n);
  takeBack(frame.z, s.atomZ, n);
  takeBack(frame.species, s.atomSpecies, n);
  return result;
}

}  // namespace

std::optional<ExpressionError> colourSceneAtoms(SceneState& s, const AtomExpression& quantity, ColourMap map,
                                                std::optional<ColourRange> range, bool legend, AtomColours& out) {
  const std::optional<ExpressionError> error =
      withSceneFrame(s, [&](const Frame& frame) { return colourAtoms(frame, quantity, map, range, out); });
  // The previous colouring is still in place on an error, as s.colouring is not assigned until the
  // end.
  if (error) return error;
  // A new object each time: whoever still shares the previous colouring keeps it unchanged.
  auto colouring = std::make_shared<AtomColouring>();
  colouring->quantity = quantity.source;
  colouring->fill = out.colours;
  if (legend) colouring->legend = ColourLegend{quantity.source, out.range, map};
  s.colouring = std::move(colouring);
  return std::nullopt;
}

void clearSceneColours(SceneState& s) { s.colouring.reset(); }

namespace {

bool sameRange(const std::optional<ColourRange>& a, const std::optional<ColourRange>& b) {
  return a.has_value() == b.has_value() && (!a || (a->low == b->low && a->high == b->high));
}

}  // namespace

// Quantities are equal when their source texts are. The kept range counts as well, so
// sameParameters also notices when it changes.
bool ColourChoice::operator==(const ColourChoice& other) const {
  const bool sameQuantity =
      quantity.has_value() == other.quantity.has_value() && (!quantity || quantity->source == other.quantity->source);
  return sameQuantity && map == other.map && sameRange(range, other.range) && legend == other.legend &&
         sameRange(kept, other.kept);
}

std::optional<ExpressionError> colourSceneAsChosen(SceneState& s, AtomColours& out) {
  ColourChoice& choice = s.colourChoice;
  if (!choice.quantity) {
    clearSceneColours(s);
    out = AtomColours{};
    return std::nullopt;
  }
  // The user's range comes first, then the one kept from an earlier colouring; with neither,
  // colourAtoms is given none.
  const std::optional<ColourRange> range = choice.range ? choice.range : choice.kept;
  if (auto error = colourSceneAtoms(s, *choice.quantity, choice.map, range, choice.legend, out)) return error;
  // Keeps the scale steady from frame to frame: if the first call reports 2 to 8, the next one
  // passes 2 to 8 whatever its atoms' values. A scene without atoms sets no scale.
  if (!choice.range && s.lastAtom >= 0) choice.kept = out.range;
  return std::nullopt;
}

std::string colourNewAtoms(SceneState& s, bool sameFile) {
  ColourChoice& choice = s.colourChoice;
  if (!choice.quantity) return "";
  // Another file starts with a scale of its own.
  if (!sameFile) choice.kept.reset();
  AtomColours colours;
  if (const std::optional<ExpressionError> error = colourSceneAsChosen(s, colours)) {
    // Copied before the choice is reset, which destroys the quantity the message names.
    const std::string name = choice.quantity->source;
    choice = ColourChoice{};
    clearSceneColours(s);
    return "Colour by " + name + ": " + error->describe() + "; the atoms take their species' colours.";
  }
  return notFiniteNotice(choice.quantity->source, colours.notFinite);
}
