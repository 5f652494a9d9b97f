// Arbitrary bytes as an atom expression: parsed, then evaluated and used to select the
// atoms of a small frame. Errors point inside the text (or just past its end); a
// refused expression leaves the one held as it was; a selection is 0 or 1 per atom.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/atom_expression.h"
#include "model/expression_values.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

Frame smallFrame() {
  Frame f;
  f.addAtom(0, 1, 2, "O");
  f.addAtom(-1, 0.5, 1e300, "1");
  f.addAtom(3, -4, 0, "H");
  f.identity.ids = {7, 8, 9};
  f.quantities.add("c_pe") = {-1.5, std::nan(""), 2};
  f.quantities.add("f_1[1]") = {1, 2, 3};
  f.quantities.add("f_1[2]") = {0, 0, 0};
  f.quantities.add("f_1[3]") = {-1, 1e308, 0};
  f.quantities.add("vx") = {1, 1, 1};
  f.quantities.add("vy") = {0, 0, 0};
  f.quantities.add("vz") = {0, 0, 0};
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Frame frame = smallFrame();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  AtomExpression expression;
  expression.source = "held";
  if (const auto error = parseAtomExpression(text, expression)) {
    check(error->column >= 1 && error->column <= size + 1 && !error->text.empty());
    check(expression.source == "held" && expression.nodes.empty());
    return 0;
  }
  check(expression.source == text && expression.root >= 0 &&
        static_cast<std::size_t>(expression.root) < expression.nodes.size());
  std::vector<double> values;
  const auto error = evaluateExpression(expression, frame, values);
  check(values.size() == frame.atomCount());
  std::vector<char> selected;
  const auto again = selectAtoms(expression, frame, selected);
  check(error.has_value() == again.has_value());
  if (error) {
    check(error->column >= 1 && error->column <= size);
    return 0;
  }
  check(selected.size() == frame.atomCount());
  for (std::size_t i = 0; i < selected.size(); ++i)
    check(selected[i] == (values[i] != 0.0 && !std::isnan(values[i]) ? 1 : 0));
  return 0;
}
