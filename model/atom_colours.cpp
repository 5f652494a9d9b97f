/*
 * Turns one value per atom into one colour per atom. colourAtoms() evaluates the expression, takes
 * the given range or finds one from the finite values, then scales each value to a fraction of
 * that range for colourAt(). Values that are not finite stay out of the range and are counted, a
 * count that notFiniteNotice() can put into words.
 */
#include "model/atom_colours.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "model/expression_values.h"

namespace {

// Succeeds only when the number uses up the text, so "5x" and "" fail; fractions such as 1.5 pass.
bool wholeNumber(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && stop == end && std::isfinite(value);
}

}  // namespace

std::string readColourRange(const std::string& text, ColourRange& range) {
  // The colon after the first character, so that a sign or a number may lead.
  const std::size_t colon = text.find(':', 1);
  double low = 0, high = 0;
  if (colon == std::string::npos || !wholeNumber(text.substr(0, colon), low) ||
      !wholeNumber(text.substr(colon + 1), high))
    return "wants MIN:MAX, two numbers, not '" + text + "'";
  if (!(low < high)) return "wants MIN below MAX, not '" + text + "'";
  range = {low, high};
  return "";
}

std::optional<ExpressionError> colourAtoms(const Frame& frame, const AtomExpression& quantity, ColourMap map,
                                           std::optional<ColourRange> range, AtomColours& out) {
  std::vector<double> values;
  // An error returns before out is touched.
  if (auto error = evaluateExpression(quantity, frame, values)) return error;
  if (!range) {
    // Starting inverted leaves low above high when no value is finite, which selects the default
    // range below.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const double v : values)
      if (std::isfinite(v)) {
        low = std::min(low, v);
        high = std::max(high, v);
      }
    range = low <= high ? ColourRange{low, high} : ColourRange{};
  }
  out.range = *range;
  out.notFinite = 0;
  out.colours.resize(values.size());
  const double span = range->high - range->low;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values[i];
    if (!std::isfinite(v)) {
      out.colours[i] = kNotFiniteColour;
      ++out.notFinite;
    } else {
      // In a range of 2 to 6 the value 3 gives 0.25; a span of 0 would divide by zero.
      out.colours[i] = colourAt(map, span > 0 ? (v - range->low) / span : 0.5);
    }
  }
  return std::nullopt;
}

std::string notFiniteNotice(const std::string& name, std::size_t count) {
  if (count == 0) return "";
  return name + ": " + std::to_string(count) + (count == 1 ? " atom has" : " atoms have") + " no finite value and " +
         (count == 1 ? "is" : "are") + " drawn in magenta";
}
