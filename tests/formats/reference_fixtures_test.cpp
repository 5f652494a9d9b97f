// Every fixture written by LAMMPS, GROMACS, ASE and gemmi (tests/data/make_fixtures.py)
// read through the detection and the trajectory, compared with what ASE or gemmi read
// from the same file: species, positions to 1e-9 relative, cell. Also under names
// that say nothing of the format, where the content decides.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "io/gzip_stream.h"

#include "formats/format_registry.h"
#include "frame_reading.h"
#include "tests/support/reference_frames.h"

namespace {

// Reads the file at path as format and compares every frame with the reference file.
// notices: the messages the reading must give, in order.
void expectReadAsReference(const std::string& path, FormatId format, const std::string& referencePath, bool ordered,
                           const std::vector<std::string>& notices) {
  const std::vector<RefFrame> reference = loadReference(referencePath);
  const ReadOutcome read = readFileAll(path, format);
  EXPECT_EQ(read.messages, notices);
  ASSERT_EQ(read.frames.size(), reference.size());
  for (std::size_t f = 0; f < reference.size(); ++f) {
    SCOPED_TRACE("frame " + std::to_string(f + 1));
    compareCell(read.frames[f], reference[f]);
    compareAtoms(read.frames[f], reference[f], ordered);
  }
}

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
      {"blank_box.gro",
       FormatId::Gro,
       true,
       {"Notice !: blank_box.gro (GRO), frame 1, line 6: the box line is blank; the frame has no cell."}},
      {"rocksalt_labels.cif", FormatId::Cif, false},
      {"hcp_half.cif", FormatId::Cif, false},
      {"li_ase.cif", FormatId::Cif, false},
      {"POSCAR_W", FormatId::Poscar, true},
      // Names their programs give them, which say nothing of the format (or, for the
      // .xyz of atomic numbers, not that it is no native file): detected by content.
      {"dump.melt", FormatId::LammpsDump, true},
      {"dump.atom", FormatId::LammpsDump, true},
      {"LFP_POSCAR_e", FormatId::Poscar, true},
      {"numbered.xyz", FormatId::Xyz, true},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string path = std::string(ZELTO_TEST_DATA) + "/formats/" + fixture.file;
    Messages refused;
    EXPECT_EQ(detectFileFormat(path, refused), fixture.format);
    expectReadAsReference(path, fixture.format, path + ".ref", fixture.ordered, fixture.notices);
  }
}

TEST(ReferenceFixtures, NamesWithoutAnExtensionAreReadByContent) {
  const struct {
    const char* file;
    const char* name;  // the name it is given here
    FormatId format;
    bool gzip;
    std::vector<std::string> notices = {};
  } fixtures[] = {
      {"peptide.pdb", "peptide", FormatId::Pdb, false, {"Notice !: peptide (PDB): 2 models; the first was read."}},
      {"water_noelements.pdb", "conf.out", FormatId::Pdb, false},
      {"peptide.cif", "structure", FormatId::Cif, false, {"Notice !: structure (CIF): 2 models; the first was read."}},
      {"rutile_p1.cif", "rutile", FormatId::Cif, true},
      {"water.gro", "confout", FormatId::Gro, false},
      {"water_triclinic.gro", "box.v2", FormatId::Gro, true},
      {"plain.xyz", "molecule", FormatId::Xyz, false},
      {"ortho.lammpstrj", "dump.ortho", FormatId::LammpsDump, true},
      {"cartesian.vasp", "Si_relaxed", FormatId::Poscar, false},
  };
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "zelto_by_content";
  std::filesystem::create_directories(dir);
  for (const auto& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    const std::string source = std::string(ZELTO_TEST_DATA) + "/formats/" + fixture.file;
    std::stringstream bytes;
    bytes << std::ifstream(source, std::ios::binary).rdbuf();
    const std::string path = (dir / (std::string(fixture.name) + (fixture.gzip ? ".gz" : ""))).string();
    std::ofstream(path, std::ios::binary) << (fixture.gzip ? gzipCompress(bytes.str()) : bytes.str());
    Messages refused;
    EXPECT_EQ(detectFileFormat(path, refused), fixture.format);
    EXPECT_TRUE(refused.empty());
    expectReadAsReference(path, fixture.format, source + ".ref", fixture.format != FormatId::Cif, fixture.notices);
  }
}

}  // namespace
