// Reader rules the program-written fixtures do not show: GROMACS element guesses and
// column widths, VASP 4 species and scale forms, LAMMPS sections of other kinds.

#include <gtest/gtest.h>

#include "formats/elements.h"
#include "frame_reading.h"

namespace {

// Upper and lower case matter: "Cl" is chlorine, but "CL" and "Cl1" fall back to C. Leading digits
// are passed over, as in "1HB". A name that yields no element, the empty one included, gives an
// empty string.
TEST(Gro, ElementsGuessedAsGromacsDoes) {
  const struct {
    const char* name;
    const char* element;
  } cases[] = {{"OW", "O"}, {"HW1", "H"},  {"CA", "C"},  {"CL", "C"},   {"Cl", "Cl"}, {"Cl1", "C"},
               {"NA", "N"}, {"Na", "Na"},  {"1HB", "H"}, {"HG11", "H"}, {"ZN", ""},   {"Zn", "Zn"},
               {"MG", ""},  {"2C4A", "C"}, {"Xx", ""},   {"", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(gromacsElementGuess(c.name), c.element);
  }
}

TEST(Gro, WidthFromTheDecimalPointsVelocitiesIgnoredBlankTitle) {
  const ReadOutcome read = readAll(
      "\n    2\n"
      "    1SOL     OW    1  -0.12600   1.62500  11.67900  0.1000 -0.2000  0.3000\n"
      "    1SOL     ZN    2   0.00000   0.00000   0.00000\n"
      "   2.0   2.5   3.0\n\n",
      "w.gro", FormatId::Gro);
  // front() is evaluated only when the assertion fails, and then there is a message to show.
  ASSERT_TRUE(read.messages.empty()) << read.messages.front();
  ASSERT_EQ(read.frames.size(), 1u);
  // The decimal points stand 10 columns apart, so each coordinate is 10 wide. Nanometres become
  // ångströms: -0.12600 gives -1.26. ZN has no guessed element and keeps its name.
  EXPECT_EQ(describeAtoms(read.frames[0]), "O -1.26 16.25 116.79|ZN 0 0 0|");
  ASSERT_TRUE(read.frames[0].cell);
  EXPECT_EQ(read.frames[0].cell->c, (std::array<double, 3>{0, 0, 30}));
}

TEST(Poscar, Vasp4SpeciesAndScaleForms) {
  // A cube of edge 2 and volume 8. Scale 1.5 makes the edge 3, so direct 0.5 gives 1.5. Scale -64
  // asks for volume 64: the factor is the cube root of 64 / 8, which is 2, the edge becomes 4, and
  // 0.5 0.25 1 gives 2 1 4.
  const std::string cell = "2 0 0\n0 2 0\n0 0 2\n";
  const struct {
    const char* what;
    std::string text;
    const char* atoms;
  } cases[] = {
      {"names on line 1", "Ga As\n1.5\n" + cell + "1 1\ndirect\n0 0 0\n0.5 0.5 0.5\n", "Ga 0 0 0|As 1.5 1.5 1.5|"},
      {"no names: A, B", "zincblende 300K\n1.0\n" + cell + "1 1\nD\n0 0 0\n0.5 0.5 0.5\n", "A 0 0 0|B 1 1 1|"},
      {"three scale factors, Cartesian", "x\n1 2 3\n" + cell + "Fe_pv\n1\ncart\n1 1 1\n", "Fe 1 2 3|"},
      {"selective dynamics", "x\n1\n" + cell + "Si\n1\nselective\nKartesisch\n1 1 1 T T F\n", "Si 1 1 1|"},
      {"volume", "x\n-64\n" + cell + "Si\n1\nDirect\n0.5 0.25 1\n", "Si 2 1 4|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.text, "POSCAR", FormatId::Poscar);
    ASSERT_TRUE(read.messages.empty()) << read.messages.front();
    ASSERT_EQ(read.frames.size(), 1u);
    EXPECT_EQ(describeAtoms(read.frames[0]), c.atoms);
  }
}

TEST(LammpsDump, OtherSectionsSkippedGeneralTriclinicRefused) {
  const std::string frame =
      "ITEM: UNITS\nmetal\nITEM: TIME\n0.5\nITEM: TIMESTEP\n100\nITEM: NUMBER OF ATOMS\n2\n"
      "ITEM: BOX BOUNDS pp pp ff\n-1 1\n-2 2\n-3 3\nITEM: ATOMS type id xs ys zs\n2 1 0.5 0.5 0.5\n1 2 0 0 1\n";
  const ReadOutcome read = readAll(frame + "\n" + frame, "run.dump", FormatId::LammpsDump);
  ASSERT_TRUE(read.messages.empty()) << read.messages.front();
  ASSERT_EQ(read.frames.size(), 2u);
  // Columns go by their names, as type stands before id here. Scaled values start at the low
  // bound: x is -1 + 0.5 * 2 = 0 for the first atom.
  EXPECT_EQ(describeAtoms(read.frames[1]), "2 0 0 0|1 -1 -2 3|");
  EXPECT_EQ(read.frames[1].cell->origin, (std::array<double, 3>{-1, -2, -3}));

  // The line named in the message is that of the BOX BOUNDS header, the fifth.
  const ReadOutcome general = readAll(
      "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS abc origin pp pp pp\n1 0 0 0\n0 1 0 0\n0 0 1 0\n"
      "ITEM: ATOMS id type x y z\n1 1 0 0 0\n",
      "run.dump", FormatId::LammpsDump);
  EXPECT_TRUE(general.frames.empty());
  ASSERT_EQ(general.messages.size(), 1u);
  EXPECT_EQ(general.messages[0],
            "Warning !: run.dump (LAMMPS dump), frame 1, line 5: expected an orthogonal or triclinic box, found a "
            "general triclinic one.");
}

}  // namespace
