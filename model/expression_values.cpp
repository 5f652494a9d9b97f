/*
 * Evaluates a parsed expression for the atoms of a frame. Binder walks the tree from the root and
 * resolves each name it meets to data of the frame, or throws a Failure that evaluate turns into
 * its return value. Evaluator then runs the bound nodes block by block, and a callback stores the
 * root's block as values or as selection flags. Bound nodes point into the frame, which must stay
 * unchanged meanwhile. Truth is 1.0 or 0.0, and NaN counts as false.
 */
#include "model/expression_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

using Kind = ExpressionNode::Kind;
using Op = ExpressionNode::Op;

// Atoms per block: every node's block of values stays in the cache.
constexpr std::size_t kBlock = 1024;

// How a node's block is filled. This differs from the parsed kind because a name can turn out to
// be a column, the ids, a running number or a value per species.
enum class Source { Number, Column, Ids, Index, IndexPlusOne, PerSpecies, Magnitude, Negate, Not, Binary };

// An expression node with its names resolved. It stands at the same index as its ExpressionNode,
// so left and right keep their meaning. The pointers belong to the frame; only perSpecies is the
// node's own. A field means something only for the sources that read it.
struct BoundNode {
  Source source = Source::Number;
  Op op = Op::Add;
  double number = 0.0;
  const double* column = nullptr;
  const std::int64_t* ids = nullptr;
  const std::uint32_t* places = nullptr;  ///< Index, IndexPlusOne: the atoms' places in the file, or none
  std::array<const double*, 3> parts{};
  std::vector<double> perSpecies;  ///< PerSpecies: the value of each species index
  int left = -1, right = -1;
};

// Thrown to leave the recursion of the binder at any depth and caught in evaluate, so callers get
// an error value and not this exception.
struct Failure {
  ExpressionError error;
};

// A column whose length differs from the atom count is treated as missing, which lets the
// evaluator read it at any atom without a bounds check.
const std::vector<double>* columnOf(const Frame& frame, const std::string& name) {
  const std::vector<double>* column = frame.quantities.find(name);
  return column && column->size() == frame.atomCount() ? column : nullptr;
}

// The three components of the vector name, or nullopt.
std::optional<std::array<const double*, 3>> vectorParts(const Frame& frame, const std::string& name) {
  // The bracket spelling is tried first, and all three components must share one spelling: v[1]
  // with vy and vz is no vector.
  for (const auto& suffixes :
       {std::array<const char*, 3>{"[1]", "[2]", "[3]"}, std::array<const char*, 3>{"x", "y", "z"}}) {
    std::array<const double*, 3> parts{};
    bool all = true;
    for (std::size_t k = 0; k < 3 && all; ++k) {
      const std::vector<double>* column = columnOf(frame, name + suffixes[k]);
      all = column != nullptr;
      if (all) parts[k] = column->data();
    }
    if (all) return parts;
  }
  return std::nullopt;
}

// Per species index: the label as a whole number, else its place from 1.
std::vector<double> typeOfSpecies(const Frame& frame) {
  std::vector<double> types(frame.names.size());
  for (std::size_t i = 0; i < frame.names.size(); ++i) {
    const std::string& label = frame.names[i];
    long long value = 0;
    const auto [end, error] = std::from_chars(label.data(), label.data() + label.size(), value);
    // The whole label must be a number that fits: "2" gives 2, while "O" as the first species
    // gives 1 and "2a" as the third gives 3. An overflowing number also falls back to the place.
    types[i] = error == std::errc() && end == label.data() + label.size() && !label.empty()
                   ? static_cast<double>(value)
                   : static_cast<double>(i + 1);
  }
  return types;
}

std::string knownNames(const Frame& frame) {
  const std::vector<std::string> names = quantityNames(frame);
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < 24; ++i) text += (i ? ", " : "") + names[i];
  if (names.size() > 24) text += ", ...";
  return text;
}

class Binder {
 public:
  // bound_ gets its full size here and does not grow, so the reference that bindNode holds stays
  // valid while it binds the children.
  Binder(const AtomExpression& e, const Frame& frame) : e_(e), frame_(frame), bound_(e.nodes.size()) {}

  std::vector<BoundNode> bind() {
    bindNode(e_.root);
    return std::move(bound_);
  }

 private:
  const ExpressionNode& node(int i) const { return e_.nodes[static_cast<std::size_t>(i)]; }

  void bindNode(int i) {
    const ExpressionNode& n = node(i);
    BoundNode& b = bound_[static_cast<std::size_t>(i)];
    b.left = n.left;
    b.right = n.right;
    b.op = n.op;
    switch (n.kind) {
      case Kind::Number:
        b.source = Source::Number;
        b.number = n.number;
        return;
      case Kind::Name: return bindName(n, b);
      case Kind::Magnitude: {
        const auto parts = vectorParts(frame_, n.text);
        if (!parts)
          throw Failure{{n.column, "unknown vector |" + n.text + "| (expected " + n.text + "[1] to " + n.text +
                                       "[3], or " + n.text + "x, " + n.text + "y, " + n.text + "z)"}};
        b.source = Source::Magnitude;
        b.parts = *parts;
        return;
      }
      case Kind::Text: return;  // folded into its comparison with species
      case Kind::Negate:
      case Kind::Not:
        b.source = n.kind == Kind::Negate ? Source::Negate : Source::Not;
        bindNode(n.left);
        return;
      case Kind::Binary:
        // Tried before the operands are bound, because a text has no value per atom: run as a node
        // of its own it would yield the default number 0.
        if (bindSpeciesTest(n, b)) return;
        b.source = Source::Binary;
        bindNode(n.left);
        bindNode(n.right);
        return;
    }
  }

  // species == "O" (either way round, or !=): one value per species.
  bool bindSpeciesTest(const ExpressionNode& n, BoundNode& b) {
    // The other operand is not looked at, so this relies on a text being compared with species
    // only. Any operator but Equal is taken as "not equal".
    const ExpressionNode* text = nullptr;
    if (node(n.left).kind == Kind::Text) text = &node(n.left);
    if (node(n.right).kind == Kind::Text) text = &node(n.right);
    if (!text) return false;
    b.source = Source::PerSpecies;
    const bool equal = n.op == Op::Equal;
    // With the labels O and H, species == "O" gives {1, 0} and species != "O" gives {0, 1}. The
    // strings are compared once per species, not once per atom.
    for (const std::string& label : frame_.names) b.perSpecies.push_back((label == text->text) == equal ? 1.0 : 0.0);
    return true;
  }

  void bindName(const ExpressionNode& n, BoundNode& b) {
    const std::string& name = n.text;
    const std::vector<double>* position = name == "x"   ? &frame_.x
                                          : name == "y" ? &frame_.y
                                          : name == "z" ? &frame_.z
                                                        : nullptr;
    // The order of the tests settles clashes: x, y, z, index and id win over a quantity of the
    // same name, whereas a quantity named type wins over the numbers made from the species labels.
    const std::vector<double>* column = columnOf(frame_, name);
    if (position) {
      b.source = Source::Column;
      b.column = position->data();
    } else if (name == "index") {
      b.source = Source::Index;
      b.places = placesInFile();
    } else if (name == "id") {
      // The ids are used only when there is one for each atom; otherwise id is the atom's place
      // counted from 1.
      const bool ids = frame_.identity.ids.size() == frame_.atomCount();
      b.source = ids ? Source::Ids : Source::IndexPlusOne;
      b.ids = frame_.identity.ids.data();
      b.places = placesInFile();
    } else if (column) {
      b.source = Source::Column;
      b.column = column->data();
    } else if (name == "type") {
      b.source = Source::PerSpecies;
      b.perSpecies = typeOfSpecies(frame_);
    } else {
      throw Failure{{n.column, "unknown name \"" + name + "\" (known: " + knownNames(frame_) + ")"}};
    }
  }

  // A frame some of whose atoms were left out numbers the others as the file does.
  const std::uint32_t* placesInFile() const {
    const std::vector<std::uint32_t>& places = frame_.identity.fileIndex;
    // nullptr makes the evaluator count from firstIndex instead. A list of another length cannot
    // be matched to the atoms and is not used.
    return places.size() == frame_.atomCount() && !places.empty() ? places.data() : nullptr;
  }

  const AtomExpression& e_;
  const Frame& frame_;
  std::vector<BoundNode> bound_;
};

// Applies one operator to one pair of values. For the operators that Evaluator::binary also has
// loops for, both must give the same result.
double combine(Op op, double a, double b) {
  switch (op) {
    // NaN differs from 0, so without the isnan tests an undefined value would count as true here
    // and in And.
    case Op::Or: return (a != 0.0 && !std::isnan(a)) || (b != 0.0 && !std::isnan(b)) ? 1.0 : 0.0;
    case Op::And: return (a != 0.0 && !std::isnan(a)) && (b != 0.0 && !std::isnan(b)) ? 1.0 : 0.0;
    case Op::Equal: return a == b ? 1.0 : 0.0;
    // In C++ NaN != b is true. The tests make it 0 as for the other comparisons, so with NaN both
    // == and != give 0.
    case Op::NotEqual: return a != b && !std::isnan(a) && !std::isnan(b) ? 1.0 : 0.0;
    case Op::Less: return a < b ? 1.0 : 0.0;
    case Op::LessEqual: return a <= b ? 1.0 : 0.0;
    case Op::Greater: return a > b ? 1.0 : 0.0;
    case Op::GreaterEqual: return a >= b ? 1.0 : 0.0;
    case Op::Add: return a + b;
    case Op::Subtract: return a - b;
    case Op::Multiply: return a * b;
    case Op::Divide: return a / b;
    // The result has the sign of a: -7 and 3 give -1. A divisor of 0 gives NaN.
    case Op::Remainder: return std::fmod(a, b);
    case Op::Power: return std::pow(a, b);
  }
  return 0.0;
}

// Evaluates the bound nodes over blocks of atoms, each node into its own block buffer.
class Evaluator {
 public:
  // One buffer of kBlock values per node, allocated once and used again for each block: 5 nodes
  // take 5120 doubles. nodes is kept by reference and must outlive the evaluator.
  Evaluator(const std::vector<BoundNode>& nodes, const Frame& frame, std::size_t firstIndex)
      : nodes_(nodes), species_(frame.species.data()), firstIndex_(firstIndex), scratch_(nodes.size() * kBlock) {}

  // Fills node i's buffer for the atoms from begin to begin + count - 1, operands first, and
  // returns it. count must not exceed kBlock, or the next node's buffer is overwritten. The result
  // holds until the node is run again. As each node has its own buffer, the right operand does not
  // overwrite the left.
  const double* run(int i, std::size_t begin, std::size_t count) {
    const BoundNode& b = nodes_[static_cast<std::size_t>(i)];
    double* out = scratch_.data() + static_cast<std::size_t>(i) * kBlock;
    switch (b.source) {
      case Source::Number: std::fill(out, out + count, b.number); break;
      case Source::Column: std::copy(b.column + begin, b.column + begin + count, out); break;
      case Source::Ids:
        for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<double>(b.ids[begin + k]);
        break;
      case Source::Index:
      case Source::IndexPlusOne: {
        const double plus = b.source == Source::IndexPlusOne ? 1.0 : 0.0;
        // The places already are positions in the file, so firstIndex is not added to them.
        if (b.places) {
          for (std::size_t k = 0; k < count; ++k) out[k] = static_cast<double>(b.places[begin + k]) + plus;
          break;
        }
        // Without places the second block of a frame with firstIndex 0 starts at 1024 for index
        // and at 1025 for id.
        const double first = static_cast<double>(firstIndex_ + begin) + plus;
        for (std::size_t k = 0; k < count; ++k) out[k] = first + static_cast<double>(k);
        break;
      }
      case Source::PerSpecies:
        for (std::size_t k = 0; k < count; ++k) {
          const int sp = species_[begin + k];
          // A species index outside the table gives NaN rather than a read past its end.
          out[k] = sp >= 0 && static_cast<std::size_t>(sp) < b.perSpecies.size()
                       ? b.perSpecies[static_cast<std::size_t>(sp)]
                       : std::nan("");
        }
        break;
      case Source::Magnitude:
        for (std::size_t k = 0; k < count; ++k) {
          const double u = b.parts[0][begin + k], v = b.parts[1][begin + k], w = b.parts[2][begin + k];
          out[k] = std::sqrt(u * u + v * v + w * w);
        }
        break;
      case Source::Negate: {
        const double* a = run(b.left, begin, count);
        for (std::size_t k = 0; k < count; ++k) out[k] = -a[k];
        break;
      }
      case Source::Not: {
        const double* a = run(b.left, begin, count);
        // NaN counts as false, so its negation is 1.
        for (std::size_t k = 0; k < count; ++k) out[k] = a[k] == 0.0 || std::isnan(a[k]) ? 1.0 : 0.0;
        break;
      }
      case Source::Binary: binary(b, out, begin, count); break;
    }
    return out;
  }

 private:
  void binary(const BoundNode& b, double* out, std::size_t begin, std::size_t count) {
    const double* l = run(b.left, begin, count);
    const double* r = run(b.right, begin, count);
    // The common operations in loops of their own, which the compiler vectorises.
    switch (b.op) {
      case Op::Less:
        for (std::size_t k = 0; k < count; ++k) out[k] = l[k] < r[k] ? 1.0 : 0.0;
        return;
      case Op::Greater:
        for (std::size_t k = 0; k < count; ++k) out[k] = l[k] > r[k] ? 1.0 : 0.0;
        return;
      case Op::Equal:
        for (std::size_t k = 0; k < count; ++k) out[k] = l[k] == r[k] ? 1.0 : 0.0;
        return;
      case Op::Add:
        for (std::size_t k = 0; k < count; ++k) out[k] = l[k] + r[k];
        return;
      case Op::Multiply:
        for (std::size_t k = 0; k < count; ++k) out[k] = l[k] * r[k];
        return;
      default:
        // The remaining operators choose their case anew for each atom, which costs more than the
        // loops above.
        for (std::size_t k = 0; k < count; ++k) out[k] = combine(b.op, l[k], r[k]);
    }
  }

  const std::vector<BoundNode>& nodes_;
  const int* species_;
  std::size_t firstIndex_;
  std::vector<double> scratch_;
};

// Calls take(begin, count, block) for successive blocks in ascending order. The block is
// overwritten by the next one, so take has to copy what it needs. Errors come from binding, before
// the first call, so a failed expression leaves what the caller prepared untouched.
template <class Take>
std::optional<ExpressionError> evaluate(const AtomExpression& expression, const Frame& frame, Take take,
                                        std::size_t firstIndex = 0) {
  if (expression.root < 0) return ExpressionError{1, "expected an expression"};
  std::vector<BoundNode> nodes;
  try {
    nodes = Binder(expression, frame).bind();
  } catch (const Failure& failure) {
    return failure.error;
  }
  Evaluator evaluator(nodes, frame, firstIndex);
  // The species array may be shorter than the atom count, and the evaluator reads it without a
  // check. Atoms beyond it keep the value the caller preset.
  const std::size_t atoms = std::min(frame.atomCount(), frame.species.size());
  for (std::size_t begin = 0; begin < atoms; begin += kBlock) {
    // The last block takes the rest: 2500 atoms give 1024, 1024 and 452.
    const std::size_t count = std::min(kBlock, atoms - begin);
    take(begin, count, evaluator.run(expression.root, begin, count));
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> quantityNames(const Frame& frame) {
  // The built-in names come first, so a quantity that shares one, such as type, is listed once.
  std::vector<std::string> names = {"x", "y", "z", "index", "id", "type", "species"};
  const std::vector<std::string>& own = frame.quantities.names;
  for (const std::string& name : own)
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  // Magnitudes of the vectors: a name ending in "[1]" or "x" whose other components exist.
  for (const std::string& name : own) {
    std::string stem;
    // The size tests keep the stem from being empty: "v[1]" and "vx" both give "v", while a
    // quantity named just "x" is skipped.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, "[1]") == 0)
      stem = name.substr(0, name.size() - 3);
    else if (name.size() > 1 && name.back() == 'x')
      stem = name.substr(0, name.size() - 1);
    else
      continue;
    if (vectorParts(frame, stem)) names.push_back("|" + stem + "|");
  }
  return names;
}

std::optional<ExpressionError> evaluateExpression(const AtomExpression& expression, const Frame& frame,
                                                  std::vector<double>& values, std::size_t firstIndex) {
  // Filled before evaluating, so after an error the vector still has one entry per atom, all NaN.
  values.assign(frame.atomCount(), std::nan(""));
  return evaluate(
      expression, frame,
      [&values](std::size_t begin, std::size_t count, const double* block) {
        std::copy(block, block + count, values.begin() + static_cast<std::ptrdiff_t>(begin));
      },
      firstIndex);
}

std::optional<ExpressionError> selectAtoms(const AtomExpression& expression, const Frame& frame,
                                           std::vector<char>& selected) {
  // With every flag at 0 beforehand, an expression that fails selects nothing.
  selected.assign(frame.atomCount(), 0);
  return evaluate(expression, frame, [&selected](std::size_t begin, std::size_t count, const double* block) {
    // NaN != 0.0 is true, so the second test is what keeps atoms with an undefined result out of
    // the selection.
    for (std::size_t k = 0; k < count; ++k) selected[begin + k] = block[k] != 0.0 && !std::isnan(block[k]) ? 1 : 0;
  });
}
