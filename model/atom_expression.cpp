/*
 * Turns the text of an atom expression into a vector of nodes that refer to each other by index.
 * advance() cuts one token at a time, and the parse functions, one per level of precedence from
 * parseOr() down to parsePrimary(), look at the current token, consume it and add their node after
 * those of its operands. Errors are thrown as Failure from any depth and become a return value in
 * parseAtomExpression(). checkTexts() runs on the finished nodes, since it must know what each
 * string is compared with.
 */
#include "model/atom_expression.h"

#include <charconv>
#include <cmath>
#include <utility>

namespace {

using Kind = ExpressionNode::Kind;
using Op = ExpressionNode::Op;

// Deep enough for any typed expression; bounds the recursion on hostile input.
constexpr int kMaxDepth = 200;

enum class Token { End, Number, Name, Magnitude, Text, LeftParen, RightParen, Operator, Or, And, Not, Bad };

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// Carries an error up through the recursive calls; caught only in parseAtomExpression().
struct Failure {
  ExpressionError error;
};

class Parser {
 public:
  // Reads the first token, so construction can already throw Failure.
  explicit Parser(std::string_view text) : text_(text) { advance(); }

  AtomExpression parseWhole() {
    AtomExpression out;
    nodes_ = &out.nodes;
    // parseOr() stops at the first token it cannot use; anything but the end there is an error, as
    // in "1 2".
    out.root = parseOr(0);
    if (token_ == Token::RightParen) fail(start_, "unmatched )");
    if (token_ != Token::End) fail(start_, "expected an operator, found " + shown());
    out.source.assign(text_);
    return out;
  }

 private:
  // at is a byte offset from 0, while reported columns count from 1.
  [[noreturn]] void fail(std::size_t at, std::string text) { throw Failure{{at + 1, std::move(text)}}; }

  std::string shown() const {
    if (token_ == Token::End) return "the end";
    return "\"" + std::string(text_.substr(start_, end_ - start_)) + "\"";
  }

  // Reads the next token into token_, start_, end_ (and value_ or op_).
  void advance() {
    // end_ still marks the end of the previous token. Callers that need that token's text, column
    // or op_ must save them before calling advance().
    std::size_t i = end_;
    while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t' || text_[i] == '\n' || text_[i] == '\r')) ++i;
    start_ = i;
    if (i >= text_.size()) {
      token_ = Token::End;
      end_ = i;
      return;
    }
    const char c = text_[i];
    if (isDigit(c) || (c == '.' && i + 1 < text_.size() && isDigit(text_[i + 1]))) return readNumber(i);
    if (isNameStart(c)) return readName(i);
    // A lone bar opens a magnitude, which is read whole up to its closing bar; two bars go on to
    // the switch and become Or.
    if (c == '|' && (i + 1 >= text_.size() || text_[i + 1] != '|')) return readMagnitude(i);
    if (c == '"') return readText(i);
    end_ = i + 1;
    const char d = i + 1 < text_.size() ? text_[i + 1] : '\0';
    // Tokens that are no operators set op_ to Add as well, so op_ has a meaning only while token_
    // is Operator.
    auto two = [&](Token t, Op o = Op::Add) {
      end_ = i + 2;
      token_ = t;
      op_ = o;
    };
    auto one = [&](Token t, Op o = Op::Add) {
      token_ = t;
      op_ = o;
    };
    switch (c) {
      case '(': return one(Token::LeftParen);
      case ')': return one(Token::RightParen);
      case '+': return one(Token::Operator, Op::Add);
      case '-': return one(Token::Operator, Op::Subtract);
      case '*': return one(Token::Operator, Op::Multiply);
      case '/': return one(Token::Operator, Op::Divide);
      case '%': return one(Token::Operator, Op::Remainder);
      case '^': return one(Token::Operator, Op::Power);
      case '<': return d == '=' ? two(Token::Operator, Op::LessEqual) : one(Token::Operator, Op::Less);
      case '>': return d == '=' ? two(Token::Operator, Op::GreaterEqual) : one(Token::Operator, Op::Greater);
      case '=':
        if (d == '=') return two(Token::Operator, Op::Equal);
        fail(i, "expected == to compare, found =");
      case '!': return d == '=' ? two(Token::Operator, Op::NotEqual) : one(Token::Not);
      case '&':
        if (d == '&') return two(Token::And);
        break;
      case '|': return two(Token::Or);  // "||": a single bar starts a magnitude
      default: break;
    }
    fail(i, "unexpected character " + printable(c));
  }

  // Control and non-ASCII bytes are shown in hex, since a single byte of a longer UTF-8 character
  // is not valid text by itself.
  static std::string printable(char c) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u >= 0x7f) {
      static const char* hex = "0123456789ABCDEF";
      return std::string("byte 0x") + hex[u >> 4] + hex[u & 15];
    }
    return std::string("\"") + c + "\"";
  }

  void readNumber(std::size_t i) {
    std::size_t j = i;
    while (j < text_.size() && isDigit(text_[j])) ++j;
    if (j < text_.size() && text_[j] == '.') {
      ++j;
      while (j < text_.size() && isDigit(text_[j])) ++j;
    }
    // The exponent is taken only when a digit follows: "2e-3" is one number, while in "2e" the e
    // is left over and fails the name check below.
    if (j < text_.size() && (text_[j] == 'e' || text_[j] == 'E')) {
      std::size_t k = j + 1;
      if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
      if (k < text_.size() && isDigit(text_[k])) {
        while (k < text_.size() && isDigit(text_[k])) ++k;
        j = k;
      }
    }
    if (j < text_.size() && isNameChar(text_[j])) fail(i, "expected a number, found " + word(i));
    const auto [ptr, error] = std::from_chars(text_.data() + i, text_.data() + j, value_);
    // 1e999 is well formed but beyond the range of a double, and is refused here.
    if (error != std::errc() || ptr != text_.data() + j || !std::isfinite(value_))
      fail(i, "expected a number within the range of numbers, found " + word(i));
    token_ = Token::Number;
    end_ = j;
  }

  std::string word(std::size_t i) const {
    std::size_t j = i;
    while (j < text_.size() && (isNameChar(text_[j]) || text_[j] == '.')) ++j;
    return "\"" + std::string(text_.substr(i, j - i)) + "\"";
  }

  // A name and its optional "[digits]"; returns where it ends.
  std::size_t nameEnd(std::size_t i) {
    std::size_t j = i;
    while (j < text_.size() && isNameChar(text_[j])) ++j;
    if (j < text_.size() && text_[j] == '[') {
      std::size_t k = j + 1;
      while (k < text_.size() && isDigit(text_[k])) ++k;
      // "c[12]" is one name; "c[", "c[]" and "c[x]" fail at the bracket.
      if (k == j + 1 || k >= text_.size() || text_[k] != ']') fail(j, "expected [ digits ] after a name");
      j = k + 1;
    }
    return j;
  }

  // The whole name is compared, case included, so "android", "AND" and "and[1]" stay names.
  void readName(std::size_t i) {
    end_ = nameEnd(i);
    const std::string_view name = text_.substr(i, end_ - i);
    if (name == "and") {
      token_ = Token::And;
    } else if (name == "or") {
      token_ = Token::Or;
    } else if (name == "not") {
      token_ = Token::Not;
    } else {
      token_ = Token::Name;
    }
  }

  // Only a single name fits between the bars, without spaces: "|v|" or "|f[2]|", but not "|x +
  // y|".
  void readMagnitude(std::size_t i) {
    if (i + 1 >= text_.size() || !isNameStart(text_[i + 1])) fail(i, "expected a name after |");
    const std::size_t j = nameEnd(i + 1);
    if (j >= text_.size() || text_[j] != '|') fail(i, "expected | after the name of a vector");
    token_ = Token::Magnitude;
    end_ = j + 1;
  }

  // There is no escape character, so a string ends at the next quote.
  void readText(std::size_t i) {
    const std::size_t close = text_.find('"', i + 1);
    if (close == std::string_view::npos) fail(i, "expected \" to end the string");
    token_ = Token::Text;
    end_ = close + 1;
  }

  // Returns an index rather than a pointer, since push_back() may move the nodes. Operands are
  // added first, so their indices are lower than their parent's.
  int add(ExpressionNode node) {
    nodes_->push_back(std::move(node));
    return static_cast<int>(nodes_->size() - 1);
  }

  int binary(Op op, std::size_t column, int left, int right) {
    ExpressionNode n;
    n.kind = Kind::Binary;
    n.op = op;
    n.column = column;
    n.left = left;
    n.right = right;
    return add(std::move(n));
  }

  // A pair of parentheses costs nine levels, from one parseOr() through parsePrimary() to the
  // next, so 21 nested pairs fit under kMaxDepth and a 22nd fails.
  void enter(int depth) {
    if (depth > kMaxDepth) fail(start_, "expected an expression nested less deeply");
  }

  int parseOr(int depth) {
    enter(depth);
    int left = parseAnd(depth + 1);
    while (token_ == Token::Or) {
      const std::size_t at = start_ + 1;
      advance();
      left = binary(Op::Or, at, left, parseAnd(depth + 1));
    }
    return left;
  }

  int parseAnd(int depth) {
    enter(depth);
    int left = parseNot(depth + 1);
    while (token_ == Token::And) {
      const std::size_t at = start_ + 1;
      advance();
      left = binary(Op::And, at, left, parseNot(depth + 1));
    }
    return left;
  }

  // "not a == b" negates the whole comparison, because parseComparison() works below this level.
  // The call to itself allows "not not a".
  int parseNot(int depth) {
    enter(depth);
    if (token_ != Token::Not) return parseComparison(depth + 1);
    ExpressionNode n;
    n.kind = Kind::Not;
    n.column = start_ + 1;
    advance();
    n.left = parseNot(depth + 1);
    return add(std::move(n));
  }

  // Relies on Op declaring the comparisons side by side, from Equal to GreaterEqual.
  static bool isComparison(Op op) { return op >= Op::Equal && op <= Op::GreaterEqual; }

  int parseComparison(int depth) {
    enter(depth);
    const int left = parseSum(depth + 1);
    if (token_ != Token::Operator || !isComparison(op_)) return left;
    const Op op = op_;
    const std::size_t at = start_ + 1;
    advance();
    const int right = parseSum(depth + 1);
    // "1 < x < 3" is refused rather than read as (1 < x) < 3; it has to be written "1 < x and x <
    // 3".
    if (token_ == Token::Operator && isComparison(op_))
      fail(start_, "expected and/or between two comparisons, found " + shown());
    return binary(op, at, left, right);
  }

  int parseSum(int depth) {
    enter(depth);
    int left = parseProduct(depth + 1);
    // Each pass takes the tree so far as its left operand, so 8 - 3 - 2 becomes (8 - 3) - 2.
    while (token_ == Token::Operator && (op_ == Op::Add || op_ == Op::Subtract)) {
      const Op op = op_;
      const std::size_t at = start_ + 1;
      advance();
      left = binary(op, at, left, parseProduct(depth + 1));
    }
    return left;
  }

  int parseProduct(int depth) {
    enter(depth);
    int left = parseUnary(depth + 1);
    while (token_ == Token::Operator && (op_ == Op::Multiply || op_ == Op::Divide || op_ == Op::Remainder)) {
      const Op op = op_;
      const std::size_t at = start_ + 1;
      advance();
      left = binary(op, at, left, parseUnary(depth + 1));
    }
    return left;
  }

  int parseUnary(int depth) {
    enter(depth);
    if (token_ == Token::Operator && (op_ == Op::Add || op_ == Op::Subtract)) {
      const bool negate = op_ == Op::Subtract;
      const std::size_t at = start_ + 1;
      advance();
      const int operand = parseUnary(depth + 1);
      // A leading plus changes nothing and leaves no node.
      if (!negate) return operand;
      ExpressionNode n;
      n.kind = Kind::Negate;
      n.column = at;
      n.left = operand;
      return add(std::move(n));
    }
    return parsePower(depth + 1);
  }

  // Binds tighter than a sign on its left, so -2^2 is -(2^2). The right side goes through
  // parseUnary(), which allows 2^-1 and groups 2^3^2 as 2^(3^2).
  int parsePower(int depth) {
    enter(depth);
    const int base = parsePrimary(depth + 1);
    if (token_ != Token::Operator || op_ != Op::Power) return base;
    const std::size_t at = start_ + 1;
    advance();
    return binary(Op::Power, at, base, parseUnary(depth + 1));
  }

  int parsePrimary(int depth) {
    enter(depth);
    ExpressionNode n;
    n.column = start_ + 1;
    switch (token_) {
      case Token::Number:
        n.kind = Kind::Number;
        n.number = value_;
        break;
      case Token::Name:
        n.kind = Kind::Name;
        n.text.assign(text_.substr(start_, end_ - start_));
        break;
      case Token::Magnitude:
        n.kind = Kind::Magnitude;
        // Drops both bars: "|v|" spans three bytes and leaves "v".
        n.text.assign(text_.substr(start_ + 1, end_ - start_ - 2));
        break;
      case Token::Text:
        n.kind = Kind::Text;
        n.text.assign(text_.substr(start_ + 1, end_ - start_ - 2));
        break;
      case Token::LeftParen: {
        const std::size_t open = start_;
        advance();
        // The whole grammar starts again inside the parentheses. Their grouping lives in the shape
        // of the tree, so they add no node.
        const int inner = parseOr(depth + 1);
        // When the text ends too early the error points to the opening parenthesis, otherwise to
        // the token found instead.
        if (token_ != Token::RightParen)
          fail(token_ == Token::End ? open : start_,
               token_ == Token::End ? "expected ) to close this (" : "expected ), found " + shown());
        advance();
        return inner;
      }
      default: fail(start_, "expected a number, a name or (, found " + shown());
    }
    advance();
    return add(std::move(n));
  }

  std::string_view text_;
  // Points into the local result of parseWhole(), so it is valid only while that runs.
  std::vector<ExpressionNode>* nodes_ = nullptr;
  Token token_ = Token::End;
  std::size_t start_ = 0, end_ = 0;
  double value_ = 0.0;
  Op op_ = Op::Add;
};

// Strings are compared with == or != to species only.
void checkTexts(const std::vector<ExpressionNode>& nodes) {
  auto isText = [&](int i) { return nodes[static_cast<std::size_t>(i)].kind == Kind::Text; };
  auto isSpecies = [&](int i) {
    const ExpressionNode& n = nodes[static_cast<std::size_t>(i)];
    return n.kind == Kind::Name && n.text == "species";
  };
  // Each node has one parent at most, so one mark per node is enough. species == "Fe" marks both
  // operands; species == 1 marks neither, and the loop below reports species.
  std::vector<bool> compared(nodes.size(), false);
  for (const ExpressionNode& n : nodes)
    if (n.kind == Kind::Binary && (n.op == Op::Equal || n.op == Op::NotEqual) &&
        ((isText(n.left) && isSpecies(n.right)) || (isSpecies(n.left) && isText(n.right)))) {
      compared[static_cast<std::size_t>(n.left)] = true;
      compared[static_cast<std::size_t>(n.right)] = true;
    }
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (compared[i]) continue;
    if (nodes[i].kind == Kind::Text)
      throw Failure{{nodes[i].column, "expected a string only in species == \"NAME\" or species != \"NAME\""}};
    if (nodes[i].kind == Kind::Name && nodes[i].text == "species")
      throw Failure{{nodes[i].column, "expected species == \"NAME\" or species != \"NAME\""}};
  }
}

}  // namespace

std::string ExpressionError::describe() const { return text + " at character " + std::to_string(column); }

// expression changes only on success, after both the parser and checkTexts() have accepted the
// text.
std::optional<ExpressionError> parseAtomExpression(std::string_view text, AtomExpression& expression) {
  try {
    Parser parser(text);
    AtomExpression parsed = parser.parseWhole();
    checkTexts(parsed.nodes);
    expression = std::move(parsed);
    return std::nullopt;
  } catch (const Failure& failure) {
    return failure.error;
  }
}
