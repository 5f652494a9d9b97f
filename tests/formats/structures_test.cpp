// PDB, mmCIF and GRO as other programs write them: what each atom keeps of the file
// (serial, name, residue), alternative conformations, species from names, notices about
// what was left out, and the lines of their messages. Counts and positions against
// ASE and gemmi: reference_fixtures_test.cpp.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "formats/element_from_names.h"
#include "frame_reading.h"

namespace {

// Runs PDB, mmCIF, CIF and GRO input through the readers and compares the resulting frames and
// messages with literal expected values. Fixture files go through readOne, which wants exactly one
// frame, while short inline texts go through readAll, so that their messages can be checked too.
// The small helpers below turn the index-based identity tables into plain strings, which keeps the
// expectations readable. Most tests loop over a table of cases and put the case's label in a
// SCOPED_TRACE, so a failure names its row.
std::string fixture(const char* name) { return std::string(ZELTO_TEST_DATA) + "/formats/" + name; }

// "NAME NUMBER CHAIN" per residue of the table.
std::vector<std::string> residueTable(const Frame& frame) {
  std::vector<std::string> out;
  // A blank chain adds nothing, not even a space: a water without a chain gives "SOL 1", one in
  // chain A gives "HOH 1 A".
  for (const ResidueLabel& r : frame.identity.residueTable)
    out.push_back(r.name + " " + std::to_string(r.number) + (r.chain.empty() ? "" : " " + r.chain));
  return out;
}

// Identity stores one index per atom into a table of names. Resolving the indices gives one string
// per atom, so comparisons do not depend on the order of the table.
std::vector<std::string> atomNames(const Frame& frame) {
  std::vector<std::string> out;
  for (const std::uint32_t k : frame.identity.atomNames) out.push_back(frame.identity.nameTable[k]);
  return out;
}

// Returns a value, so it cannot use the ASSERT macros, which need a void function. A wrong frame
// count is recorded as a failure and the test goes on; with no frame at all an empty one is
// returned instead of indexing an empty vector, and the caller's own checks then fail.
Frame readOne(const std::string& path, FormatId format) {
  ReadOutcome read = readFileAll(path, format);
  EXPECT_EQ(read.frames.size(), 1u);
  return read.frames.empty() ? Frame{} : std::move(read.frames[0]);
}

TEST(Structures, IdentityOfEveryAtomAsTheFileGivesIt) {
  // Residue numbers that wrap at 10000 (GROMACS) stay as written, each residue its own.
  const Frame wrap = readOne(fixture("water_wrap.pdb"), FormatId::Pdb);
  // Eight waters of three atoms each.
  ASSERT_EQ(wrap.atomCount(), 24u);
  // SOL 1 and SOL 2 stand twice in the table, because the numbering passes 9999, goes to 0 and
  // starts over. The number alone therefore does not identify a residue.
  EXPECT_EQ(residueTable(wrap),
            (std::vector<std::string>{"SOL 1", "SOL 2", "SOL 9998", "SOL 9999", "SOL 0", "SOL 1", "SOL 2", "SOL 3"}));
  ASSERT_EQ(wrap.identity.ids.size(), 24u);
  // Atom 6 is the first of residue 9998, and its serial fits unbroken numbering of three-atom
  // waters: 9997 * 3 + 1 = 29992. The serial comes from the file and is not the position in the
  // frame.
  EXPECT_EQ(wrap.identity.ids[6], 29992);
  // Atoms 3 to 5 belong to table entry 1 and atoms 6 to 8 to entry 2, so these two lines check
  // both sides of a residue boundary. The values index the residue table; they are not residue
  // numbers.
  EXPECT_EQ(wrap.identity.residues[5], 1u);
  EXPECT_EQ(wrap.identity.residues[6], 2u);
  // The table holds each distinct name once, in order of first appearance, however many atoms
  // share it.
  EXPECT_EQ(wrap.identity.nameTable, (std::vector<std::string>{"OW", "HW1", "HW2"}));

  // Waters whose numbers restart in the chain of the peptide.
  const Frame restart = readOne(fixture("waters_restart.pdb"), FormatId::Pdb);
  // A table keyed on name, number and chain would fold these six residues into four, since HOH 1 A
  // and HOH 2 A each occur twice.
  EXPECT_EQ(residueTable(restart),
            (std::vector<std::string>{"GLY 1 A", "GLY 2 A", "HOH 1 A", "HOH 2 A", "HOH 1 A", "HOH 2 A"}));

  // The same structure as PDB and as mmCIF: the same identity, B conformations left out.
  const Frame pdb = readOne(fixture("peptide.pdb"), FormatId::Pdb);
  const Frame mmcif = readOne(fixture("peptide.cif"), FormatId::Cif);
  for (const Frame* frame : {&pdb, &mmcif}) {
    SCOPED_TRACE(frame == &pdb ? "PDB" : "mmCIF");
    // Serials 6 and 11 are absent and the later ones keep their values: atoms left out leave a gap
    // and cause no renumbering.
    EXPECT_EQ(frame->identity.ids, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 12, 13, 14}));
    EXPECT_EQ(atomNames(*frame),
              (std::vector<std::string>{"N", "CA", "C", "O", "CB", "H", "N", "CA", "OG", "ZN", "O", "H1"}));
    EXPECT_EQ(residueTable(*frame), (std::vector<std::string>{"ALA 1 A", "SER 2 A", "ZN 101 A", "HOH 201 A"}));
    // Indices into the residue table above: six atoms of ALA, three of SER, the zinc, and two of
    // the water.
    EXPECT_EQ(frame->identity.residues, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 3, 3}));
  }

  // Serials and residue numbers beyond 5 and 4 digits in hybrid-36.
  const ReadOutcome wide = readAll(
      "ATOM  A0000  OW  SOL  A000       1.000   2.000   3.000  1.00  0.00           O\n"
      "ATOM  A0001  HW1 SOL  A000       1.000   2.000   3.000  1.00  0.00           H\n",
      "x.pdb", FormatId::Pdb);
  ASSERT_EQ(wide.frames.size(), 1u);
  // Hybrid-36 goes on with letters where the decimal digits run out. In a five-column field A0000
  // is the first value after 99999, so it reads as 100000, and A0001 as 100001.
  EXPECT_EQ(wide.frames[0].identity.ids, (std::vector<std::int64_t>{100000, 100001}));
  // In the four-column residue field A000 follows 9999 and gives 10000. Both atoms carry it, so
  // they share one entry.
  EXPECT_EQ(residueTable(wide.frames[0]), std::vector<std::string>{"SOL 10000"});

  // CIF: each atom named by its site's label, images and sites of two labels once.
  const Frame rocksalt = readOne(fixture("rocksalt_labels.cif"), FormatId::Cif);
  ASSERT_EQ(rocksalt.atomCount(), 8u);
  // Two labelled sites give eight atoms, four images each. Every image repeats the label of its
  // site, and the images of one site stand together.
  EXPECT_EQ(atomNames(rocksalt), (std::vector<std::string>{"Na1", "Na1", "Na1", "Na1", "Cl1", "Cl1", "Cl1", "Cl1"}));

  // GRO: atom numbers, names and residues; ions are their elements.
  const Frame ions = readOne(fixture("ions.gro"), FormatId::Gro);
  ASSERT_EQ(ions.atomCount(), 94u);
  EXPECT_EQ(ions.identity.ids.back(), 94);
  EXPECT_EQ(residueTable(ions).back(), "CL 34");
  // The atom name stays NA as the file spells it, while the species list below has Na. Identity
  // keeps the text of the file; names holds the element worked out from it.
  EXPECT_EQ(atomNames(ions)[90], "NA");
  EXPECT_EQ(ions.names, (std::vector<std::string>{"O", "H", "Na", "Cl"}));
}

TEST(Structures, AlternativeConformationsReducedToTheFirst) {
  const std::string tail = "  1.00  0.00\n";  // no element: species from the names
  // Builds the first 54 columns of an ATOM record: serial in 7-11, name in 13-16, altloc in 17,
  // residue in 18-20, chain A in 22, number in 23-26, then the coordinates. The leading blank in
  // names such as " CA" puts the letter in column 14. An argument wider than its field would shift
  // all that follows. Each case passes x equal to the serial, so the expected text shows which
  // records survived.
  auto atom = [&](const char* serial, const char* name, char alt, const char* residue, const char* number, double x) {
    char line[128];
    std::snprintf(line, sizeof line, "ATOM  %5s %-4s%c%-3s A%4s    %8.3f%8.3f%8.3f", serial, name, alt, residue, number,
                  x, 0.0, 0.0);
    return std::string(line) + tail;
  };
  // The expected atoms are written as "element x y z|" each. In the first case the B records 3 and
  // 5 go, which leaves x = 1, 2 and 4. In the third, residue 7 is SER in A and THR in B; A came
  // first, so both THR atoms go although their residue name differs.
  const struct {
    const char* what;
    std::string text;
    const char* atoms;
  } cases[] = {
      {"A of A and B, blanks kept",
       atom("1", " CA", ' ', "SER", "1", 1) + atom("2", " CB", 'A', "SER", "1", 2) +
           atom("3", " CB", 'B', "SER", "1", 3) + atom("4", " OG", 'A', "SER", "1", 4) +
           atom("5", " OG", 'B', "SER", "1", 5),
       "C 1 0 0|C 2 0 0|O 4 0 0|"},
      {"the first letter seen, whatever it is",
       atom("1", " CB", 'B', "SER", "1", 1) + atom("2", " CB", 'C', "SER", "1", 2), "C 1 0 0|"},
      {"another residue in the other conformation (SER A, THR B at one number)",
       atom("1", " CA", 'A', "SER", "7", 1) + atom("2", " OG", 'A', "SER", "7", 2) +
           atom("3", " CA", 'B', "THR", "7", 3) + atom("4", " OG1", 'B', "THR", "7", 4) +
           atom("5", " N", ' ', "GLY", "8", 5),
       "C 1 0 0|O 2 0 0|N 5 0 0|"},
      {"names that repeat without altloc are all kept",
       atom("1", " C", ' ', "UNL", "1", 1) + atom("2", " C", ' ', "UNL", "1", 2) + atom("3", " C", ' ', "UNL", "1", 3),
       "C 1 0 0|C 2 0 0|C 3 0 0|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.text, "x.pdb", FormatId::Pdb);
    // Shows the reader's first message when no frame came back. The check for an empty list is
    // needed because front() on an empty vector is undefined.
    ASSERT_EQ(read.frames.size(), 1u) << (read.messages.empty() ? "" : read.messages.front());
    EXPECT_EQ(describeAtoms(read.frames[0]), c.atoms);
  }
}

TEST(Structures, ConectRecordsBecomeBondsByAtomIndex) {
  using Pairs = std::vector<std::array<std::int32_t, 2>>;
  // Pairs are zero-based atom indices with the lower one first: carbon 0 holds carbon 1 and three
  // hydrogens, carbon 1 the other three.
  EXPECT_EQ(readOne(fixture("ethane_obabel.pdb"), FormatId::Pdb).bondPairs,
            (Pairs{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 5}, {1, 6}, {1, 7}}));

  // The serial is passed as text so that a case can leave the field blank. Name, residue and
  // number are the same for all atoms; only serial, altloc and x vary.
  auto atom = [](const char* serial, char alt, double x) {
    char line[128];
    std::snprintf(line, sizeof line, "HETATM%5s  C  %cUNL A   1    %8.3f%8.3f%8.3f  1.00  0.00\n", serial, alt, x, 0.0,
                  0.0);
    return std::string(line);
  };
  // Serial 12 is the B conformation and is dropped, since A was seen first. The atoms kept are 10,
  // 11 and 13 with indices 0, 1 and 2, so a bond between serials 10 and 13 must come out as {0,
  // 2}. Using serials minus an offset would give 3.
  const std::string atoms = atom("10", ' ', 0) + atom("11", 'A', 1.5) + atom("12", 'B', 1.6) + atom("13", ' ', 3);
  const struct {
    const char* what;
    std::string text;
    // Expected bonds, each once and lower index first, whichever atom its record starts from. A
    // record that joins an atom to itself, like 13 to 13, gives none. Records may precede the
    // atoms, so serials can be resolved only once the atoms are known.
    Pairs pairs;
  } cases[] = {
      {"both ways and twice (a double bond) give one bond",
       atoms + "CONECT   10   11   11\nCONECT   11   10\nCONECT   13   10\n",
       {{0, 1}, {0, 2}}},
      {"serials of no atom read (the other conformation, none at all) and junk fields are passed over",
       atoms + "CONECT   12   10\nCONECT   10   99  xyz   13\nCONECT\nCONECT   13   13\n",
       {{0, 2}}},
      {"before the atoms, as some programs write them", "CONECT   10   13\n" + atoms, {{0, 2}}},
      {"an atom without a serial: no index for any", atoms + atom("", ' ', 5) + "CONECT   10   13\n", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.text, "x.pdb", FormatId::Pdb);
    ASSERT_EQ(read.frames.size(), 1u) << (read.messages.empty() ? "" : read.messages.front());
    EXPECT_EQ(read.frames[0].bondPairs, c.pairs);
  }
}

TEST(Structures, ElementsFromNamesInTheirResidues) {
  // Rows are grouped by the rule that decides them. In a known residue such as ALA the residue
  // settles the matter, so "CA  " is carbon however it is aligned; in LIG the same text gives
  // calcium and " CA " gives carbon.
  const struct {
    const char* residue;
    const char* name;
    // Pdb names are given with the padding of their four columns, because the alignment carries
    // meaning. Free names have no such columns and are judged by their letters alone.
    AtomNameColumns columns;
    // An empty string means that no element could be told, as for the MW site of a water or the
    // unknown name XX.
    const char* element;
  } cases[] = {
      // Residues of proteins, nucleic acids and water: C N O H S P by the first letter.
      {"ALA", " CA ", AtomNameColumns::Pdb, "C"},
      {"ALA", "CA  ", AtomNameColumns::Pdb, "C"},
      {"THR", "HG1 ", AtomNameColumns::Pdb, "H"},
      {"MET", "SD  ", AtomNameColumns::Pdb, "S"},
      {"NALA", "HB1 ", AtomNameColumns::Pdb, "H"},
      {"HIE", "NE2 ", AtomNameColumns::Pdb, "N"},
      {"DA5", "P   ", AtomNameColumns::Pdb, "P"},
      {"U", "O2' ", AtomNameColumns::Pdb, "O"},
      {"SER", "1HB ", AtomNameColumns::Pdb, "H"},
      {"SOL", "OW", AtomNameColumns::Free, "O"},
      {"TIP3", "OH2", AtomNameColumns::Free, "O"},
      {"SOL", "MW", AtomNameColumns::Free, ""},
      // Ions in their own residues, GRO and PDB alike.
      {"NA", "NA", AtomNameColumns::Free, "Na"},
      {"CL", "CL", AtomNameColumns::Free, "Cl"},
      {"K", "K", AtomNameColumns::Free, "K"},
      {"MG", "MG", AtomNameColumns::Free, "Mg"},
      {"CA", "CA", AtomNameColumns::Free, "Ca"},
      {"ZN", "ZN", AtomNameColumns::Free, "Zn"},
      {"Na+", "Na+", AtomNameColumns::Free, "Na"},
      {"CL-", " CL-", AtomNameColumns::Pdb, "Cl"},
      {"SOD", "SOD", AtomNameColumns::Free, "Na"},
      {"CLA", "CLA", AtomNameColumns::Free, "Cl"},
      {"ZN2", "ZN", AtomNameColumns::Free, "Zn"},
      {"ION", "K+", AtomNameColumns::Free, "K"},
      {"NA", "C1", AtomNameColumns::Free, "C"},  // an atom that is not the ion
      // Other residues: the alignment of PDB columns 13-16.
      {"LIG", " CA ", AtomNameColumns::Pdb, "C"},
      {"LIG", "CA  ", AtomNameColumns::Pdb, "Ca"},
      {"HEM", "FE  ", AtomNameColumns::Pdb, "Fe"},
      {"LIG", "CL1 ", AtomNameColumns::Pdb, "Cl"},
      {"LIG", "C12 ", AtomNameColumns::Pdb, "C"},
      {"LIG", "HO5 ", AtomNameColumns::Pdb, "H"},
      {"LIG", "2HN ", AtomNameColumns::Pdb, "H"},
      {"LIG", "  Cu", AtomNameColumns::Pdb, "Cu"},
      {"LIG", " XX ", AtomNameColumns::Pdb, ""},
      // GRO names elsewhere: as GROMACS guesses.
      {"LIG", "CL", AtomNameColumns::Free, "C"},
      {"LIG", "Cl", AtomNameColumns::Free, "Cl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.residue) + " / \"" + c.name + "\"");
    EXPECT_EQ(elementOfAtom(c.residue, c.name, c.columns), c.element);
  }

  // The element columns win; letters in them only (old files have line numbers there).
  const ReadOutcome read = readAll(
      "ATOM      1  CA  LIG A   1       1.000   2.000   3.000  1.00  0.00          CA\n"
      "ATOM      2  CA  LIG A   1       1.000   2.000   3.000  1.00  0.00      1ABC 12\n"
      "ATOM      3 CA   ALA A   2       1.000   2.000   3.000  1.00  0.00           D\n",
      "x.pdb", FormatId::Pdb);
  ASSERT_EQ(read.frames.size(), 1u);
  // Atom 1 is Ca by its element columns 77-78, though the alignment of its name says carbon. In
  // atom 2 those columns hold a blank and a digit, so the name decides and gives C. Atom 3 stays D
  // and is not turned into the carbon of its name.
  EXPECT_EQ(read.frames[0].names, (std::vector<std::string>{"Ca", "C", "D"}));
}

TEST(Structures, NoticesOfWhatWasNotRead) {
  // The same record serves for every atom. Repeats within one model are not merged, so the first
  // case expects two atoms, while its later models hold one each.
  const std::string atom = "ATOM      1  N   ALA A   1       1.000   2.000   3.000  1.00  0.00           N\n";
  // A cubic cell of 4 A with one site at the origin. The text ends inside the atom loop, so a case
  // can append further rows as more sites.
  const std::string block =
      "_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n_cell_angle_alpha 90\n"
      "_cell_angle_beta 90\n_cell_angle_gamma 90\nloop_\n_atom_site_label\n_atom_site_fract_x\n"
      "_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n";
  const struct {
    const char* what;
    std::string text;
    const char* name;
    FormatId format;
    // Atoms in the one frame returned. In the last case Na2 lies at 0.995 * 4 = 3.98 A, which is
    // 0.02 A from the image of Na1, so the two count as one and Cl1 makes the second atom.
    std::size_t atoms;
    // The complete list expected; an empty one demands that nothing is reported. In the case of
    // the data blocks, data_global holds no atoms and is not counted, so the notice says 2 and not
    // 3.
    std::vector<std::string> messages;
  } cases[] = {
      {"MODEL records",
       "MODEL 1\n" + atom + atom + "ENDMDL\nMODEL 2\n" + atom + "ENDMDL\nMODEL 3\n" + atom + "ENDMDL\n",
       "nmr.pdb",
       FormatId::Pdb,
       2,
       {"Notice !: nmr.pdb (PDB): 3 models; the first was read."}},
      {"models parted by ENDMDL only",
       atom + "ENDMDL\n" + atom + "ENDMDL\n",
       "md.pdb",
       FormatId::Pdb,
       1,
       {"Notice !: md.pdb (PDB): 2 models; the first was read."}},
      {"one model", "MODEL 1\n" + atom + "ENDMDL\nEND\n", "one.pdb", FormatId::Pdb, 1, {}},
      {"data blocks",
       "data_global\n_journal_year 2001\ndata_a\n" + block + "data_b\n" + block,
       "two.cif",
       FormatId::Cif,
       1,
       {"Notice !: two.cif (CIF): 2 data blocks hold atoms; the first was read."}},
      {"a one-atom cell", "data_a\n" + block, "one.cif", FormatId::Cif, 1, {}},
      {"sites of two labels a minimum image apart (0.02 A across the cell's face)",
       "data_a\n" + block + "Na2 0.995 0 0\nCl1 0.5 0.5 0.5\n",
       "near.cif",
       FormatId::Cif,
       2,
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.text, c.name, c.format);
    ASSERT_EQ(read.frames.size(), 1u) << (read.messages.empty() ? "" : read.messages.front());
    EXPECT_EQ(read.frames[0].atomCount(), c.atoms);
    EXPECT_EQ(read.messages, c.messages);
  }
}

TEST(Structures, MessagesNameTheLine) {
  const struct {
    const char* what;
    std::string text;
    const char* name;
    FormatId format;
    const char* message;
  } cases[] = {
      {"a CRYST1 number", "CRYST1   10.000   1x.000   10.000  90.00  90.00  90.00 P 1\n", "x.pdb", FormatId::Pdb,
       "Warning !: x.pdb (PDB), line 1: expected a number in columns 16-24 of CRYST1, found \"1x.000\"."},
      {"no atoms", "HEADER    nothing\nEND\n", "x.pdb", FormatId::Pdb,
       "Warning !: x.pdb (PDB), line 3: expected atoms (ATOM or HETATM records), found the end of the file."},
      {"a CRYST1 cell that does not close",
       "CRYST1   10.000   10.000   10.000  10.00  10.00 170.00 P 1\n"
       "ATOM      1  N   ALA A   1       1.000   2.000   3.000  1.00  0.00           N\n",
       "x.pdb", FormatId::Pdb,
       "Warning !: x.pdb (PDB), line 1: expected a unit cell of lengths above 0 and angles that close (CRYST1)."},
      {"an mmCIF coordinate",
       "data_x\nloop_\n_atom_site.id\n_atom_site.Cartn_x\n_atom_site.Cartn_y\n_atom_site.Cartn_z\n1 0 0 0\n2 0 zero "
       "0\n",
       "x.cif", FormatId::Cif,
       "Warning !: x.cif (CIF), line 2: expected a number in _atom_site.Cartn_y of atom 2, found \"zero\"."},
      {"a symmetry operation",
       "data_x\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n_cell_angle_alpha 90\n_cell_angle_beta 90\n"
       "_cell_angle_gamma 90\nloop_\n_symmetry_equiv_pos_as_xyz\n'x,y,z'\n'x,y,z+0.37'\nloop_\n_atom_site_label\n"
       "_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\nNa1 0 0 0\n",
       "x.cif", FormatId::Cif,
       "Warning !: x.cif (CIF), line 8: expected symmetry operations like x,y,z, found \"x,y,z+0.37\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.text, c.name, c.format);
    // A refused file yields no frame, not even the part before the error: the mmCIF case has a
    // good first atom.
    EXPECT_TRUE(read.frames.empty());
    EXPECT_EQ(read.messages, std::vector<std::string>{c.message});
  }
}

}  // namespace
