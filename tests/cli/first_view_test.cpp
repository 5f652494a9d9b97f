// How a file of another format first shows: its elements' colours and sizes (distinct
// palette colours for labels that are no elements), and a view in which every disc and
// every cell edge lies inside the picture with the fit's margin.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "formats/format_registry.h"
#include "formats/trajectory.h"
#include "model/commit_frame.h"
#include "model/element_colours.h"
#include "model/elements.h"
#include "model/name_table.h"
#include "model/fit_all.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/projection.h"
#include "render/renderer.h"

namespace {

std::string fixture(const char* name) { return std::string(ZELTO_TEST_DATA) + "/formats/" + name; }

// The file's first frame committed to the scene, as the window and the command line
// open it; fresh: to a new scene.
// bonds: the choice of showing bonds the user made before, if any.
void openFirstFrame(const char* name, FormatId format, bool fresh = true, std::optional<bool> bonds = {}) {
  if (fresh) resetScene();
  scene().bondsChosen = bonds;
  Messages messages;
  std::unique_ptr<Trajectory> trajectory = Trajectory::open(fixture(name), format, messages);
  ASSERT_TRUE(trajectory) << name;
  trajectory->buildIndex();
  Frame frame;
  ASSERT_TRUE(trajectory->readFrame(0, frame, messages)) << name;
  const CommitOutcome outcome = commitFrame(scene(), frame).outcome;
  EXPECT_EQ(outcome, fresh ? CommitOutcome::Fitted : CommitOutcome::Updated);
}

std::string speciesName(int sp) { return std::string(speciesNameOf(scene(), sp)); }

struct SpeciesCase {
  const char* file;
  FormatId format;
  std::vector<const char*> elements;  ///< the element each species stands for, in order ("": none)
};

TEST(FirstView, SpeciesStartWithTheirElementsColoursAndSizes) {
  const SpeciesCase cases[] = {
      {"helix_amber.pdb", FormatId::Pdb, {}},  // filled below from the atom names' elements
      {"water.gro", FormatId::Gro, {"O", "H"}},
      {"cu_ase.pdb", FormatId::Pdb, {"Cu"}},
      {"ortho.lammpstrj", FormatId::LammpsDump, {"Cu", "Ag"}},
      {"atom.lammpstrj", FormatId::LammpsDump, {"", ""}},
  };
  for (const SpeciesCase& c : cases)
    for (const bool bonds : {true, false}) {
      SCOPED_TRACE(std::string(c.file) + (bonds ? " with bonds" : " without bonds"));
      openFirstFrame(c.file, c.format, true, bonds);
      const SceneState& s = scene();
      std::vector<const Element*> expected;
      if (c.elements.empty()) {
        // A protein: every species an element, and the main ones among them.
        std::set<std::string> symbols;
        for (int sp = 0; sp <= s.lastSpecies; ++sp) {
          expected.push_back(elementForName(speciesName(sp)));
          ASSERT_NE(expected.back(), nullptr) << speciesName(sp);
          symbols.insert(expected.back()->symbol);
        }
        for (const char* main : {"C", "N", "O", "H"}) EXPECT_EQ(symbols.count(main), 1u) << main;
      } else {
        ASSERT_EQ(s.lastSpecies + 1, static_cast<int>(c.elements.size()));
        for (const char* symbol : c.elements) expected.push_back(*symbol ? elementBySymbol(symbol) : nullptr);
      }
      std::set<std::tuple<int, int, int>> paletteColours;
      int others = 0;
      for (int sp = 0; sp <= s.lastSpecies; ++sp) {
        SCOPED_TRACE(speciesName(sp));
        const std::tuple<int, int, int> fill{s.fillR[sp], s.fillG[sp], s.fillB[sp]};
        if (const Element* e = expected[static_cast<std::size_t>(sp)]) {
          EXPECT_EQ(elementForName(speciesName(sp)), e);
          EXPECT_EQ(fill, std::make_tuple(int(e->rgb >> 16), int((e->rgb >> 8) & 0xFF), int(e->rgb & 0xFF)));
          // The radius drawn, in angstroms: close to touching without bonds; with them, a
          // ball small enough to leave the stick to a bonded twin visible, yet wider than
          // the stick.
          const double drawn = s.atomRadius * s.radiusFactor[sp];
          if (bonds) {
            EXPECT_NEAR(drawn, kBallShare * e->covalentRadius + kBallMargin, 0.005);
            EXPECT_LT(drawn, 0.8 * e->covalentRadius);
            EXPECT_GT(drawn, s.bondRadius);
          } else {
            EXPECT_NEAR(drawn, kElementRadiusShare * e->covalentRadius, 0.005);
          }
        } else {
          EXPECT_EQ(elementForName(speciesName(sp)), nullptr);
          EXPECT_NE(fill, std::make_tuple(255, 255, 255));
          paletteColours.insert(fill);
          ++others;
          EXPECT_GT(s.atomRadius * s.radiusFactor[sp], 0.0);
        }
        EXPECT_EQ(s.lineR[sp] + s.lineG[sp] + s.lineB[sp], 0);
      }
      EXPECT_EQ(static_cast<int>(paletteColours.size()), others) << "palette colours repeat";
    }
}

TEST(FirstView, EveryDiscAndCellEdgeIsInsideThePictureWithAMargin) {
  const std::pair<const char*, FormatId> files[] = {
      {"rutile_p1.cif", FormatId::Cif},         {"POSCAR", FormatId::Poscar},
      {"rocksalt_labels.cif", FormatId::Cif},   {"dump.melt", FormatId::LammpsDump},
      {"tric.lammpstrj", FormatId::LammpsDump}, {"water.gro", FormatId::Gro},
  };
  constexpr int kSide = 1000;
  const double inner = kSide * (0.5 - kFitMargin) + 1e-6;
  for (const auto& [file, format] : files) {
    SCOPED_TRACE(file);
    openFirstFrame(file, format);
    const SceneState& s = scene();
    ASSERT_TRUE(s.cell.has_value());
    EXPECT_EQ(s.showCell, 1);
    const PictureInput in = pictureInput(s);
    const std::optional<PictureFrame> frame = pictureFrame(in, SurfaceRect{0, 0, kSide, kSide}, 0, -1);
    ASSERT_TRUE(frame);
    ASSERT_GT(s.lastAtom, 0);
    for (int a = 0; a <= s.lastAtom; ++a) {
      const ProjectedAtom p = projectAtom(in, *frame, a, s.radiusFactor[s.atomSpecies[a]]);
      ASSERT_FALSE(p.behindEye);
      EXPECT_LE(std::fabs(p.disc.x - frame->cx) + p.disc.r, inner) << "atom " << a;
      EXPECT_LE(std::fabs(p.disc.y - frame->cy) + p.disc.r, inner) << "atom " << a;
    }
    const std::vector<PictureLine> edges = cellLines(in, *frame);
    ASSERT_EQ(edges.size(), 12u);
    for (const PictureLine& edge : edges)
      for (const PicturePoint& end : {edge.from, edge.to}) {
        EXPECT_LE(std::fabs(end.x - frame->cx), inner);
        EXPECT_LE(std::fabs(end.y - frame->cy), inner);
      }
  }
}

TEST(FirstView, FitAllTakesInTheCellOnlyWhenItIsShown) {
  // Two atoms near one corner of a large cell.
  resetScene();
  Frame frame;
  frame.addAtom(0, 0, 0, "1");
  frame.addAtom(1, 0, 0, "1");
  frame.cell = Cell{{20, 0, 0}, {0, 20, 0}, {0, 0, 20}, {}, {true, true, true}};
  commitFrame(scene(), frame);
  SceneState& s = scene();
  const double withCell = s.screenEdge;
  EXPECT_NEAR(s.centerX, 10.0, 1e-9);
  s.showCell = 0;
  ASSERT_TRUE(fitAllAtoms(s).applied);
  EXPECT_NEAR(s.centerX, 0.5, 1e-9);
  EXPECT_LT(s.screenEdge * 5, withCell);
  s.showCell = 1;
  ASSERT_TRUE(fitAllAtoms(s).applied);
  EXPECT_EQ(s.screenEdge, withCell);
}

TEST(FirstView, AParameterFileReadBeforeTheDataWinsOverTheElementDefaults) {
  openFirstFrame("water.gro", FormatId::Gro);
  SceneState& s = scene();
  ASSERT_EQ(speciesName(0), "O");
  s.fillR[0] = 1, s.fillG[0] = 2, s.fillB[0] = 3;
  s.radiusFactor[0] = 0.25;
  s.screenEdge = 77;
  const std::string path = ::testing::TempDir() + "first_view_user.zlp";
  Messages messages;
  ASSERT_TRUE(writeParamCommand(path, messages));
  resetScene();
  ASSERT_TRUE(readParamCommand(path, messages));
  openFirstFrame("water.gro", FormatId::Gro, false);
  EXPECT_EQ(std::make_tuple(s.fillR[0], s.fillG[0], s.fillB[0]), std::make_tuple(1, 2, 3));
  EXPECT_EQ(s.radiusFactor[0], 0.25);
  EXPECT_EQ(s.screenEdge, 77);
}

}  // namespace
