// Picking atoms from the drawn circles, and measuring them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/scene_colours.h"
#include "model/scene_state.h"
#include "render/atom_picking.h"
#include "tests/support/scene_atoms.h"

namespace {

TEST(AtomPicking, TheTopmostCircleUnderThePointWins) {
  Projection drawn;
  // Far to near: a large far circle, then two near ones overlapping it.
  drawn.discs = {{100, 100, 50, 7, 0}, {90, 100, 10, 3, 1}, {110, 100, 10, 5, 1}};
  const struct {
    double x, y;
    int atom;
  } cases[] = {{100, 60, 7}, {90, 100, 3}, {110, 100, 5}, {100, 100, 5}, {80.5, 100, 3}, {151, 100, -1}, {0, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(atomAt(drawn, c.x, c.y), c.atom) << c.x << "," << c.y;
  EXPECT_EQ(atomAt(Projection{}, 1, 1), -1);
}

TEST(AtomPicking, ChoosingUpToThree) {
  AtomSelection s;
  s.choose(4);
  s.extend(9);
  s.extend(2);
  EXPECT_EQ(s.atoms(), (std::vector<int>{4, 9, 2}));
  s.extend(6);  // the oldest goes
  EXPECT_EQ(s.atoms(), (std::vector<int>{9, 2, 6}));
  s.extend(2);  // again: out
  EXPECT_EQ(s.atoms(), (std::vector<int>{9, 6}));
  s.extend(-1);
  s.choose(5);
  EXPECT_EQ(s.atoms(), std::vector<int>{5});
  s.choose(-1);
  EXPECT_TRUE(s.atoms().empty());
}

TEST(AtomPicking, DistancesAndAngles) {
  resetScene();
  setAtoms({{0, 0, 0}, {3, 0, 0}, {0, 4, 0}, {-2, 0, 0}, {0.5, 0.8660254037844386, 0}, {1, 0, 0}, {0, 0, 0}});
  std::strcpy(scene().speciesName[0], "Si");
  scene().lastSpecies = 0;
  const SceneState& s = scene();
  EXPECT_EQ(atomSeparation(s, 1, 2), 5.0);
  const struct {
    std::vector<int> atoms;
    const char* text;
  } cases[] = {
      {{1}, "Atom 2: Si (3, 0, 0)"},
      {{1, 2}, "Distance 2-3: 5"},
      {{1, 0, 2}, "Angle 2-1-3: 90 degrees"},
      {{1, 0, 3}, "Angle 2-1-4: 180 degrees"},
      {{5, 0, 4}, "Angle 6-1-5: 60 degrees"},
      {{1, 0, 6}, "Angle 2-1-7: none (two atoms at one place)"},
      {{}, ""},
      {{9}, ""},  // no such atom
  };
  for (const auto& c : cases) EXPECT_EQ(selectionText(s, c.atoms), c.text);
  resetScene();
}

TEST(AtomPicking, WhatTheFileSaysOfAnAtomIsShown) {
  resetScene();
  setAtoms({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  std::strcpy(scene().speciesName[0], "C");
  scene().lastSpecies = 0;
  SceneState& s = scene();
  // As a PDB file gives them: serials, atom names, residues.
  s.atomIdentity.ids = {600, 601, 9999};
  s.atomIdentity.nameTable = {"CA", "OW"};
  s.atomIdentity.atomNames = {0, 1, 1};
  s.atomIdentity.residueTable = {{"ALA", 45, "A"}, {"SOL", 10001, ""}};
  s.atomIdentity.residues = {0, 1, 1};
  EXPECT_EQ(atomText(s, 0), "Atom 600 (CA, ALA 45 A): C (1, 2, 3)");
  EXPECT_EQ(atomText(s, 1), "Atom 601 (OW, SOL 10001): C (4, 5, 6)");
  EXPECT_EQ(selectionText(s, {0, 2}), "Distance 600-9999: 10.3923");
  EXPECT_EQ(selectionText(s, {0, 1, 2}), "Angle 600-601-9999: 180 degrees");
  // Ids alone (a LAMMPS dump), and nothing (the native file: today's text).
  s.atomIdentity.atomNames.clear();
  s.atomIdentity.residues.clear();
  EXPECT_EQ(atomText(s, 2), "Atom 9999: C (7, 8, 9)");
  s.atomIdentity.clear();
  EXPECT_EQ(atomText(s, 2), "Atom 3: C (7, 8, 9)");
  resetScene();
}

// The coloured quantity's value under the pointer is worked out for that atom alone: it
// must be the value the whole frame gives it, for every kind of name.
TEST(AtomPicking, HoverValuesAreTheWholeFramesValues) {
  resetScene();
  Frame frame;
  for (const char* label : {"O", "H", "H", "Na"}) frame.addAtom(0, 0, 0, label);
  frame.x = {0, 1, 0, 5};
  frame.y = {0, 0, 2, 5};
  frame.z = {0, 0, 0, 5};
  frame.identity.ids = {10, 11, 30, 40};
  frame.quantities.add("vx") = {1, 0, 0, 2};
  frame.quantities.add("vy") = {2, 3, 0, 2};
  frame.quantities.add("vz") = {2, 4, -1, 2};
  commitFrame(scene(), frame, FrameSource::NewFile);
  ASSERT_EQ(scene().lastAtom, 3);
  // Atom 3 (index 2): id 30, H (second species), at (0, 2, 0), v (0, 0, -1).
  const struct {
    const char* quantity;
    const char* value;
  } cases[] = {{"index", "2"}, {"index * 10 + id", "50"}, {"type", "2"}, {"species == \"H\"", "1"},
               {"|v|", "1"},   {"y * vz - index", "-4"},  {"vz", "-1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.quantity);
    AtomExpression quantity;
    AtomColours colours;
    ASSERT_FALSE(parseAtomExpression(c.quantity, quantity));
    ASSERT_FALSE(colourSceneAtoms(scene(), quantity, ColourMap::Viridis, std::nullopt, false, colours));
    const std::string rest = std::string(c.quantity) == "vz" ? "  vx 0  vy 0" : "  vx 0  vy 0  vz -1";
    EXPECT_EQ(hoverText(scene(), 2), "Atom 30: H (0, 2, 0)  " + std::string(c.quantity) + " " + c.value + rest);
  }
  clearSceneColours(scene());
  EXPECT_EQ(hoverText(scene(), 2), "Atom 30: H (0, 2, 0)  vx 0  vy 0  vz -1");
  EXPECT_EQ(hoverText(scene(), 4), "");
  resetScene();
}

TEST(AtomPicking, PeriodicCellsMeasureNearestImages) {
  resetScene();
  // A triclinic cell open along c: atoms near opposite faces along a and along c.
  setAtoms({{0.5, 1, 1}, {9.5, 1, 1}, {0.5, 1, 7.5}, {1.5, 1, 1}});
  std::strcpy(scene().speciesName[0], "Ar");
  scene().lastSpecies = 0;
  SceneState& s = scene();
  s.cell = Cell{{10, 0, 0}, {2, 9, 0}, {1, 0, 8}, {}, {true, true, false}};
  EXPECT_DOUBLE_EQ(atomSeparation(s, 0, 1), 1.0);  // across the face of a
  EXPECT_DOUBLE_EQ(atomSeparation(s, 0, 2), 6.5);  // c does not repeat
  EXPECT_EQ(selectionText(s, {0, 1}), "Distance 1-2: 1 (nearest image)");
  // 1 -> its image at (-0.5, 1, 1) and 4 at (1.5, 1, 1) lie on one line through 1.
  EXPECT_EQ(selectionText(s, {1, 0, 3}), "Angle 2-1-4: 180 degrees (nearest image)");
  s.cell->periodic = {false, false, false};
  EXPECT_EQ(selectionText(s, {0, 1}), "Distance 1-2: 9");
  EXPECT_EQ(selectionText(s, {1, 0, 3}), "Angle 2-1-4: 0 degrees");
  resetScene();
}

TEST(AtomPicking, AChoiceFollowsIdsElseIndexes) {
  resetScene();
  setAtoms({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  SceneState& s = scene();
  s.atomIdentity.ids = {10, 20, 30};
  AtomSelection chosen;
  chosen.choose(0);
  chosen.extend(2);
  chosen.rememberIds(s);
  s.atomIdentity.ids = {30, 10, 20};  // the next frame lists them in another order
  EXPECT_TRUE(chosen.follow(s));
  EXPECT_EQ(chosen.atoms(), (std::vector<int>{1, 0}));
  s.atomIdentity.ids = {10, 20, 40};  // id 30 is gone
  EXPECT_FALSE(chosen.follow(s));
  EXPECT_TRUE(chosen.atoms().empty());
  // Without ids: by index, while the frame has them.
  s.atomIdentity.clear();
  chosen.choose(2);
  chosen.rememberIds(s);
  EXPECT_TRUE(chosen.follow(s));
  EXPECT_EQ(chosen.atoms(), std::vector<int>{2});
  s.lastAtom = 1;
  EXPECT_FALSE(chosen.follow(s));

  // Atoms a selection left, without ids: numbered and followed by their places in the file,
  // whichever others the next frame leaves out, and when it leaves out none.
  setAtoms({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  s.atomIdentity.fileIndex = {1, 3, 4, 6};
  chosen.choose(1);
  chosen.extend(3);
  chosen.rememberIds(s);
  EXPECT_EQ(selectionText(s, chosen.atoms()), "Distance 4-7: 2");
  s.atomIdentity.fileIndex = {3, 5, 6, 7};
  ASSERT_TRUE(chosen.follow(s));
  EXPECT_EQ(chosen.atoms(), (std::vector<int>{0, 2}));
  EXPECT_EQ(selectionText(s, chosen.atoms()), "Distance 4-7: 2");
  setAtoms({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
  s.atomIdentity.fileIndex.clear();
  ASSERT_TRUE(chosen.follow(s));
  EXPECT_EQ(chosen.atoms(), (std::vector<int>{3, 6}));
  s.atomIdentity.fileIndex = {0, 1, 2, 4, 5, 6};
  s.lastAtom = 5;
  EXPECT_FALSE(chosen.follow(s));  // place 3 is left out
  resetScene();
}

}  // namespace
