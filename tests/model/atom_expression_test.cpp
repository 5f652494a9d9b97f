// Atom expressions: every operator and its precedence by the values they give on a
// small frame, the errors and their places, and selections against a brute-force loop.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/atom_expression.h"
#include "model/atom_filter.h"
#include "model/expression_values.h"

namespace {

// Three atoms: O at (1,2,3), H at (4,5,6), H at (7,8,9); ids 10 20 30; a charge and a
// vector f_1[1..3]; one charge is NaN.
Frame smallFrame() {
  Frame f;
  f.addAtom(1, 2, 3, "O");
  f.addAtom(4, 5, 6, "H");
  f.addAtom(7, 8, 9, "H");
  f.identity.ids = {10, 20, 30};
  f.quantities.add("charge") = {-0.8, 0.4, std::nan("")};
  // The three columns form one vector per atom: (3,4,0), (0,0,0) and (1,2,2), whose lengths 5, 0
  // and 3 the row on |f_1| expects.
  f.quantities.add("f_1[1]") = {3, 0, 1};
  f.quantities.add("f_1[2]") = {4, 0, 2};
  f.quantities.add("f_1[3]") = {0, 0, 2};
  // No column is called v; |v| has to be put together from vx, vy and vz, here with lengths 1, 2
  // and 3.
  f.quantities.add("vx") = {1, 0, 0};
  f.quantities.add("vy") = {0, 2, 0};
  f.quantities.add("vz") = {0, 0, 3};
  return f;
}

// Parses and evaluates text, one value per atom. It uses EXPECT because ASSERT cannot leave a
// function that returns a value. The message after a passing EXPECT_FALSE is not evaluated, so the
// error is dereferenced only when there is one. After a parse error the empty result makes the
// caller's comparison fail too.
std::vector<double> valuesOf(const std::string& text, const Frame& frame) {
  AtomExpression e;
  const auto parseError = parseAtomExpression(text, e);
  EXPECT_FALSE(parseError) << text << ": " << parseError->describe();
  std::vector<double> values;
  if (parseError) return values;
  const auto error = evaluateExpression(e, frame, values);
  EXPECT_FALSE(error) << text << ": " << error->describe();
  return values;
}

// Each row is evaluated for all three atoms of smallFrame, so a row of constants expects its value
// three times. Comparisons and logical operators give 1 or 0.
TEST(AtomExpression, OperatorsAndPrecedence) {
  const Frame frame = smallFrame();
  struct Case {
    const char* text;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"1 + 2 * 3", {7, 7, 7}},
      {"(1 + 2) * 3", {9, 9, 9}},
      {"2 ^ 3 ^ 2", {512, 512, 512}},  // right to left
      {"-2 ^ 2", {-4, -4, -4}},        // the power binds tighter than the sign
      {"2 ^ -1", {0.5, 0.5, 0.5}},
      {"7 % 4 - 10 / 4", {0.5, 0.5, 0.5}},
      {"+x - -1", {2, 5, 8}},
      {"x < 4", {1, 0, 0}},
      {"x <= 4", {1, 1, 0}},
      {"x > 4", {0, 0, 1}},
      {"x >= 4", {0, 1, 1}},
      {"x == 4", {0, 1, 0}},
      {"x != 4", {1, 0, 1}},
      {"x + 1 == y", {1, 1, 1}},                // arithmetic before comparison
      {"x < 2 or x > 5 and z < 7", {1, 0, 0}},  // and before or
      {"(x < 2 or x > 5) and z > 7", {0, 0, 1}},
      {"not x < 2 and y > 6", {0, 0, 1}},  // not binds to the comparison
      {"!(x < 2) && y < 6 || z > 8", {0, 1, 1}},
      {"index", {0, 1, 2}},
      {"id", {10, 20, 30}},
      {"type", {1, 2, 2}},  // labels that are no numbers: order of first use
      {"species == \"H\"", {0, 1, 1}},
      {"\"O\" != species", {0, 1, 1}},
      {"species == \"C\"", {0, 0, 0}},
      {"|f_1|", {5, 0, 3}},
      {"|v|", {1, 2, 3}},
      {"f_1[2] * 2", {8, 0, 4}},
      {"charge < 0", {1, 0, 0}},
      {"not (charge < 0)", {0, 1, 1}},  // NaN compares false, so its negation is true
      {"charge > 0 or .5e1 > 4", {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The doubles are compared with ==, so the rows keep to results a double holds exactly, such
    // as 7 % 4 - 10 / 4 = 3 - 2.5 = 0.5.
    EXPECT_EQ(valuesOf(c.text, frame), c.values);
  }
}

// The value of type has three sources: a column of that name comes first, then labels that are
// numbers, then the order of first use. Labels "3" and "1" therefore give 3 and 1, where the order
// of first use would give 1 and 2.
TEST(AtomExpression, TypeFromNumberLabelsOrColumn) {
  Frame lammps;
  lammps.addAtom(0, 0, 0, "3");
  lammps.addAtom(0, 0, 0, "1");
  EXPECT_EQ(valuesOf("type", lammps), (std::vector<double>{3, 1}));
  lammps.quantities.add("type") = {7, 8};
  EXPECT_EQ(valuesOf("type", lammps), (std::vector<double>{7, 8}));
  EXPECT_EQ(valuesOf("id", lammps), (std::vector<double>{1, 2}));  // no ids: index + 1
}

// Columns count from 1. Text that stops too early is reported one past its end, so "x >" gives 4,
// while an unclosed bracket, bar or string is reported where it opens, so "(x > 4" gives 1.
TEST(AtomExpression, ErrorsPointAtTheirPlace) {
  struct Case {
    const char* text;
    std::size_t column;
    const char* text_start;
  };
  const Case cases[] = {
      {"", 1, "expected a number, a name or (, found the end"},
      {"x >", 4, "expected a number, a name or (, found the end"},
      {"x > 4 and", 10, "expected a number, a name or ("},
      {"(x > 4", 1, "expected ) to close this ("},
      {"x > 4)", 6, "unmatched )"},
      {"x = 4", 3, "expected == to compare"},
      {"x > 4 y", 7, "expected an operator, found \"y\""},
      {"1 < x < 3", 7, "expected and/or between two comparisons"},
      {"x # 2", 3, "unexpected character \"#\""},
      {"x & y", 3, "unexpected character \"&\""},
      {"species == \"O", 12, "expected \" to end the string"},
      {"x == \"O\"", 6, "expected a string only in species"},
      {"species > 2", 1, "expected species == \"NAME\""},
      {"|v", 1, "expected | after the name of a vector"},
      {"| x|", 1, "expected a name after |"},
      {"f[ 1]", 2, "expected [ digits ] after a name"},
      {"12abc", 1, "expected a number, found \"12abc\""},
      {"1e999", 1, "expected a number within the range of numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    AtomExpression e;
    // A marker from before the call: it shows that a failing parse leaves the caller's expression
    // as it was.
    e.source = "kept";
    const auto error = parseAtomExpression(c.text, e);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->column, c.column);
    // rfind from position 0 matches only at the start, so the rows may leave out the end of a
    // message.
    EXPECT_EQ(error->text.rfind(c.text_start, 0), 0u) << error->text;
    EXPECT_EQ(e.source, "kept");  // nothing of a half-parsed expression is kept
  }
  AtomExpression deep;
  // Extreme nesting has to come back as an ordinary error. A parser that called itself for each (
  // or - without a limit could run out of stack here.
  EXPECT_TRUE(parseAtomExpression(std::string(100000, '('), deep));
  EXPECT_TRUE(parseAtomExpression(std::string(100000, '-') + "1", deep));
}

TEST(AtomExpression, UnknownNamesAtTheirPlace) {
  const Frame frame = smallFrame();
  for (const auto& [text, column, start] : std::vector<std::tuple<std::string, std::size_t, std::string>>{
           {"x > 1 and c_pe < 2", 11, "unknown name \"c_pe\" (known: x, y, z, index, id, type, species, charge"},
           {"|f_2| > 1", 1, "unknown vector |f_2|"},
           {"|charge|", 1, "unknown vector |charge|"}}) {
    SCOPED_TRACE(text);
    AtomExpression e;
    // Parsing knows no frame, so an unknown name passes here and is reported only by selectAtoms,
    // with the column kept from parsing: c_pe starts at character 11.
    ASSERT_FALSE(parseAtomExpression(text, e));
    std::vector<char> selected;
    const auto error = selectAtoms(e, frame, selected);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->column, column);
    EXPECT_EQ(error->text.rfind(start, 0), 0u) << error->text;
  }
  // The order is fixed: the built-in names, the columns as they were added, then the vectors made
  // from columns.
  EXPECT_EQ(quantityNames(frame),
            (std::vector<std::string>{"x", "y", "z", "index", "id", "type", "species", "charge", "f_1[1]", "f_1[2]",
                                      "f_1[3]", "vx", "vy", "vz", "|f_1|", "|v|"}));
}

// Many atoms, against the same test written as a loop (more than one block of atoms).
TEST(AtomExpression, SelectionAndSlabMatchBruteForce) {
  // A fixed seed gives the same atoms in each run, so a failure can be repeated.
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(0.0, 20.0);
  Frame frame;
  std::vector<double>& csym = frame.quantities.add("c_csym");
  for (int i = 0; i < 5000; ++i) {
    frame.addAtom(coordinate(random), coordinate(random), coordinate(random), i % 3 == 0 ? "1" : "2");
    // Each atom's value follows the atom at once, which keeps the column as long as the frame.
    csym.push_back(coordinate(random) / 2);
  }
  // applyAtomFilter removes atoms in place, so the brute-force loop needs this copy of the full
  // frame.
  const Frame whole = frame;
  AtomFilter filter;
  filter.select.emplace();
  ASSERT_FALSE(parseAtomExpression("c_csym > 4 and z > 10 or type == 1", *filter.select));
  // The normal is scaled to length 1 and the width is centred on the offset, so atoms stay where
  // (x + y) / sqrt(2) lies between 12 - 2 and 12 + 2. An atom at x = y = 9 gives about 12.73 and
  // stays if the selection takes it as well.
  filter.slab = Slab{{1, 1, 0}, 12.0, 4.0};
  ASSERT_FALSE(applyAtomFilter(filter, frame));

  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < whole.atomCount(); ++i) {
    const bool chosen = (whole.quantities.columns[0][i] > 4 && whole.z[i] > 10) || whole.names[whole.species[i]] == "1";
    const double d = (whole.x[i] + whole.y[i]) / std::sqrt(2.0);
    if (chosen && d >= 10.0 && d <= 14.0) expected.push_back(i);
  }
  // Guards against a test that passes because hardly any atom was chosen.
  ASSERT_GT(expected.size(), 100u);
  ASSERT_EQ(frame.atomCount(), expected.size());
  // Each atom left keeps its place in the file, and index and id (no ids in the file)
  // number it by that place.
  const std::vector<double> index = valuesOf("index", frame), id = valuesOf("id", frame);
  ASSERT_EQ(frame.identity.fileIndex.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    EXPECT_EQ(frame.x[k], whole.x[expected[k]]);
    EXPECT_EQ(frame.species[k], whole.species[expected[k]]);
    EXPECT_EQ(frame.quantities.columns[0][k], whole.quantities.columns[0][expected[k]]);
    EXPECT_EQ(frame.identity.fileIndex[k], expected[k]);
    EXPECT_EQ(index[k], static_cast<double>(expected[k]));
    EXPECT_EQ(id[k], static_cast<double>(expected[k] + 1));
  }

  // A filter that leaves every atom costs no places.
  Frame all = whole;
  filter.select.reset();
  // This slab reaches from z = -40 to 60 and the atoms lie between 0 and 20, so none is removed.
  filter.slab = Slab{{0, 0, 1}, 10.0, 100.0};
  ASSERT_FALSE(applyAtomFilter(filter, all));
  EXPECT_EQ(all.atomCount(), whole.atomCount());
  EXPECT_TRUE(all.identity.fileIndex.empty());
}

// Names must be resolved before the first atom is removed: x > 2 alone would already drop the atom
// at x = 1, and a late error would leave the frame half filtered.
TEST(AtomExpression, UnknownNameLeavesTheFrameWhole) {
  Frame frame = smallFrame();
  AtomFilter filter;
  filter.select.emplace();
  ASSERT_FALSE(parseAtomExpression("x > 2 and nothing > 1", *filter.select));
  filter.slab = Slab{};
  filter.slab->width = 1;
  ASSERT_TRUE(applyAtomFilter(filter, frame));
  EXPECT_EQ(frame.atomCount(), 3u);
}

// The argument is five numbers: the normal's three components, the offset and the width. The bad
// ones have too few or too many fields, a normal of length zero, which gives no direction, a width
// that is not positive, or a field that is empty or no number.
TEST(AtomExpression, SlabArgument) {
  Slab slab;
  EXPECT_EQ(readSlab("0,0,2,5.5,1e1", slab), "");
  EXPECT_EQ(slab.normal, (std::array<double, 3>{0, 0, 2}));
  EXPECT_EQ(slab.offset, 5.5);
  EXPECT_EQ(slab.width, 10.0);
  for (const char* bad :
       {"0,0,1,5", "0,0,1,5,2,3", "0,0,0,5,2", "0,0,1,5,0", "0,0,1,5,-1", "a,0,1,5,2", "0,0,1,,2", "0,0,1,5,2,"}) {
    SCOPED_TRACE(bad);
    EXPECT_NE(readSlab(bad, slab), "");
  }
}

}  // namespace
