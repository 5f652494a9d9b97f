// What files say about each atom beyond its place (LAMMPS and extended XYZ ids), which
// cell edges repeat (LAMMPS boundary, pbc), and an extended XYZ export that other
// programs read back: labels that are no elements, ids and periodicity kept.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "formats/xyz.h"
#include "frame_reading.h"

namespace {

// A typed dump (types 1 and 2, no elements) whose lines are not sorted by id, with the
// boundary given.
std::string typedDump(const std::string& boundary) {
  return "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n3\nITEM: BOX BOUNDS " + boundary +
         "\n0 10\n0 10\n-1 11\nITEM: ATOMS id type x y z\n"
         "7 1 0.5 1 2\n3 2 1 2 3\n12 1 4 5 6\n";
}

std::vector<std::string> labelsOf(const Frame& frame) {
  std::vector<std::string> labels;
  for (int sp : frame.species) labels.push_back(frame.names[static_cast<std::size_t>(sp)]);
  return labels;
}

using Periodic = std::array<bool, 3>;

TEST(AtomIdentity, LammpsIdsAndBoundaries) {
  const struct {
    const char* boundary;
    Periodic periodic;
  } cases[] = {
      {"pp pp pp", {true, true, true}},   {"pp pp ff", {true, true, false}}, {"ff ss mm", {false, false, false}},
      {"fs pp fm", {false, true, false}}, {"", {true, true, true}},  // an old dump gives none: periodic, as LAMMPS's
                                                                     // default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.boundary);
    const ReadOutcome read = readAll(typedDump(c.boundary), "dump.typed", FormatId::LammpsDump);
    ASSERT_TRUE(read.messages.empty()) << read.messages.front();
    ASSERT_EQ(read.frames.size(), 1u);
    const Frame& f = read.frames[0];
    EXPECT_EQ(f.identity.ids, (std::vector<std::int64_t>{7, 3, 12}));
    ASSERT_TRUE(f.cell);
    EXPECT_EQ(f.cell->periodic, c.periodic);
  }
  // A triclinic box: the flags follow the tilt names.
  const std::string tilted =
      "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS xy xz yz pp fp pp\n"
      "0 10 1\n0 10 0\n0 10 0\nITEM: ATOMS id element x y z\n5 Cu 1 1 1\n";
  const ReadOutcome read = readAll(tilted, "tilted.dump", FormatId::LammpsDump);
  ASSERT_EQ(read.frames.size(), 1u);
  EXPECT_EQ(read.frames[0].cell->periodic, (Periodic{true, false, true}));
  EXPECT_EQ(read.frames[0].identity.ids, std::vector<std::int64_t>{5});
  // Without an id column there are no ids; a bad id names its line.
  const ReadOutcome noIds = readAll("ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: ATOMS type x y z\n1 0 0 0\n",
                                    "n.dump", FormatId::LammpsDump);
  ASSERT_EQ(noIds.frames.size(), 1u);
  EXPECT_TRUE(noIds.frames[0].identity.ids.empty());
  const ReadOutcome bad =
      readAll("ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: ATOMS id type x y z\n1.5 1 0 0 0\n", "b.dump",
              FormatId::LammpsDump);
  ASSERT_EQ(bad.messages.size(), 1u);
  EXPECT_EQ(bad.messages[0],
            "Warning !: b.dump (LAMMPS dump), frame 1, line 6: expected an integer in column id, found \"1.5\".");
}

TEST(AtomIdentity, ExtendedXyzIdsPbcAndLabels) {
  const struct {
    const char* comment;
    Periodic periodic;
  } cases[] = {
      {"Lattice=\"5 0 0 0 5 0 0 0 5\" pbc=\"T T F\"", {true, true, false}},
      {"Lattice=\"5 0 0 0 5 0 0 0 5\" pbc=[True, False, True]", {true, false, true}},
      {"Lattice=\"5 0 0 0 5 0 0 0 5\" pbc=F", {false, false, false}},
      {"Lattice=\"5 0 0 0 5 0 0 0 5\"", {true, true, true}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comment);
    const ReadOutcome read = readAll(std::string("1\n") + c.comment + "\nSi 0 0 0\n", "p.xyz", FormatId::Xyz);
    ASSERT_EQ(read.frames.size(), 1u);
    ASSERT_TRUE(read.frames[0].cell);
    EXPECT_EQ(read.frames[0].cell->periodic, c.periodic);
  }
  const ReadOutcome bad =
      readAll("1\nLattice=\"5 0 0 0 5 0 0 0 5\" pbc=\"T maybe F\"\nSi 0 0 0\n", "p.xyz", FormatId::Xyz);
  ASSERT_EQ(bad.messages.size(), 1u);
  EXPECT_EQ(bad.messages[0],
            "Warning !: p.xyz (XYZ), frame 1, line 2: expected three of T and F in pbc, found \"T maybe F\".");

  // Ids from id:I:1; a label column names the species rather than the species column.
  const ReadOutcome read = readAll(
      "2\nProperties=species:S:1:pos:R:3:id:I:1:label:S:1\nH 0 0 0 41 1\nX 1 0 0 40 OW\n"
      "1\nProperties=species:S:1:pos:R:3:id:R:1\nC 0 0 0 1.5\n",
      "l.xyz", FormatId::Xyz);
  ASSERT_TRUE(read.messages.empty()) << read.messages.front();
  ASSERT_EQ(read.frames.size(), 2u);
  EXPECT_EQ(labelsOf(read.frames[0]), (std::vector<std::string>{"1", "OW"}));
  EXPECT_EQ(read.frames[0].identity.ids, (std::vector<std::int64_t>{41, 40}));
  EXPECT_TRUE(read.frames[1].identity.ids.empty());  // a real-valued id column is some other quantity
}

TEST(AtomIdentity, ExportOfATypedDumpKeepsLabelsIdsAndPeriodicity) {
  const ReadOutcome dump = readAll(typedDump("ff ff ff"), "dump.typed", FormatId::LammpsDump);
  ASSERT_EQ(dump.frames.size(), 1u);
  const std::string text = xyzText(dump.frames[0]);
  EXPECT_EQ(text,
            "3\nLattice=\"10 0 0 0 10 0 0 0 12\" Properties=species:S:1:pos:R:3:id:I:1:label:S:1 pbc=\"F F F\" "
            "Origin=\"0 0 -1\"\nH 0.5 1 2 7 1\nHe 1 2 3 3 2\nH 4 5 6 12 1\n");
  // Read back: the same labels, ids, cell and periodicity.
  const ReadOutcome back = readAll(text, "back.xyz", FormatId::Xyz);
  ASSERT_EQ(back.frames.size(), 1u);
  EXPECT_EQ(labelsOf(back.frames[0]), (std::vector<std::string>{"1", "2", "1"}));
  EXPECT_EQ(back.frames[0].identity.ids, (std::vector<std::int64_t>{7, 3, 12}));
  EXPECT_EQ(back.frames[0].cell->periodic, (Periodic{false, false, false}));
  EXPECT_EQ(back.frames[0].cell->origin, (std::array<double, 3>{0, 0, -1}));
  // Periodicity read from pbc is written as read.
  const ReadOutcome open = readAll("1\nLattice=\"5 0 0 0 5 0 0 0 5\" pbc=F\nSi 0 0 0\n", "o.xyz", FormatId::Xyz);
  ASSERT_EQ(open.frames.size(), 1u);
  EXPECT_NE(xyzText(open.frames[0]).find(" pbc=\"F F F\"\n"), std::string::npos) << xyzText(open.frames[0]);
  // Labels of elements need no label column; other labels stand as X or a type's element.
  Frame mixed;
  mixed.addAtom(0, 0, 0, "Si");
  mixed.addAtom(1, 0, 0, "OW");
  mixed.addAtom(2, 0, 0, "200");
  EXPECT_EQ(xyzText(mixed), "3\nProperties=species:S:1:pos:R:3:label:S:1\nSi 0 0 0 Si\nX 1 0 0 OW\nX 2 0 0 200\n");
}

// A Python 3 that has ASE, or "" (the test is then skipped).
std::string pythonWithAse() {
  for (const char* python : {"/usr/bin/python3", "python3"}) {
    const std::string probe = std::string(python) + " -c 'import ase.io' >/dev/null 2>&1";
    if (std::system(probe.c_str()) == 0) return python;
  }
  return {};
}

TEST(AtomIdentity, AseReadsTheExportOfATypedDump) {
  const std::string python = pythonWithAse();
  if (python.empty()) GTEST_SKIP() << "no Python with ASE";
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zelto_typed_" + std::to_string(getpid()) + ".xyz");
  for (const char* boundary : {"ff ff ff", "pp pp ff"}) {
    SCOPED_TRACE(boundary);
    const ReadOutcome dump = readAll(typedDump(boundary), "dump.typed", FormatId::LammpsDump);
    ASSERT_EQ(dump.frames.size(), 1u);
    Messages messages;
    ASSERT_TRUE(writeXyzFile(path.string(), dump.frames[0], messages));
    const std::string command =
        python + " -c \"import ase.io; a = ase.io.read('" + path.string() +
        "'); print(' '.join(a.get_chemical_symbols()), ' '.join('T' if p else 'F' for p in a.pbc), "
        "' '.join(a.arrays['label']), ' '.join(str(i) for i in a.arrays['id']), a.positions[2].tolist())\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    EXPECT_EQ(pclose(pipe), 0) << out;
    EXPECT_EQ(out, "H He H " +
                       std::string(boundary[0] == 'f' && boundary[1] == 'f' && boundary[3] == 'f' ? "F F F" : "T T F") +
                       " 1 2 1 7 3 12 [4.0, 5.0, 6.0]\n");
  }
  std::filesystem::remove(path);
}

}  // namespace
