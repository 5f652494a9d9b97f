// Format names, detection by name and content, the open dialog's list and the MIME file.

#include "formats/format_registry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "formats/content_sniffers.h"
#include "formats/trajectory.h"

namespace {

// Checks how a file's format is chosen and that the places listing formats agree with
// formatTable(). detectFormat() weighs a name and the file's first bytes, and detectFileFormat()
// does so for a path, adding a message when nothing fits. The open dialog's filter and the MIME
// file are then held against the table's patterns, so a new format or pattern means updating the
// expected texts here too. The last test follows the chosen id into Trajectory, which must refuse
// an id that has no frame reader. Lookup by name is exact: upper case or an empty name finds
// nothing.
TEST(FormatRegistry, NamesForTheCommandLine) {
  // A round trip over the table, which also fails if two entries share a name, since the lookup
  // could return only one of their ids.
  for (const FormatInfo& info : formatTable()) EXPECT_EQ(formatByName(info.name), info.id);
  EXPECT_EQ(formatNames(), "native, xyz, lammps-dump, poscar, cif, pdb, gro");
  EXPECT_FALSE(formatByName("XYZ"));
  EXPECT_FALSE(formatByName(""));
}

TEST(FormatRegistry, DetectionByNameThenContent) {
  // Starts with a blank line and pads the count, so detection has to tolerate both before it finds
  // the 3.
  const std::string xyz = "\n  3 \ncomment\nO 0.0 0.0 0.1\nH 1 0 0\nH 0 1 0\n";
  // Coordinates first and species last, the reverse of XYZ; that order is what tells the two apart
  // when the name does not.
  const std::string native = "0.0 0.0 0.1 O\n1 0 0 H\n";
  const struct {
    // Suffixes match in any case and with .gz appended, as x.CIF and x.mmcif.gz show, but the
    // POSCAR prefix is case-sensitive: poscar_like falls through to the content.
    const char* name;
    // Empty where the name alone must decide. It is a std::string because the head of binary.xyz
    // has a NUL as its fourth byte, and needs the explicit length of 10 to keep what follows.
    std::string head;
    FormatId expected;
  } cases[] = {
      {"a.xyz", xyz, FormatId::Xyz},
      {"dir.v2/a.XYZ", native, FormatId::Native},
      {"a.dat", xyz, FormatId::Xyz},
      {"a.txt", native, FormatId::Native},
      {"a.xya", "3\ncomment\n1.0 2.0 3.0 C\n", FormatId::Native},  // the species comes last
      // A count line: the XYZ reader's, which says what is wrong with the rest.
      {"short.xyz", "3\ncomment\nC 1.0 2.0\n", FormatId::Xyz},
      {"short.dat", "3\nx\nH 0 0\n", FormatId::Xyz},  // a label first: the content says XYZ
      {"count.xyz", "3\n", FormatId::Xyz},
      {"binary.xyz", std::string("12\n\0\x01\xfe\xff\n\x10\x11", 10), FormatId::Xyz},
      {"short.dat", "3\nx\n0 0\n", FormatId::Native},               // neither name nor label says XYZ
      {"counted.xyz", "2\n0 0 0 Si\n1 0 0 O\n", FormatId::Native},  // native atoms after a count
      {"a.xyz", "3.0\ncomment\nC 1 2 3\n", FormatId::Native},       // not an integer count
      {"a.extxyz", native, FormatId::Xyz},
      {"a.xyz.gz", xyz, FormatId::Xyz},
      {"run.lammpstrj", "", FormatId::LammpsDump},
      {"run.dump.gz", "", FormatId::LammpsDump},
      {"/x/POSCAR", "", FormatId::Poscar},
      {"CONTCAR_relaxed.gz", "", FormatId::Poscar},
      {"Si.vasp", "", FormatId::Poscar},
      {"x.CIF", "", FormatId::Cif},
      {"x.mmcif.gz", "", FormatId::Cif},
      {"1abc.ent", "", FormatId::Pdb},
      {"x.pdb", "", FormatId::Pdb},
      {"conf.gro", "", FormatId::Gro},
      {"atoms", xyz, FormatId::Xyz},  // a name that says nothing: the content decides
      {"short", "3\nx\nH 0 0\n", FormatId::Xyz},
      {"poscar_like", "", FormatId::Native},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detectFormat(c.name, c.head), c.expected);
  }
}

TEST(FormatRegistry, ContentDecidesWhereTheNameSaysNothing) {
  // GRO has its count on the second line, after a title, where XYZ has it on the first; a box line
  // follows the atoms.
  const std::string gro =
      "water, t= 0.0\n    3\n    1SOL     OW    1   0.126   1.624   1.679\n"
      "    1SOL    HW1    2   0.190   1.661   1.747\n    1SOL    HW2    3   0.177   1.568   1.613\n   1.86206   "
      "1.86206   1.86206\n";
  // Title, scale, three lattice vectors, species names, counts, coordinate mode, then positions.
  // The VASP 4 row below leaves out the names, so the counts come straight after the lattice.
  const std::string poscar = "Si2\n  1.0\n 5.43 0 0\n 0 5.43 0\n 0 0 5.43\n Si\n 2\nDirect\n0 0 0\n0.25 0.25 0.25\n";
  // The hard case: four numbers a line could also be native atoms with a numbered species. It
  // passes as XYZ because the first column holds atomic numbers and the count of 3 fits the lines.
  // With a count of 2, the third atom stands where the next frame's count belongs, and the answer
  // turns to native.
  const std::string numbered = "3\nwater\n  8 0.0 0.0 0.1\n  1 0.76 0.59 0\n  1 -0.76 0.59 0\n";
  const struct {
    // Names the row in a failure, since file names such as water and atoms occur more than once.
    const char* what;
    const char* name;
    // The literal of the binary row is split after \x7f because the E that follows is a hex digit
    // and would be read as part of the escape.
    std::string head;
    // Optional here, unlike in the test above: nullopt means that the content was refused, which
    // differs from falling back to native.
    std::optional<FormatId> expected;
  } cases[] = {
      {"LAMMPS dump", "dump.melt", "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n", FormatId::LammpsDump},
      {"LAMMPS dump with units first", "dump.lj", "ITEM: UNITS\nlj\nITEM: TIMESTEP\n0\n", FormatId::LammpsDump},
      {"PDB", "1abc", "HEADER    PLANT PROTEIN\nCRYST1   20.000\nATOM      1  N   THR A   1\n", FormatId::Pdb},
      {"PDB from ASE", "slab.out",
       "CRYST1    5.000    5.000    5.000  90.00  90.00  90.00 P 1\nMODEL     1\n"
       "ATOM      1   Cu MOL     1       0.000   0.000   0.000  1.00  0.00          CU\n",
       FormatId::Pdb},
      {"CIF after comments", "nacl", "# written by hand\n\n  DATA_NaCl\n_cell_length_a 5.64\n", FormatId::Cif},
      {"GRO", "conf", gro, FormatId::Gro},
      {"POSCAR", "LFP_POSCAR_e", poscar, FormatId::Poscar},
      {"POSCAR of VASP 4", "Si_start", "Si\n1.0\n5.43 0 0\n0 5.43 0\n0 0 5.43\n2\nDirect\n", FormatId::Poscar},
      {"XYZ with atomic numbers", "water", numbered, FormatId::Xyz},
      {"XYZ with atomic numbers, .xyz", "water.xyz", numbered, FormatId::Xyz},
      {"XYZ with atomic numbers, two frames", "water", numbered + numbered, FormatId::Xyz},
      {"XYZ with atomic numbers, gzip name", "water.gz", numbered, FormatId::Xyz},
      // Native files stay native: the species last, or a count that the lines do not fit.
      {"XYZ whose first frames are empty", "run.xyz", "0\n\n0\nnone yet\n1\nc\nO 0 0 0\n", FormatId::Xyz},
      {"XYZ of empty frames only", "none.xyz", "0\n\n0\nstill none\n\n", FormatId::Xyz},
      {"a count of 0 and no comment", "zero.xyz", "0\n", FormatId::Native},
      {"an empty frame, then no count", "zero.xyz", "0\n\n0 0 0 O\n", FormatId::Native},
      {"native", "atoms", "0 0 0.117 O\n0 0.757 -0.469 H\n", FormatId::Native},
      {"native with numbered species", "atoms", "3\nc\n0 0 0.117 8\n0 0.757 -0.469 1\n", FormatId::Native},
      {"count one short", "water.xyz", "2\nwater\n  8 0 0 0.1\n  1 0.76 0.59 0\n  1 -0.76 0.59 0\n", FormatId::Native},
      {"not an atomic number", "water.dat", "2\nwater\n  0 0 0 0.1\n  1 0.76 0.59 0\n", FormatId::Native},
      {"native with comments and commas", "run.out", "# atoms\nC 1\n1.0,2.0,3.0,Fe\n", FormatId::Native},
      {"empty: the native reader says so", "empty", "", FormatId::Native},
      // Neither a foreign format nor a native file.
      {"binary", "core",
       std::string("\x7f"
                   "ELF\x02\x01\x01\0\0\0\n\x03\0>\0\x01\0\0\0",
                   20),
       std::nullopt},
      {"prose", "README", "This folder holds the runs.\nEach one has its own input.\n", std::nullopt},
      {"a log of numbers", "log", "Step Temp E_pair\nLoop time of 0.5\nTotal wall time\n0 3.0 -6.7\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(detectFormat(c.name, c.head), c.expected);
  }
}

TEST(FormatRegistry, ARefusalNamesTheFileAndEveryFormatTried) {
  // The name fits the dump.* pattern of LAMMPS dumps, and the file is still refused: that pattern
  // does not settle the format without matching content.
  const std::string path = ::testing::TempDir() + "/dump.weird";
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before detection opens it. The length of 15 keeps the bytes after the NUL.
  std::ofstream(path, std::ios::binary) << std::string("\x01\x02garbage\0\xff\n\x10\x11", 15);
  Messages messages;
  EXPECT_EQ(detectFileFormat(path, messages), std::nullopt);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].caption, "Warning !");
  // The message gives the file's name without its directory, and lists the formats by title, in
  // table order.
  EXPECT_EQ(messages[0].text,
            "dump.weird: not a file Zelto reads; its content fits none of the formats tried (native atom file, XYZ, "
            "LAMMPS dump, POSCAR, CIF, PDB, GRO).");
  // A file that cannot be read goes by its name, and its reader says why.
  messages.clear();
  EXPECT_EQ(detectFileFormat(::testing::TempDir() + "/no such file", messages), FormatId::Native);
  EXPECT_EQ(detectFileFormat(::testing::TempDir() + "/no such file.pdb", messages), FormatId::Pdb);
  EXPECT_TRUE(messages.empty());
}

TEST(FormatRegistry, DetectionReadsOnlyTheFilesStart) {
  // An XYZ file of atomic numbers longer than what detection reads: its first frame runs
  // on past the bytes read, the last line there is cut, and it still is XYZ.
  std::string text = "100000\ncomment\n";
  while (text.size() < 3 * kSniffBytes) text += "  6 1.2345678 -2.3456789 3.4567891\n";
  // The promised 100000 atoms do not fit in these bytes, so running out of lines must not count as
  // a mismatch the way a wrong count in a complete file does.
  EXPECT_EQ(detectFormat("big", std::string_view(text).substr(0, kSniffBytes)), FormatId::Xyz);
  const std::string native = "1.0 2.0 3.0 Si\n";
  std::string nativeText;
  while (nativeText.size() < 2 * kSniffBytes) nativeText += native;
  // The counterpart without a count line: a long native file that is cut off must not drift to
  // another format.
  EXPECT_EQ(detectFormat("big", std::string_view(nativeText).substr(0, kSniffBytes)), FormatId::Native);
}

TEST(FormatRegistry, OpenDialogListsEveryNameOfTheTable) {
  // Pairs of label and patterns separated by |, closed by ||. Patterns with a suffix are repeated
  // with .gz, but dump.*, POSCAR* and CONTCAR* are not, as their trailing star already covers
  // dump.melt.gz. The labels leave the .gz forms out, and *.xyz stands once under all atom files
  // although two formats list it.
  EXPECT_EQ(openDialogFilter(),
            "All atom files (*.dat;*.xyz;*.xya;*.txt;*.extxyz;*.dump;*.lammpstrj;dump.*;POSCAR*;CONTCAR*;*.vasp;"
            "*.poscar;*.cif;*.mmcif;*.pdb;*.ent;*.gro)|*.dat; *.xyz; *.xya; *.txt; *.extxyz; *.dump; *.lammpstrj; "
            "dump.*; POSCAR*; CONTCAR*; *.vasp; *.poscar; *.cif; *.mmcif; *.pdb; *.ent; *.gro; *.dat.gz; *.xyz.gz; "
            "*.xya.gz; *.txt.gz; *.extxyz.gz; *.dump.gz; *.lammpstrj.gz; *.vasp.gz; *.poscar.gz; *.cif.gz; "
            "*.mmcif.gz; *.pdb.gz; *.ent.gz; *.gro.gz|"
            "Data Files (*.dat;*.xyz;*.xya;*.txt)|*.dat; *.xyz; *.xya; *.txt; *.dat.gz; *.xyz.gz; *.xya.gz; *.txt.gz|"
            "XYZ Files (*.xyz;*.extxyz)|*.xyz; *.extxyz; *.xyz.gz; *.extxyz.gz|"
            "LAMMPS Dumps (*.dump;*.lammpstrj;dump.*)|*.dump; *.lammpstrj; dump.*; *.dump.gz; *.lammpstrj.gz|"
            "VASP Files (POSCAR*;CONTCAR*;*.vasp;*.poscar)|POSCAR*; CONTCAR*; *.vasp; *.poscar; *.vasp.gz; *.poscar.gz|"
            "CIF Files (*.cif;*.mmcif)|*.cif; *.mmcif; *.cif.gz; *.mmcif.gz|"
            "PDB Files (*.pdb;*.ent)|*.pdb; *.ent; *.pdb.gz; *.ent.gz|"
            "GROMACS Files (*.gro)|*.gro; *.gro.gz|"
            "All Files (*)|*||");
  // All atom files, Data Files and All Files detect; every other entry forces its format.
  const std::vector<std::optional<FormatId>> entries = {std::nullopt,         std::nullopt,     FormatId::Xyz,
                                                        FormatId::LammpsDump, FormatId::Poscar, FormatId::Cif,
                                                        FormatId::Pdb,        FormatId::Gro,    std::nullopt};
  // The index is the entry's position in the filter counted from 0, so reordering the filter means
  // reordering this list: entry 2 is XYZ, entry 8 is All Files.
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_EQ(formatOfOpenDialogEntry(static_cast<int>(i)), entries[i]) << i;
}

TEST(FormatRegistry, TheMimeFileNamesEveryNameOfTheTable) {
  std::ifstream in(std::string(ZELTO_SOURCE_DIR) + "/desktop/zelto-mime.xml");
  // Stops here if the file is missing; otherwise the empty text would report each pattern as
  // absent and bury the cause.
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  // Kept in a named string because the regex iterator and its matches point into it and need it to
  // outlive the loop.
  const std::string xml = text.str();
  std::set<std::string> globs;
  // The re delimiter is needed since the pattern itself contains )" and would end a plain raw
  // string early.
  const std::regex glob(R"re(<glob pattern="([^"]+)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), glob); it != std::sregex_iterator(); ++it)
    globs.insert((*it)[1]);
  // Checked in one direction only: a table pattern missing from the XML fails, while an extra glob
  // in the XML goes unnoticed.
  for (const FormatInfo& info : formatTable())
    for (const std::string_view pattern : patternsOf(info.patterns)) {
      // *.txt is plain text's own type, which the desktop entry must not take over.
      if (pattern == "*.txt") continue;
      EXPECT_TRUE(globs.count(std::string(pattern))) << pattern << " (" << info.name << ")";
    }
}

TEST(FormatRegistry, TheTrajectoryReadsOnlyFormatsWithAReader) {
  // The native file has no frame reader, and an id outside the table none either: both
  // are refused, never read by another format's reader.
  for (const FormatId id : {FormatId::Native, static_cast<FormatId>(99)}) {
    // Bytes and name both say XYZ, so a fallback to either would read the frame successfully; the
    // refusal shows that only the id passed in counts.
    auto trajectory = Trajectory::fromBytes("1\nc\nO 0 0 0\n", "t.xyz", id);
    trajectory->buildIndex();
    Frame frame;
    Messages messages;
    // The reason has to arrive through messages, as the return value tells no more than that the
    // frame was not read.
    EXPECT_FALSE(trajectory->readFrame(0, frame, messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].text.find("there is no reader of frames for this format"), std::string::npos)
        << messages[0].text;
  }
  // An id outside the table still yields a usable entry, so callers can print its title without
  // checking the id first.
  EXPECT_EQ(formatInfo(static_cast<FormatId>(99)).title, "unknown format");
  // A new format is expected to come with a frame reader; native is the single exception.
  for (const FormatInfo& info : formatTable()) EXPECT_EQ(info.readsFrames(), info.id != FormatId::Native) << info.name;
}

}  // namespace
