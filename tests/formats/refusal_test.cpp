// Files and frames the readers must refuse: one message naming the file, the format,
// the frame and the line, and what was expected; nothing of a refused frame is kept,
// the good frames of a trajectory stay readable.

#include <gtest/gtest.h>

#include "io/gzip_stream.h"
#include "frame_reading.h"

namespace {

const std::string kWater = "3\nwater\nO 0 0 0\nH 0.76 0.59 0\nH -0.76 0.59 0\n";

// One input and the whole outcome expected of it. A refused frame must add nothing to goodFrames,
// while frames before it still count.
struct Case {
  const char* what;
  std::string bytes;
  // Appears at the head of each expected message, so changing it here means changing the messages
  // too.
  const char* name;
  FormatId format;
  std::size_t goodFrames;             // frames read without a message
  // Texts are compared whole, caption and line number included. Formats read as a single structure
  // here (POSCAR, CIF, PDB) name no frame, only the line.
  std::vector<std::string> messages;  // one per refused frame, the scan's first
};

TEST(Refusal, OneMessageAndNothingOfTheRefusedFrame) {
  const std::string molecules = kWater + kWater;
  const Case cases[] = {
      {"truncated last frame",
       kWater + "3\nwater\nO 0 0 0\nH 1 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       1,
       {"Warning !: water.xyz (XYZ), frame 2, line 10: expected 3 atom lines, found 2 before the end of the file."}},
      {"a count that lies (too many)",
       "4\nwater\nO 0 0 0\nH 1 0 0\nH 0 1 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 6: expected 4 atom lines, found 3 before the end of the file."}},
      {"a count that lies (too few)",
       "2\nwater\nO 0 0 0\nH 1 0 0\nH 0 1 0\n",
       "water.xyz",
       FormatId::Xyz,
       1,
       {"Warning !: water.xyz (XYZ), frame 2, line 5: expected the atom count, found \"H 0 1 0\"."}},
      {"a count that lies inside a trajectory: the scan and the frame both refuse",
       "3\nwater\nO 0 0 0\nH 1 0 0\n" + kWater,
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 2, line 6: expected the atom count, found \"water\".",
        "Warning !: water.xyz (XYZ), frame 1, line 5: expected 4 columns, found 1."}},
      {"letters where numbers belong",
       kWater + "3\nwater\nO 0 0 0\nH 0.76 O.59 0\nH 0 1 0\n",
       "water.xyz",
       FormatId::Xyz,
       1,
       {"Warning !: water.xyz (XYZ), frame 2, line 9: expected a number in column 3, found \"O.59\"."}},
      {"two numbers run together",
       "2\n\nO 0.05.44 0 0\nH 1 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 3: expected a number in column 2, found \"0.05.44\"."}},
      {"NaN",
       "2\n\nO nan 0 0\nH 1 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 3: expected a number in column 2, found \"nan\"."}},
      {"a number beyond a double",
       "2\n\nO 1e999 0 0\nH 1 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 3: expected a number in column 2, found \"1e999\"."}},
      {"a column missing",
       "2\n\nO 0 0 0\nH 1 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 4: expected 4 columns, found 3."}},
      {"Properties counts that do not match the columns",
       "1\nProperties=species:S:1:pos:R:3:forces:R:3\nO 0 0 0 1 2\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 3: expected 7 columns, found 6."}},
      {"Properties without positions",
       "1\nProperties=species:S:1:forces:R:3\nO 0 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 2: expected a pos column in Properties."}},
      {"a Lattice of 8 numbers",
       "1\nLattice=\"1 0 0 0 1 0 0 0\"\nO 0 0 0\n",
       "water.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz (XYZ), frame 1, line 2: expected 9 numbers in Lattice, found \"1 0 0 0 1 0 0 0\"."}},
      {"an empty file",
       "",
       "empty.xyz",
       FormatId::Xyz,
       0,
       {"Warning !: empty.xyz (XYZ), frame 1, line 1: expected a frame, found none."}},
      {"a gzip file cut short (in its trailer)",
       gzipCompress(molecules).substr(0, gzipCompress(molecules).size() - 4),
       "water.xyz.gz",
       FormatId::Xyz,
       2,
       {"Warning !: water.xyz.gz (XYZ), frame 3, line 11: the compressed data ends early."}},
      {"gzip data damaged",
       [] {
         // A lambda called on the spot, because the bytes must be changed after compression and
         // the table entry needs a finished string.
         std::string bytes = gzipCompress(kWater);
         // Index 12 lies beyond the fixed 10-byte gzip header, so the signature at the start stays
         // intact and the data is still recognisable as gzip. XOR with a value other than 0 is
         // certain to change the byte, whatever the compressor wrote there. The cast is needed
         // because the XOR yields an int.
         bytes[12] = static_cast<char>(bytes[12] ^ 0x55);
         return bytes;
       }(),
       "water.xyz.gz",
       FormatId::Xyz,
       0,
       {"Warning !: water.xyz.gz (XYZ), frame 1, line 1: the compressed data is damaged."}},
      {"a LAMMPS frame cut short",
       "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 1\n0 1\n0 1\n"
       "ITEM: ATOMS id type x y z\n1 1 0 0 0\n",
       "run.lammpstrj",
       FormatId::LammpsDump,
       0,
       {"Warning !: run.lammpstrj (LAMMPS dump), frame 1, line 11: expected 2 atom lines, found 1 before the end of "
        "the file."}},
      {"a LAMMPS dump without positions",
       "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS pp pp pp\n0 1\n0 1\n0 1\n"
       "ITEM: ATOMS id type vx vy vz\n1 1 0 0 0\n",
       "run.lammpstrj",
       FormatId::LammpsDump,
       0,
       {"Warning !: run.lammpstrj (LAMMPS dump), frame 1, line 9: expected position columns x y z, xu yu zu, xs ys "
        "zs or xsu ysu zsu."}},
      {"a GRO box that is not numbers",
       "t\n1\n    1SOL     OW    1   0.126   1.624   1.679\n   1.0 x 1.0\n",
       "water.gro",
       FormatId::Gro,
       0,
       {"Warning !: water.gro (GRO), frame 1, line 4: expected a number of the box, found \"x\"."}},
      {"a GRO title followed by a blank line",
       "\n\n1\n    1SOL     OW    1   0.126   1.624   1.679\n   1 1 1\n",
       "water.gro",
       FormatId::Gro,
       0,
       {"Warning !: water.gro (GRO), frame 1, line 2: expected the atom count, found \"\"."}},
      {"POSCAR counts of the wrong number",
       "Si\n1.0\n1 0 0\n0 1 0\n0 0 1\nSi O\n2\nDirect\n0 0 0\n0.5 0.5 0.5\n",
       "POSCAR",
       FormatId::Poscar,
       0,
       {"Warning !: POSCAR (POSCAR), line 7: expected 2 atom counts, found 1."}},
      {"a CIF without sites",
       "data_x\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n",
       "x.cif",
       FormatId::Cif,
       0,
       {"Warning !: x.cif (CIF), line 1: expected atom sites (_atom_site_fract_x ... or _atom_site.Cartn_x ...), found "
        "none."}},
      {"a scaled position beyond the range of numbers",
       "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n1\nITEM: BOX BOUNDS pp pp pp\n0 1e300\n0 1\n0 1\n"
       "ITEM: ATOMS id type xs ys zs\n1 1 1e300 0 0\n",
       "run.lammpstrj",
       FormatId::LammpsDump,
       0,
       {"Warning !: run.lammpstrj (LAMMPS dump), frame 1, line 10: expected coordinates within the range of numbers."}},
      {"a CIF cell whose angles do not close",
       "data_x\n_cell_length_a 4\n_cell_length_b 4\n_cell_length_c 4\n_cell_angle_alpha 10\n_cell_angle_beta 10\n"
       "_cell_angle_gamma 170\nloop_\n_atom_site_label\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
       "Na1 0 0 0\n",
       "x.cif",
       FormatId::Cif,
       0,
       {"Warning !: x.cif (CIF), line 2: expected a unit cell of lengths above 0 and angles that close (_cell_length_a "
        "... "
        "_cell_angle_gamma)."}},
      {"a CIF loop with a value missing (gemmi's message)",
       "data_x\n_cell_length_a 4\nloop_\n_atom_site_label\n_atom_site_fract_x\nNa1 0 1\n",
       "x.cif",
       FormatId::Cif,
       0,
       {"Warning !: x.cif (CIF), line 3: Wrong number of values in the loop."}},
      {"a PDB coordinate damaged",
       "ATOM      1  N   ALA A   1       1.000   2.0x0   3.000  1.00 10.00           N\n",
       "x.pdb",
       FormatId::Pdb,
       0,
       {"Warning !: x.pdb (PDB), line 1: expected a number in columns 39-46, found \"2.0x0\"."}},
  };
  for (const Case& c : cases) {
    // Names the case in a failure, since all cases share the two checks below.
    SCOPED_TRACE(c.what);
    const ReadOutcome read = readAll(c.bytes, c.name, c.format);
    // EXPECT and not ASSERT, so that a wrong frame count does not hide the messages, which usually
    // tell why it is wrong.
    EXPECT_EQ(read.frames.size(), c.goodFrames);
    // The lists must match in length and order. A second message for the same fault fails the test
    // as much as a missing one, and a problem of the scan must stand before those of the frames.
    EXPECT_EQ(read.messages, c.messages);
  }
}

}  // namespace
