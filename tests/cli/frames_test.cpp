// The command line on the files of other programs: conversion to extended XYZ compared
// with what ASE or gemmi read from the same fixtures, frame selection, frame numbers in
// output names, refused frames, --format and --cell.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/headless_folder_test.h"
#include "tests/support/reference_frames.h"

namespace fs = std::filesystem;

namespace {

// A frame of an extended XYZ file as this program writes it (one frame, "S x y z" lines
// with an id and a label column after them when there are such, Lattice and Origin when
// there is a cell), read without the program's own reader.
Frame readWrittenXyz(const fs::path& path) {
  std::ifstream in(path);
  std::size_t count = 0;
  std::string comment;
  in >> count;
  std::getline(in, comment);
  std::getline(in, comment);
  Frame frame;
  auto numbersOf = [&comment](const std::string& key, std::size_t n) {
    std::vector<double> values;
    const std::size_t at = comment.find(key + "=\"");
    if (at == std::string::npos) return values;
    std::istringstream text(comment.substr(at + key.size() + 2));
    for (std::size_t i = 0; i < n; ++i) {
      double v = 0;
      text >> v;
      values.push_back(v);
    }
    return values;
  };
  if (const std::vector<double> l = numbersOf("Lattice", 9); !l.empty()) {
    Cell cell;
    cell.a = {l[0], l[1], l[2]};
    cell.b = {l[3], l[4], l[5]};
    cell.c = {l[6], l[7], l[8]};
    if (const std::vector<double> o = numbersOf("Origin", 3); !o.empty()) cell.origin = {o[0], o[1], o[2]};
    frame.cell = cell;
  }
  // Labels that are no elements are in the last column (label:S:1); ids are passed over.
  const bool labelColumn = comment.find(":label:S:1") != std::string::npos;
  for (std::size_t i = 0; i < count; ++i) {
    std::string line, species, label;
    std::getline(in, line);
    std::istringstream fields(line);
    double x = 0, y = 0, z = 0;
    fields >> species >> x >> y >> z;
    while (fields >> label) {
    }
    frame.addAtom(x, y, z, labelColumn ? label : species);
  }
  EXPECT_TRUE(in) << path;
  return frame;
}

class FramesTest : public HeadlessFolderTest {
 protected:
  // The files written into the folder, sorted, without the inputs given.
  std::string written(const std::set<std::string>& inputs = {}) const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
      if (!inputs.count(entry.path().filename().string())) names.insert(entry.path().filename().string());
    std::string out;
    for (const std::string& n : names) out += n + " ";
    return out;
  }
  HeadlessOutcome run(std::vector<std::string> args) {
    resetScene();  // each run starts as the program does
    return HeadlessFolderTest::run(std::move(args));
  }
};

std::string fixture(const std::string& name) { return std::string(ZELTO_TEST_DATA) + "/formats/" + name; }

// Frame k of the generated trajectory: 3 atoms at x = k, far enough apart in y that the
// view fitted to one frame still shows the others.
std::string trajectoryFrame(int k, const std::string& comment = "t") {
  std::string text = "3\n" + comment + "\n";
  for (int i = 0; i < 3; ++i) text += (i == 0 ? "O " : "H ") + std::to_string(k) + " " + std::to_string(8 * i) + " 0\n";
  return text;
}

std::string trajectory(int frames) {
  std::string text;
  for (int k = 1; k <= frames; ++k) text += trajectoryFrame(k);
  return text;
}

TEST_F(FramesTest, ConvertsTheFixturesToExtendedXyzAsTheirProgramsReadThem) {
  const struct {
    const char* file;
    bool ordered;
    const char* notice = "";  // after the frame's line
  } fixtures[] = {
      {"ortho.lammpstrj", true},
      {"tric_scaled.lammpstrj", true},
      {"water.gro", true},
      {"water_triclinic.gro", true},
      {"molecules.extxyz.gz", true},
      {"numbers.extxyz", true},
      {"CONTCAR_vasp4", true},
      {"volume.vasp", true},
      {"rutile_symops.cif", false},
      {"monoclinic_hm.cif", false},
      {"peptide.pdb", true, "Notice !: peptide.pdb (PDB): 2 models; the first was read.\n"},
      {"peptide.cif", true, "Notice !: peptide.cif (CIF): 2 models; the first was read.\n"},
  };
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.file);
    const std::vector<RefFrame> reference = loadReference(fixture(f.file) + ".ref");
    const HeadlessOutcome outcome = run({"--frames", "1:end", "--export", path("out%d.xyz"), fixture(f.file)});
    EXPECT_EQ(outcome.status, 0);
    std::string expected, lines;
    for (std::size_t k = 1; k <= reference.size(); ++k) {
      expected += "out" + std::to_string(k) + ".xyz ";
      lines += "frame " + std::to_string(k) + " of " + std::to_string(reference.size()) + ": " +
               path("out" + std::to_string(k) + ".xyz") + "\n";
      const Frame frame = readWrittenXyz(dir_ / ("out" + std::to_string(k) + ".xyz"));
      compareCell(frame, reference[k - 1]);
      compareAtoms(frame, reference[k - 1], f.ordered);
    }
    EXPECT_EQ(outcome.err, lines + f.notice);  // a line per frame, nothing else but the notice
    EXPECT_EQ(written(), expected);
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove(entry.path());
  }
}

TEST_F(FramesTest, FramesAndNumberedNames) {
  write("t.xyz", trajectory(5));
  const std::set<std::string> inputs = {"t.xyz"};
  HeadlessOutcome outcome = run({"--frames", "2:end:2", "--export", path("f%03d.xyz"), "--export", path("p%d%%.eps"),
                                 "--write-param", path("v%d.zlp"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "frame 1 of 2: " + path("f002.xyz") + ", " + path("p2%.eps") + ", " + path("v2.zlp") +
                             "\nframe 2 of 2: " + path("f004.xyz") + ", " + path("p4%.eps") + ", " + path("v4.zlp") +
                             "\n");
  EXPECT_EQ(written(inputs), "f002.xyz f004.xyz p2%.eps p4%.eps v2.zlp v4.zlp ");
  EXPECT_EQ(readWrittenXyz(dir_ / "f004.xyz").x, (std::vector<double>{4, 4, 4}));
  EXPECT_NE(read("p2%.eps"), read("p4%.eps"));  // the atoms moved; the view stayed

  for (const auto& entry : fs::directory_iterator(dir_))
    if (!inputs.count(entry.path().filename().string())) fs::remove(entry.path());
  outcome = run({"--frame", "3", "--export", path("one.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(readWrittenXyz(dir_ / "one.xyz").x, (std::vector<double>{3, 3, 3}));

  // Frames beyond the file: those there are written, the rest is said.
  outcome = run({"--frames", "4:7", "--export", path("g%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "frame 1 of 4: " + path("g4.xyz") + "\nframe 2 of 4: " + path("g5.xyz") +
                             "\nframe 3 of 4: " + path("g6.xyz") +
                             "\nWarning !: t.xyz (XYZ): there is no frame 6; the file holds 5 frames.\n");
  EXPECT_EQ(written(inputs), "g4.xyz g5.xyz one.xyz ");
  outcome = run({"--frame", "9", "--export", path("h.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Warning !: t.xyz (XYZ): there is no frame 9; the file holds 5 frames.\n");
  EXPECT_FALSE(fs::exists(dir_ / "h.xyz"));
}

TEST_F(FramesTest, ARefusedFrameIsSaidAndSkipped) {
  write("t.xyz", trajectoryFrame(1) + "3\nt\nO 2 0 0\nH 2 x 0\nH 2 2 0\n" + trajectoryFrame(3) + "3\nt\nO 4 0 0\n");
  const HeadlessOutcome outcome = run({"--frames", "1:end", "--export", path("f%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(
      outcome.err,
      "frame 1 of 3: " + path("f1.xyz") + "\nframe 2 of 3: " + path("f2.xyz") +
          "\nWarning !: t.xyz (XYZ), frame 2, line 9: expected a number in column 3, found \"x\".\n"
          "frame 3 of 3: " +
          path("f3.xyz") +
          "\nWarning !: t.xyz (XYZ), frame 4, line 19: expected 3 atom lines, found 1 before the end of the file.\n");
  EXPECT_EQ(written({"t.xyz"}), "f1.xyz f3.xyz ");
  EXPECT_EQ(readWrittenXyz(dir_ / "f3.xyz").x, (std::vector<double>{3, 3, 3}));
}

TEST_F(FramesTest, OneAtomAndEmptyFramesAreConvertedAndDrawn) {
  // A bcc cell of one atom converts without a warning, and draws.
  write("POSCAR", "W bcc\n3.16\n-0.5 0.5 0.5\n0.5 -0.5 0.5\n0.5 0.5 -0.5\nW\n1\nDirect\n0 0 0\n");
  HeadlessOutcome outcome = run({"--export", path("w.xyz"), "--export", path("w.eps"), path("POSCAR")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(readWrittenXyz(dir_ / "w.xyz").names, std::vector<std::string>{"W"});
  EXPECT_NE(read("w.eps").find("%%EOF"), std::string::npos);
  // An empty frame: said with the file's name, written as 0 atoms, drawn empty.
  write("gaps.xyz", trajectoryFrame(1) + "0\nnothing\n");
  outcome = run({"--frames", "1:2", "--export", path("g%d.xyz"), "--export", path("g%d.eps"), path("gaps.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "frame 1 of 2: " + path("g1.xyz") + ", " + path("g1.eps") +
                             "\nframe 2 of 2: " + path("g2.xyz") + ", " + path("g2.eps") +
                             "\nNotice !: gaps.xyz (XYZ), frame 2: no atoms; the picture is empty.\n");
  EXPECT_EQ(read("g2.xyz"), "0\nProperties=species:S:1:pos:R:3\n");
  EXPECT_NE(read("g2.eps"), read("g1.eps"));
  // The native file keeps its warnings.
  write("one.dat", "1 2 3 Si\n");
  outcome = run({"--export", path("n.xyz"), path("one.dat")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "Warning: Number of Atom = 1\n");
}

TEST_F(FramesTest, FormatOptionOverridesDetectionAndNativeFilesStayNative) {
  // An XYZ file read as a native atom file, as before detection: the count and comment
  // lines are no atoms, the C line is a comment, and "O 1 0 0" is x = 0 ("O" is no
  // number), y = 1, z = 0 of species "0".
  write("look.xyz", "3\ncomment\nC 0 0 0\nO 1 0 0\nH 0 1 0\n");
  HeadlessOutcome outcome = run({"--format", "native", "--export", path("n.xyz"), path("look.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(readWrittenXyz(dir_ / "n.xyz").names, (std::vector<std::string>{"0"}));
  outcome = run({"--export", path("x.xyz"), path("look.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(readWrittenXyz(dir_ / "x.xyz").names, (std::vector<std::string>{"C", "O", "H"}));

  write("run.txt",
        "ITEM: TIMESTEP\n0\nITEM: NUMBER OF ATOMS\n2\nITEM: BOX BOUNDS pp pp pp\n0 5\n0 5\n0 5\n"
        "ITEM: ATOMS id element x y z\n1 Fe 1 1 1\n2 Ni 2 2 2\n");
  outcome = run({"--format", "lammps-dump", "--export", path("l.xyz"), path("run.txt")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  const Frame frame = readWrittenXyz(dir_ / "l.xyz");
  EXPECT_EQ(frame.names, (std::vector<std::string>{"Fe", "Ni"}));
  ASSERT_TRUE(frame.cell);
  EXPECT_EQ(frame.cell->c, (std::array<double, 3>{0, 0, 5}));
}

TEST_F(FramesTest, NamesThatSayNothingAreReadByContentAndOtherFilesRefused) {
  // LAMMPS's own name for a dump: read as one, not as a native atom file.
  fs::copy_file(fixture("dump.melt"), dir_ / "dump.melt");
  HeadlessOutcome outcome = run({"--export", path("out.eps"), "--export", path("out.xyz"), path("dump.melt")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_GT(fs::file_size(dir_ / "out.eps"), 0u);
  const std::vector<RefFrame> reference = loadReference(fixture("dump.melt") + ".ref");
  const Frame frame = readWrittenXyz(dir_ / "out.xyz");
  compareCell(frame, reference[0]);
  compareAtoms(frame, reference[0], true);

  // Neither a format of other programs nor a native atom file: exit 1, nothing written.
  write("dump.weird", std::string("\x01\x02garbage\0\xff\n\x10\x11", 15));
  outcome = run({"--export", path("w.eps"), path("dump.weird")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "Warning !: dump.weird: not a file Zelto reads; its content fits none of the formats tried (native atom "
            "file, XYZ, LAMMPS dump, POSCAR, CIF, PDB, GRO).\n");
  EXPECT_FALSE(fs::exists(dir_ / "w.eps"));
  // --format still reads it as asked (and its reader says what is wrong).
  outcome = run({"--format", "native", "--export", path("w.eps"), path("dump.weird")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err.find("not a file Zelto reads"), std::string::npos);
}

TEST_F(FramesTest, CellOptionShowsTheCellOfLaterFrames) {
  // Frame 1 has no cell; frame 2 brings one (around its atoms), which only --cell draws.
  write("t.xyz",
        trajectoryFrame(1) + trajectoryFrame(2, "Lattice=\"0.2 0 0 0 0.2 0 0 0 0.2\" Origin=\"1.9 0.9 -0.1\""));
  auto cellEdges = [this](const std::string& name) {  // lines drawn with the line operator
    const std::string text = read(name);
    std::size_t count = 0;
    for (std::size_t at = text.find("lineR1R2inEMFunit"); at != std::string::npos;
         at = text.find("lineR1R2inEMFunit", at + 1))
      ++count;
    return count;
  };
  ASSERT_EQ(run({"--frames", "1:2", "--export", path("plain%d.eps"), path("t.xyz")}).status, 0);
  ASSERT_EQ(run({"--frames", "1:2", "--cell", "--export", path("cell%d.eps"), path("t.xyz")}).status, 0);
  const std::size_t prologue = cellEdges("plain1.eps");  // the operator's definition
  EXPECT_EQ(cellEdges("plain2.eps"), prologue);
  EXPECT_EQ(cellEdges("cell1.eps"), prologue);
  EXPECT_EQ(cellEdges("cell2.eps"), prologue + 12);
}

}  // namespace
