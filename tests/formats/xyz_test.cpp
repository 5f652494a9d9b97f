// Extended XYZ: the comment-line grammar, the column rules, and the writer (exact text
// and an exact round trip of every number).

#include "formats/xyz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "formats/xyz_comment.h"
#include "frame_reading.h"

namespace {

// Checks extended XYZ from the comment line up to whole files. The key and value splitter is
// tested first, then the header built from its pairs, then the reader that places columns by that
// header, and last the writer, whose output is fed back through the reader. This helper prints
// pairs as "<key>=<value>", so stray blanks or quotes in either part become visible.
std::string describePairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [key, value] : pairs) out += "<" + key + ">=<" + value + ">";
  return out;
}

TEST(XyzComment, KeyValueGrammar) {
  const struct {
    const char* line;
    // A word without a value counts as a flag and gets T. Quotes and the outermost brackets are
    // removed, but inner brackets stay, and an unclosed quote runs to the end of the line.
    const char* pairs;
  } cases[] = {
      {"a=1 b = 2  c =3", "<a>=<1><b>=<2><c>=<3>"},
      {"flag other=x", "<flag>=<T><other>=<x>"},
      {R"(s="two words" t="esc \" \\ \n end")", "<s>=<two words><t>=<esc \" \\ \n end>"},
      {R"("quoted key"=5)", "<quoted key>=<5>"},
      {"old={1 2 3} new=[1, 2, 3]", "<old>=<1 2 3><new>=<1, 2, 3>"},
      {"m=[[1,2,3],[4,5,6]] after=1", "<m>=<[1,2,3],[4,5,6]><after>=<1>"},
      {"open=\"runs to the end", "<open>=<runs to the end>"},
      {"Water molecule, t = 1.5 ps", "<Water>=<T><molecule,>=<T><t>=<1.5><ps>=<T>"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(describePairs(splitKeyValues(c.line)), c.pairs);
  }
}

TEST(XyzComment, LatticeInEveryArrayFormAndProperties) {
  // Nine numbers, one cell vector after another. The 0.5 off the diagonal would land elsewhere if
  // rows and columns were exchanged.
  const std::array<double, 9> expected = {4, 0, 0, 0.5, 5, 0, 0, 0, 6};
  for (const char* line :
       {R"(Lattice="4 0 0 0.5 5 0 0 0 6")", "Lattice={4 0 0 0.5 5 0 0 0 6}", "Lattice=[4, 0, 0, 0.5, 5, 0, 0, 0, 6]",
        "Lattice = [[4,0,0],[0.5,5,0],[0,0,6]] pbc=[T, T, F]"}) {
    SCOPED_TRACE(line);
    XyzHeader header;
    // The result is an error text when there is one, so false means the line was accepted.
    EXPECT_FALSE(parseXyzComment(line, header));
    ASSERT_TRUE(header.lattice);
    EXPECT_EQ(*header.lattice, expected);
    EXPECT_FALSE(header.declared);
    EXPECT_EQ(header.properties.size(), 2u);  // the default species:S:1:pos:R:3
  }
  XyzHeader header;
  EXPECT_FALSE(parseXyzComment("Properties=id:I:1:pos:R:3:species:S:1:f:R:3 energy=-1.5", header));
  ASSERT_EQ(header.properties.size(), 4u);
  EXPECT_EQ(header.properties[3].name, "f");
  EXPECT_EQ(header.properties[3].count, 3);
  // X is not an accepted type, and the message quotes the whole value of Properties, not only the
  // faulty triplet.
  EXPECT_EQ(parseXyzComment("Properties=species:S:1:pos:X:3", header),
            "expected name:type:count triplets in Properties, found \"species:S:1:pos:X:3\"");
}

TEST(XyzReader, ColumnsFollowProperties) {
  const ReadOutcome read = readAll(
      "2\r\nProperties=id:I:1:pos:R:3:species:S:1:mass:R:1\r\n1 0.5 -1 2e3 Fe 55.8\r\n2\t1\t2\t3\tNi\t58.7\r\n"
      "\n\n2\nno properties: extra columns are ignored\nO 1 2 3 extra 9\nH 4 5 6\n\n",
      "t.xyz", FormatId::Xyz);
  ASSERT_TRUE(read.messages.empty()) << read.messages.front();
  ASSERT_EQ(read.frames.size(), 2u);
  // Species stands fifth here, after the id and the position, so the columns are found through
  // Properties and not by their usual order. The frame also mixes CRLF line ends and tabs.
  EXPECT_EQ(describeAtoms(read.frames[0]), "Fe 0.5 -1 2000|Ni 1 2 3|");
  EXPECT_EQ(describeAtoms(read.frames[1]), "O 1 2 3|H 4 5 6|");
  EXPECT_FALSE(read.frames[0].cell);
}

TEST(XyzWriter, ExtendedXyzText) {
  Frame frame;
  frame.addAtom(0.1, -2.5, 1e-7, "Si");
  frame.addAtom(1.0 / 3.0, 4, 5e22, "O");
  frame.addAtom(0, 0, 0, "Si");
  // Numbers are written with as few digits as read back exactly: 0.1 stays short, while a third
  // needs sixteen digits. Without a cell there is neither Lattice nor pbc.
  EXPECT_EQ(xyzText(frame),
            "3\nProperties=species:S:1:pos:R:3\n"
            "Si 0.1 -2.5 1e-07\nO 0.3333333333333333 4 5e+22\nSi 0 0 0\n");
  Cell cell;
  cell.a = {5.43, 0, 0};
  cell.b = {0, 5.43, 0};
  cell.c = {0.5, 0, 6};
  frame.cell = cell;
  EXPECT_EQ(xyzText(frame),
            "3\nLattice=\"5.43 0 0 0 5.43 0 0.5 0 6\" Properties=species:S:1:pos:R:3 pbc=\"T T T\"\n"
            "Si 0.1 -2.5 1e-07\nO 0.3333333333333333 4 5e+22\nSi 0 0 0\n");
  frame.cell->origin = {-1, 0, 2.5};
  // Origin appears only when it is not zero; the exact text above, with the origin at zero, has
  // none.
  EXPECT_NE(xyzText(frame).find("pbc=\"T T T\" Origin=\"-1 0 2.5\"\n"), std::string::npos);
}

TEST(XyzWriter, EveryNumberReadsBackExactly) {
  std::mt19937_64 rng(11);
  Frame frame;
  const double special[] = {0.0, -0.0, 1e-300, -4.9e-324, std::numeric_limits<double>::max(), 0.1, 1.0 / 3.0};
  for (const double v : special) frame.addAtom(v, -v, v * 0.5, "X");
  for (int i = 0; i < 2000; ++i) {
    double v;
    // Random bit patterns cover the whole range of exponents. Infinities and NaN are drawn again,
    // because the reader accepts only finite numbers.
    do {
      const std::uint64_t bits = rng();
      std::memcpy(&v, &bits, sizeof v);
    } while (!std::isfinite(v));
    // The y value is a whole number divided by 2^20, so it lies below 1 and adds numbers of
    // ordinary size to the extreme ones.
    frame.addAtom(v, std::ldexp(static_cast<double>(rng() % 1000000), -20), -v, i % 2 ? "Cu" : "Zr");
  }
  Cell cell;
  cell.a = {1.0 / 7.0, 0, 0};
  cell.b = {0, 2.0 / 7.0, 0};
  cell.c = {0, 0, 3.0 / 7.0};
  cell.origin = {1e-3, 0, -2};
  frame.cell = cell;
  const ReadOutcome read = readAll(xyzText(frame), "out.xyz", FormatId::Xyz);
  ASSERT_EQ(read.frames.size(), 1u);
  const Frame& back = read.frames[0];
  ASSERT_EQ(back.atomCount(), frame.atomCount());
  for (std::size_t i = 0; i < frame.atomCount(); ++i) {
    // Compares the bytes, since == would take -0.0 and 0.0 for equal and hide a lost sign.
    ASSERT_EQ(std::memcmp(&back.x[i], &frame.x[i], sizeof(double)), 0) << i;
    ASSERT_EQ(std::memcmp(&back.y[i], &frame.y[i], sizeof(double)), 0) << i;
    ASSERT_EQ(std::memcmp(&back.z[i], &frame.z[i], sizeof(double)), 0) << i;
    // Compared by name, because the reader may number the species differently from the frame that
    // was written.
    ASSERT_EQ(back.names[back.species[i]], frame.names[frame.species[i]]);
  }
  ASSERT_TRUE(back.cell);
  EXPECT_EQ(back.cell->b, cell.b);
  EXPECT_EQ(back.cell->origin, cell.origin);
}

}  // namespace
