// Every fixture written by LAMMPS, GROMACS, ASE and gemmi (tests/data/make_fixtures.py)
// read through the detection and the trajectory, compared with what ASE or gemmi read
// from the same file: species, positions to 1e-9 relative, cell.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/format_registry.h"
#include "frame_reading.h"
#include "tests/support/reference_frames.h"

namespace {

struct Fixture {
  const char* file;
  FormatId format;  // what detection must find
  bool ordered;     // atoms in the reference's order
  std::vector<std::string> notices = {};
};

TEST(ReferenceFixtures, ReadAsTheWritingProgramsReadThem) {
  const Fixture fixtures[] = {
      {"ortho.lammpstrj", FormatId::LammpsDump, true},
      {"atom.lammpstrj", FormatId::LammpsDump, true},
      {"unwrapped.dump", FormatId::LammpsDump, true},
      {"tric.lammpstrj", FormatId::LammpsDump, true},
      {"tric_scaled.lammpstrj", FormatId::LammpsDump, true},
      {"tric_xsu.lammpstrj", FormatId::LammpsDump, true},
      {"water.gro", FormatId::Gro, true},
      {"water_ndec.gro", FormatId::Gro, true},
      {"water_triclinic.gro", FormatId::Gro, true},
      {"molecules.extxyz", FormatId::Xyz, true},
      {"molecules.extxyz.gz", FormatId::Xyz, true},
      {"members.xyz.gz", FormatId::Xyz, true},
      {"numbers.extxyz", FormatId::Xyz, true},
      {"plain.xyz", FormatId::Xyz, true},
      {"POSCAR", FormatId::Poscar, true},
      {"CONTCAR_vasp4", FormatId::Poscar, true},
      {"cartesian.vasp", FormatId::Poscar, true},
      {"volume.vasp", FormatId::Poscar, true},
      {"rutile_p1.cif", FormatId::Cif, false},
      {"rutile_symops.cif", FormatId::Cif, false},
      {"monoclinic_hm.cif", FormatId::Cif, false},
      {"peptide.pdb", FormatId::Pdb, true, {"Notice !: peptide.pdb (PDB): 2 models; the first was read."}},
      {"peptide.cif", FormatId::Cif, true, {"Notice !: peptide.cif (CIF): 2 models; the first was read."}},
      {"water_noelements.pdb", FormatId::Pdb, true},
      // Files of other programs (and in their layouts) that lost atoms, species or cells.
      {"slab_ase.pdb", FormatId::Pdb, true},
      {"cu_ase.pdb", FormatId::Pdb, true},
      {"water_wrap.pdb", FormatId::Pdb, true},
      {"ethane_obabel.pdb", FormatId::Pdb, true},
      {"waters_restart.pdb", FormatId::Pdb, true},
      {"old_style.pdb", FormatId::Pdb, true},
      {"helix_amber.pdb", FormatId::Pdb, true},
      {"ions.gro", FormatId::Gro, true},
      {"blank_box.gro", FormatId::Gro, true,
       {"Notice !: blank_box.gro (GRO), frame 1, line 6: the box line is blank; the frame has no cell."}},
      {"rocksalt_labels.cif", FormatId::Cif, false},
      {"hcp_half.cif", FormatId::Cif, false},
      {"li_ase.cif", FormatId::Cif, false},
      {"POSCAR_W", FormatId::Poscar, true},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string path = std::string(ZELTO_TEST_DATA) + "/formats/" + fixture.file;
    EXPECT_EQ(detectFileFormat(path), fixture.format);
    const std::vector<RefFrame> reference = loadReference(path + ".ref");
    const ReadOutcome read = readFileAll(path, fixture.format);
    EXPECT_EQ(read.messages, fixture.notices);
    ASSERT_EQ(read.frames.size(), reference.size());
    for (std::size_t f = 0; f < reference.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      compareCell(read.frames[f], reference[f]);
      compareAtoms(read.frames[f], reference[f], fixture.ordered);
    }
  }
}

}  // namespace
