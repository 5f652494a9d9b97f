// Format names and detection by name and content.

#include "formats/format_registry.h"

#include <gtest/gtest.h>

namespace {

TEST(FormatRegistry, NamesForTheCommandLine) {
  for (const FormatInfo& info : formatTable()) EXPECT_EQ(formatByName(info.name), info.id);
  EXPECT_EQ(formatNames(), "native, xyz, lammps-dump, poscar, cif, pdb, gro");
  EXPECT_FALSE(formatByName("XYZ"));
  EXPECT_FALSE(formatByName(""));
}

TEST(FormatRegistry, DetectionByNameThenContent) {
  const std::string xyz = "\n  3 \ncomment\nO 0.0 0.0 0.1\nH 1 0 0\nH 0 1 0\n";
  const std::string native = "0.0 0.0 0.1 O\n1 0 0 H\n";
  const struct {
    const char* name;
    std::string head;
    FormatId expected;
  } cases[] = {
      {"a.xyz", xyz, FormatId::Xyz},
      {"dir.v2/a.XYZ", native, FormatId::Native},
      {"a.dat", xyz, FormatId::Xyz},
      {"a.txt", native, FormatId::Native},
      {"a.xya", "3\ncomment\n1.0 2.0 3.0 C\n", FormatId::Native},  // the species comes last
      {"a.xyz", "3\ncomment\nC 1.0 2.0\n", FormatId::Native},     // only two numbers
      {"a.xyz", "3.0\ncomment\nC 1 2 3\n", FormatId::Native},     // not an integer count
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
      {"atoms", xyz, FormatId::Native},  // unknown names stay native
      {"poscar_like", "", FormatId::Native},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(detectFormat(c.name, c.head), c.expected);
  }
}

}  // namespace
