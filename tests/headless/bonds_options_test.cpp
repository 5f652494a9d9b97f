// Bonds on the command line: the default of each kind of file, --bonds and --no-bonds
// over it, lengths for labels, the stick radius, and a parameter file that stays the same.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/headless_folder_test.h"

namespace {

std::string data(const char* name) { return std::string(ZELTO_TEST_DATA) + "/" + name; }

class BondsOptionsTest : public HeadlessFolderTest {
 protected:
  HeadlessOutcome run(std::vector<std::string> args) {
    resetScene();  // each run starts as the program does
    return HeadlessFolderTest::run(std::move(args));
  }
};

TEST_F(BondsOptionsTest, DefaultsAndOptions) {
  const struct {
    std::vector<std::string> args;
    bool shown;
    bool anyBond;
  } cases[] = {
      {{data("formats/water.gro")}, true, true},
      {{"--no-bonds", data("formats/water.gro")}, false, false},
      {{data("ligand.xyz")}, false, false},  // the native atom file
      {{"--bonds", data("ligand.xyz")}, true, true},
      {{data("formats/atom.lammpstrj")}, false, false},  // LAMMPS types
      {{"--bonds", data("formats/atom.lammpstrj")}, true, false},
      {{"--bonds", "--bond-length", "1,2,2.6", data("formats/atom.lammpstrj")}, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = {"--export", path("out.xyz")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const HeadlessOutcome outcome = run(args);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(scene().showBonds, c.shown);
    EXPECT_EQ(!scene().bonds.bonds.empty(), c.anyBond);
  }
}

TEST_F(BondsOptionsTest, RadiusIsASettingAndTheParameterFileStaysTheSame) {
  ASSERT_EQ(run({"--write-param", path("plain.zlp"), data("ligand.xyz")}).status, 0);
  EXPECT_EQ(scene().bondRadius, 0.15);
  ASSERT_EQ(run({"--bonds", "--bond-radius", "0.3", "--write-param", path("bonds.zlp"), data("ligand.xyz")}).status, 0);
  EXPECT_EQ(scene().bondRadius, 0.3);
  EXPECT_FALSE(scene().bonds.bonds.empty());
  EXPECT_EQ(read("bonds.zlp"), read("plain.zlp"));
}

}  // namespace
