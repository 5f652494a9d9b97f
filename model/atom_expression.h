#pragma once
// Expressions over the quantities of atoms, as typed to select atoms ("type == 2",
// "c_csym > 4 and z > 10", "species == \"O\"", "not (bfactor > 50)").
// Grammar, loosest first:
//   expr       = and { ("or" | "||") and }
//   and        = not { ("and" | "&&") not }
//   not        = ("not" | "!") not | comparison
//   comparison = sum [ ("==" | "!=" | "<" | "<=" | ">" | ">=") sum ]   (no chains)
//   sum        = product { ("+" | "-") product }
//   product    = unary { ("*" | "/" | "%") unary }
//   unary      = ("-" | "+") unary | power
//   power      = primary [ "^" unary ]                                  (right to left)
//   primary    = number | name | "(" expr ")" | string
// A name is letters, digits and "_" (not starting with a digit), optionally followed at
// once by "[" digits "]" ("f_1[2]"), or such a name between bars ("|v|", "|forces|": the
// length of the vector of its three components). A string is text in double quotes and
// is only compared, with == or !=, to the name species. Truth is a value other than
// zero (NaN is false); comparisons and logic give 1 or 0.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// What is wrong with an expression, and where: the character (from 1) it starts at.
struct ExpressionError {
  std::size_t column = 0;
  std::string text;  ///< no final period
  /// "TEXT at character N".
  std::string describe() const;
};

/// One node of a parsed expression.
struct ExpressionNode {
  enum class Kind { Number, Name, Magnitude, Text, Negate, Not, Binary };
  enum class Op {
    Or,
    And,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Add,
    Subtract,
    Multiply,
    Divide,
    Remainder,
    Power
  };
  Kind kind = Kind::Number;
  Op op = Op::Add;
  double number = 0.0;
  std::string text;           ///< Name and Magnitude: the name; Text: the string
  std::size_t column = 0;     ///< where it starts in the expression, from 1
  int left = -1, right = -1;  ///< operands (indices into the expression's nodes)
};

/// A parsed expression: its nodes, operands before what uses them.
struct AtomExpression {
  std::vector<ExpressionNode> nodes;
  int root = -1;       ///< the node whose value is the expression's
  std::string source;  ///< the text parsed
};

/// Parses text whole. On error, expression is left as it was.
std::optional<ExpressionError> parseAtomExpression(std::string_view text, AtomExpression& expression);
