#include "model/visibility.h"

#include <gtest/gtest.h>

#include <cstring>

#include "model/fit_all.h"
#include "model/geometry.h"
#include "model/defaults.h"
#include "model/scene_state.h"
#include "tests/support/scene_atoms.h"

namespace {

void nameSpecies(std::initializer_list<const char*> names) {
  SceneState& s = scene();
  int i = 0;
  for (const char* n : names) std::strcpy(s.speciesName[i++], n);
  s.lastSpecies = i - 1;
}

TEST(HiddenSpecies, KeptByNameWhenTheSlotsChange) {
  resetScene();
  SceneState& s = scene();
  nameSpecies({"Si", "O", "H"});
  EXPECT_TRUE(hiddenSpeciesSlots(s).empty());
  setSpeciesHidden(s, 1, true);
  setSpeciesHidden(s, 1, true);  // once
  EXPECT_EQ(s.hiddenSpeciesNames, std::vector<std::string>{"O"});
  EXPECT_EQ(hiddenSpeciesSlots(s), (std::vector<bool>{false, true, false}));
  // A parameter file or another file numbers the species differently: O stays hidden.
  nameSpecies({"H", "Na", "O", "Si"});
  EXPECT_EQ(hiddenSpeciesSlots(s), (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(isSpeciesHidden(s, 2));
  setSpeciesHidden(s, 2, false);
  EXPECT_TRUE(s.hiddenSpeciesNames.empty());
  // Names from the command line are cut as labels are; unknown ones are reported.
  hideSpeciesNamed(s, {"Sodium", "Na", "Xe"});
  EXPECT_EQ(s.hiddenSpeciesNames, (std::vector<std::string>{"Sodi", "Na", "Xe"}));
  EXPECT_EQ(unknownHiddenSpecies(s), (std::vector<std::string>{"Sodi", "Xe"}));
  setSpeciesHidden(s, 7, true);  // no such slot: nothing
  EXPECT_EQ(s.hiddenSpeciesNames.size(), 3u);
  resetScene();
}

TEST(HiddenSpecies, LeftOutOfTheFit) {
  resetScene();
  setAtoms({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {1000, 1000, 1000}});
  SceneState& s = scene();
  s.atomSpecies[3] = 1;
  nameSpecies({"Si", "H2O"});
  initAll();
  setSpeciesHidden(s, 1, true);
  ASSERT_TRUE(fitAllAtoms(s).applied);
  EXPECT_EQ(s.centerX, 1);  // the far water molecule does not count
  EXPECT_EQ(s.centerZ, 0);
  updateGeometry();
  EXPECT_TRUE(viewShowsAtoms(s));
  // Everything hidden: nothing to fit, nothing shown.
  setSpeciesHidden(s, 0, true);
  EXPECT_FALSE(fitAllAtoms(s).applied);
  EXPECT_FALSE(viewShowsAtoms(s));
  resetScene();
}

}  // namespace
