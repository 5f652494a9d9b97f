// The per-atom quantities the readers keep, against what ASE reads from the same files
// (tests/data/make_fixtures.py writes NAME.values beside each fixture), and the columns
// kept by name from files written here.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "frame_reading.h"

namespace {

std::map<std::string, std::vector<double>> loadValues(const std::string& path) {
  std::map<std::string, std::vector<double>> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    double v = 0;
    while (fields >> v) values[name].push_back(v);
  }
  return values;
}

TEST(Quantities, KeptAsAseReadsThem) {
  struct Case {
    const char* file;
    FormatId format;
    std::vector<std::string> names;  // every quantity kept, in order
  };
  const Case cases[] = {
      {"quantities.lammpstrj",
       FormatId::LammpsDump,
       {"vx", "vy", "vz", "c_pe", "c_csym", "c_st[1]", "c_st[2]", "c_st[3]"}},
      {"quantities.extxyz", FormatId::Xyz, {"charge", "forces[1]", "forces[2]", "forces[3]"}},
      {"quantities.pdb", FormatId::Pdb, {"occupancy", "bfactor"}},
      {"quantities.gro", FormatId::Gro, {"vx", "vy", "vz"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = std::string(ZELTO_TEST_DATA) + "/formats/" + c.file;
    const ReadOutcome read = readFileAll(path, c.format);
    ASSERT_EQ(read.frames.size(), 1u);
    const Frame& frame = read.frames[0];
    EXPECT_EQ(frame.quantities.names, c.names);
    EXPECT_EQ(frame.quantities.bytesPerAtom(), c.names.size() * sizeof(double));
    const auto reference = loadValues(path + ".values");
    ASSERT_EQ(reference.size(), c.names.size());
    for (const auto& [name, expected] : reference) {
      SCOPED_TRACE(name);
      const std::vector<double>* column = frame.quantities.find(name);
      ASSERT_TRUE(column);
      ASSERT_EQ(column->size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((*column)[i], expected[i], 1e-9 * std::max(1.0, std::fabs(expected[i]))) << "atom " << i;
    }
  }
}

TEST(Quantities, ColumnsByTheFileNames) {
  // LAMMPS: the type is kept when species come from the elements; a value that is no
  // number is NaN; position and id columns are not repeated.
  const ReadOutcome dump = readAll(
      "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 1\n0 1\n0 1\n"
      "ITEM: ATOMS id element type xs ys zs f_1[2] q\n1 Cu 1 0 0 0 2.5 -1\n2 Ag 2 .5 .5 .5 x 1e3\n",
      "t.dump", FormatId::LammpsDump);
  ASSERT_EQ(dump.frames.size(), 1u);
  const AtomQuantities& q = dump.frames[0].quantities;
  EXPECT_EQ(q.names, (std::vector<std::string>{"type", "f_1[2]", "q"}));
  EXPECT_EQ(q.columns[0], (std::vector<double>{1, 2}));
  EXPECT_EQ(q.columns[1][0], 2.5);
  EXPECT_TRUE(std::isnan(q.columns[1][1]));
  EXPECT_EQ(q.columns[2], (std::vector<double>{-1, 1000}));

  // Extended XYZ: integer and logical properties too; strings are not quantities.
  const ReadOutcome xyz = readAll(
      "2\nProperties=species:S:1:pos:R:3:tag:I:1:fixed:L:1:name:S:1:dipole:R:2\n"
      "H 0 0 0 4 T a 1 2\nO 1 1 1 -3 F b 3 4\n",
      "t.xyz", FormatId::Xyz);
  ASSERT_EQ(xyz.frames.size(), 1u);
  const AtomQuantities& x = xyz.frames[0].quantities;
  EXPECT_EQ(x.names, (std::vector<std::string>{"tag", "fixed", "dipole[1]", "dipole[2]"}));
  EXPECT_EQ(x.columns[0], (std::vector<double>{4, -3}));
  EXPECT_EQ(x.columns[1], (std::vector<double>{1, 0}));
  EXPECT_EQ(x.columns[3], (std::vector<double>{2, 4}));

  // A plain XYZ file and a PDB file without those columns keep nothing.
  const ReadOutcome plain = readAll("1\ncomment\nH 0 0 0 extra\n", "p.xyz", FormatId::Xyz);
  ASSERT_EQ(plain.frames.size(), 1u);
  EXPECT_TRUE(plain.frames[0].quantities.empty());
  EXPECT_EQ(plain.frames[0].quantities.bytesPerAtom(), 0u);

  // PDB: an atom without a B-factor before one with it: NaN, the column kept.
  const ReadOutcome pdb = readAll(
      "ATOM      1  N   ALA A   1      11.104   6.134  -6.504\n"
      "ATOM      2  CA  ALA A   1      11.639   6.071  -5.147  1.00 20.50           C\n",
      "p.pdb", FormatId::Pdb);
  ASSERT_EQ(pdb.frames.size(), 1u);
  const AtomQuantities& p = pdb.frames[0].quantities;
  ASSERT_EQ(p.names, (std::vector<std::string>{"occupancy", "bfactor"}));
  EXPECT_TRUE(std::isnan(p.columns[1][0]));
  EXPECT_EQ(p.columns[1][1], 20.5);
}

}  // namespace
