// "Leave out hidden atoms" for PostScript, Ngraph and the metafile: the files shrink,
// and the real readers draw the same pixels from them as from the full files.

#include "render/classic_layout.h"

#include <gtest/gtest.h>

#include "render/postscript_file.h"
#include "render/save_as.h"
#include "tests/support/crowd_scene.h"
#include "tests/support/real_readers.h"
#include "tests/support/required_program.h"

namespace fs = std::filesystem;

namespace {

// Overlapping matches count too, since the search resumes one character after each hit: "aa" is
// found twice in "aaa".
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Binary mode keeps the \r\n pairs that the tests search for. A file that cannot be opened gives
// an empty string.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class HiddenAtomsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadCrowdScene(1500, 3);
    // The process id keeps test runs going on at the same time out of each other's folder.
    dir_ = fs::temp_directory_path() / ("zelto_hidden_atoms_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Writes name both ways; returns the full and the culled file's paths.
  std::pair<fs::path, fs::path> writeBoth(const std::string& stem, const std::string& extension) {
    const fs::path full = dir_ / (stem + "_full" + extension), culled = dir_ / (stem + "_culled" + extension);
    Messages messages;
    ExportOptions options;
    EXPECT_TRUE(saveAsByExtension(full.string(), pictureInput(scene()), options, messages));
    // The one option that differs between the two writes, so a difference between the files comes
    // from it.
    options.leaveOutHidden = true;
    EXPECT_TRUE(saveAsByExtension(culled.string(), pictureInput(scene()), options, messages));
    EXPECT_TRUE(messages.empty());
    return {full, culled};
  }

  // Goes through a PPM named after name, so two pictures in one test need different names or the
  // second overwrites the first. A failed run is recorded without ending the test; callers check
  // the result before using it.
  std::optional<readers::Picture> ghostscript(const fs::path& eps, const std::string& name) {
    const fs::path ppm = dir_ / (name + ".ppm");
    // 288 dots per inch: four times the 72 of the picture's points.
    const readers::RunResult gs = readers::run(
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r288 "
        "-sOutputFile=" +
            readers::quoted(ppm) + " " + readers::quoted(eps),
        dir_);
    EXPECT_EQ(gs.status, 0) << gs.err;
    return readers::readPpm(ppm);
  }

  fs::path dir_;
};

TEST_F(HiddenAtomsTest, PostScriptLeavesThemOutAndGhostscriptDrawsTheSamePixels) {
  REQUIRE_PROGRAM("gs");
  const auto [full, culled] = writeBoth("scene", ".eps");
  const std::string fullText = slurp(full), culledText = slurp(culled);
  // Off by default: the file is the writer's own, byte for byte.
  EXPECT_EQ(fullText, postScriptText("scene_full.eps"));
  const std::size_t all = count(fullText, "circleFLinEMFunit \r\n"), kept = count(culledText, "circleFLinEMFunit \r\n");
  // Shows that the searched text occurs once per atom, so that the limit below means fewer than
  // 750 atoms kept.
  EXPECT_EQ(all, 1500u);
  EXPECT_LT(kept, all / 2);
  const auto a = ghostscript(full, "full"), b = ghostscript(culled, "culled");
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(a->pixels == b->pixels);
}

TEST_F(HiddenAtomsTest, NgraphLeavesThemOutAndDrawsTheSamePixels) {
  REQUIRE_PROGRAM("ngp2");
  // Ngraph only turns the script into EPS here; Ghostscript makes the pixels.
  REQUIRE_PROGRAM("gs");
  const auto [full, culled] = writeBoth("scene", ".ngp");
  // An atom is written as two arcs, fill and outline, so half the arcs means half the atoms.
  EXPECT_LT(count(slurp(culled), "new arc"), count(slurp(full), "new arc") / 2);
  std::optional<readers::Picture> pictures[2];
  for (int k = 0; k < 2; ++k) {
    const fs::path script = k == 0 ? full : culled;
    // Running inside dir_ with a bare file name puts the EPS beside the script, where it is looked
    // for below. Without the display variables no window can open, and the replaced HOME keeps
    // personal settings from changing the picture.
    const readers::RunResult ngp = readers::run(
        "cd " + readers::quoted(dir_) + " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + readers::quoted(dir_) +
            " ngp2 -eps " + readers::quoted(script.filename()),
        dir_);
    EXPECT_EQ(ngp.status, 0) << ngp.err;
    fs::path eps = script;
    eps.replace_extension(".eps");
    pictures[k] = ghostscript(eps, k == 0 ? "ngp_full" : "ngp_culled");
  }
  ASSERT_TRUE(pictures[0] && pictures[1]);
  EXPECT_TRUE(pictures[0]->pixels == pictures[1]->pixels);
}

TEST_F(HiddenAtomsTest, MetafileLeavesThemOut) {
  const auto [full, culled] = writeBoth("scene", ".emf");
  EXPECT_LT(fs::file_size(culled), fs::file_size(full) / 2);
  int leftOut = 0;
  // The metafile is not drawn by a reader; the layout itself is asked how many atoms it dropped.
  const Picture without = classicPicture(pictureInput(scene()), ClassicOutput::Emf, true, &leftOut);
  EXPECT_GT(leftOut, 750);
  // Kept and dropped atoms add up to the whole crowd, so none is lost uncounted.
  EXPECT_EQ(static_cast<int>(without.discs.size()) + leftOut, 1500);
}

}  // namespace
