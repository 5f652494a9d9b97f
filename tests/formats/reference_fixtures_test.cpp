// Every fixture written by LAMMPS, GROMACS, ASE and gemmi (tests/data/make_fixtures.py)
// read through the detection and the trajectory, compared with what ASE or gemmi read
// from the same file: species, positions to 1e-9 relative, cell.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "formats/format_registry.h"
#include "frame_reading.h"

namespace {

struct RefFrame {
  std::vector<std::string> species;
  std::vector<std::array<double, 3>> positions;
  bool hasCell = false;
  std::array<double, 12> cell{};  // a, b, c, origin
};

std::vector<RefFrame> loadReference(const std::string& path) {
  std::ifstream in(path);
  std::vector<RefFrame> frames;
  std::string word;
  std::size_t count = 0;
  in >> word >> count;
  EXPECT_EQ(word, "frames") << path;
  for (std::size_t f = 0; f < count && in; ++f) {
    RefFrame frame;
    std::size_t atoms = 0;
    in >> word >> atoms >> word;
    EXPECT_EQ(word, "cell");
    std::string first;
    in >> first;
    if (first != "none") {
      frame.hasCell = true;
      frame.cell[0] = std::stod(first);
      for (std::size_t k = 1; k < 12; ++k) in >> frame.cell[k];
    }
    for (std::size_t i = 0; i < atoms; ++i) {
      std::string species;
      std::array<double, 3> p{};
      in >> species >> p[0] >> p[1] >> p[2];
      frame.species.push_back(species);
      frame.positions.push_back(p);
    }
    frames.push_back(frame);
  }
  EXPECT_TRUE(in.good()) << path;
  return frames;
}

bool near(double read, double reference) {
  return std::fabs(read - reference) <= 1e-9 * std::max(1.0, std::fabs(reference));
}

std::string atomText(const std::string& species, double x, double y, double z) {
  std::ostringstream out;
  out.precision(17);
  out << species << " " << x << " " << y << " " << z;
  return out.str();
}

void compareCell(const Frame& frame, const RefFrame& ref) {
  ASSERT_EQ(frame.cell.has_value(), ref.hasCell);
  if (!ref.hasCell) return;
  const Cell& c = *frame.cell;
  const std::array<double, 12> read = {c.a[0], c.a[1], c.a[2], c.b[0], c.b[1], c.b[2],
                                       c.c[0], c.c[1], c.c[2], c.origin[0], c.origin[1], c.origin[2]};
  for (std::size_t k = 0; k < 12; ++k) EXPECT_TRUE(near(read[k], ref.cell[k])) << "cell value " << k << ": " << read[k] << " vs " << ref.cell[k];
}

// Atom by atom in order, or (ordered = false) each reference atom matched to a read one.
void compareAtoms(const Frame& frame, const RefFrame& ref, bool ordered) {
  ASSERT_EQ(frame.atomCount(), ref.species.size());
  std::vector<bool> used(frame.atomCount(), false);
  for (std::size_t i = 0; i < ref.species.size(); ++i) {
    const auto& p = ref.positions[i];
    auto matches = [&](std::size_t j) {
      return frame.names[static_cast<std::size_t>(frame.species[j])] == ref.species[i] && near(frame.x[j], p[0]) &&
             near(frame.y[j], p[1]) && near(frame.z[j], p[2]);
    };
    bool found = false;
    if (ordered) {
      found = matches(i);
    } else {
      for (std::size_t j = 0; j < frame.atomCount() && !found; ++j)
        if (!used[j] && matches(j)) found = used[j] = true;
    }
    const std::size_t shown = ordered ? i : 0;
    EXPECT_TRUE(found) << "atom " << i + 1 << ": reference " << atomText(ref.species[i], p[0], p[1], p[2])
                       << (ordered ? ", read " : "") 
                       << (ordered ? atomText(frame.names[static_cast<std::size_t>(frame.species[shown])],
                                              frame.x[shown], frame.y[shown], frame.z[shown])
                                   : std::string());
  }
}

struct Fixture {
  const char* file;
  FormatId format;  // what detection must find
  bool ordered;     // atoms in the reference's order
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
      {"peptide.pdb", FormatId::Pdb, true},
      {"peptide.cif", FormatId::Cif, true},
      {"water_noelements.pdb", FormatId::Pdb, true},
  };
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.file);
    const std::string path = std::string(ZELTO_TEST_DATA) + "/formats/" + fixture.file;
    EXPECT_EQ(detectFileFormat(path), fixture.format);
    const std::vector<RefFrame> reference = loadReference(path + ".ref");
    const ReadOutcome read = readFileAll(path, fixture.format);
    EXPECT_TRUE(read.messages.empty()) << read.messages.front();
    ASSERT_EQ(read.frames.size(), reference.size());
    for (std::size_t f = 0; f < reference.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      compareCell(read.frames[f], reference[f]);
      compareAtoms(read.frames[f], reference[f], fixture.ordered);
    }
  }
}

}  // namespace
