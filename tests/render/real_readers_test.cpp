// The written files as real programs read them: Ghostscript for PostScript, Ngraph
// for its script, emf2svg and librsvg for the metafile. Each picture is checked by
// its pixels: atom centres in their fill colour, outlines in their line colour, the
// axes, and the background.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/scene_state.h"
#include "render/classic_layout.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "tests/support/real_readers.h"
#include "tests/support/required_program.h"
#include "bonded_pair_scene.h"
#include "two_atom_scene.h"

namespace fs = std::filesystem;

namespace {

using readers::near;
using readers::Picture;
using readers::readPpm;
using readers::Rgb;
using readers::run;
using readers::RunResult;

// A point of the picture as a fraction of the 7000-unit square, from its top-left corner.
struct Spot {
  const char* what;
  double u, v;
  Rgb colour;
  int search;  // pixels around the spot that may hold the colour (thin lines)
};

// The two-atom scene on a yellow background, axes shown. Atom 0 (red, blue outline,
// radius 700) sits at the centre; atom 1 (green, black outline) at (5055.6, 4277.8)
// with radius 388.9, counted from the lower-left corner.
std::vector<Spot> expectedSpots() {
  const double far = 3500.0 / 7000, nearX = 5055.6 / 7000, nearY = 1 - 4277.8 / 7000;
  return {
      {"background", 0.05, 0.05, {255, 255, 0}, 0},
      {"background, lower right", 0.95, 0.95, {255, 255, 0}, 0},
      {"far atom fill", far - 0.04, far + 0.04, {255, 0, 0}, 0},  // the centre holds the z axis
      {"far atom outline", 4200.0 / 7000, far, {0, 0, 255}, 2},
      {"near atom fill", nearX, nearY, {0, 255, 0}, 0},
      {"near atom outline", (5055.6 + 388.9) / 7000, nearY, {0, 0, 0}, 2},
      {"x axis", 4600.0 / 7000, far, {255, 0, 0}, 2},
      {"y axis", far, 1 - 4600.0 / 7000, {0, 255, 0}, 2},
  };
}

void loadSceneForReaders() {
  loadTwoAtomScene();
  scene().backR = 255, scene().backG = 255, scene().backB = 0;
  scene().showAxes = 1;
}

// Finds the background square (the bounding box of its colour) and checks every spot.
void checkPicture(const Picture& picture, const std::vector<Spot>& spots = expectedSpots()) {
  const Rgb yellow{255, 255, 0};
  int left = picture.width, top = picture.height, right = -1, bottom = -1;
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (near(picture.at(x, y), yellow, 30)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GT(right - left, 100) << "no background square found";
  ASSERT_NEAR(right - left, bottom - top, 3) << "background is not square";
  for (const Spot& spot : spots) {
    SCOPED_TRACE(spot.what);
    const int cx = left + static_cast<int>(spot.u * (right - left + 1));
    const int cy = top + static_cast<int>(spot.v * (bottom - top + 1));
    bool found = false;
    for (int dy = -spot.search; dy <= spot.search && !found; ++dy)
      for (int dx = -spot.search; dx <= spot.search && !found; ++dx)
        found = near(picture.at(cx + dx, cy + dy), spot.colour, 40);
    const Rgb seen = picture.at(cx, cy);
    EXPECT_TRUE(found) << "at (" << cx << ", " << cy << ") of square (" << left << ", " << top << ")-(" << right << ", "
                       << bottom << "): " << seen.r << " " << seen.g << " " << seen.b;
  }
}

class RealReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadSceneForReaders();
    const char* keep = std::getenv("ZELTO_KEEP_PICTURES");
    dir_ = keep ? fs::path(keep) : fs::temp_directory_path() / ("zelto_readers_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!std::getenv("ZELTO_KEEP_PICTURES")) fs::remove_all(dir_);
  }
  std::string in(const char* name) const { return "'" + (dir_ / name).string() + "'"; }
  fs::path dir_;
};

TEST_F(RealReaderTest, GhostscriptRendersThePostScriptFile) {
  REQUIRE_PROGRAM("gs");
  Messages messages;
  ASSERT_TRUE(writePostScriptFile((dir_ / "scene.eps").string(), "scene.eps", messages));
  const RunResult gs =
      run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r72 -sOutputFile=" + in("ps.ppm") + " " +
              in("scene.eps"),
          dir_);
  EXPECT_EQ(gs.status, 0);
  EXPECT_EQ(gs.err, "");
  const auto picture = readPpm(dir_ / "ps.ppm");
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 198);  // the bounding box, in points
  checkPicture(*picture);
}

TEST_F(RealReaderTest, NgraphDrawsTheScript) {
  REQUIRE_PROGRAM("ngp2");
  REQUIRE_PROGRAM("gs");
  Messages messages;
  ASSERT_TRUE(writeNgraphScript((dir_ / "scene.ngp").string(), messages));
  // ngp2 keeps settings under HOME; without a display it says so once on standard
  // error, a notice about its menu, not about the script. Anything else is an error.
  const RunResult ngp = run("cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + dir_.string() +
                                "' ngp2 -eps scene.ngp",
                            dir_);
  EXPECT_EQ(ngp.status, 0);
  std::string err = ngp.err;
  const std::string notice = "menu: cannot open the display.\n";
  if (err.rfind(notice, 0) == 0) err.erase(0, notice.size());
  EXPECT_EQ(err, "");
  ASSERT_TRUE(fs::exists(dir_ / "scene.eps"));
  const RunResult gs =
      run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r72 -sOutputFile=" + in("ngp.ppm") + " " +
              in("scene.eps"),
          dir_);
  EXPECT_EQ(gs.status, 0);
  const auto picture = readPpm(dir_ / "ngp.ppm");
  ASSERT_TRUE(picture);
  checkPicture(*picture);
}

// The bonded pair on a yellow background, the small atom in front of the large one or
// behind it, as PostScript and Ngraph draw it: the sticks leave their atoms in their
// fill colours, and the nearer atom's stick covers the farther atom, or is covered by it.
TEST_F(RealReaderTest, SticksKeepThePaintersOrderInPostScriptAndNgraph) {
  REQUIRE_PROGRAM("gs");
  const bool ngraph = onPath("ngp2");
  EXPECT_TRUE(ngraph || !runningOnCi()) << "ngp2 is missing";
  for (const double smallZ : {4.0, -4.0}) {
    SCOPED_TRACE(smallZ > 0 ? "small atom in front" : "small atom behind");
    loadBondedPair(smallZ);
    scene().backR = 255, scene().backG = 255, scene().backB = 0;
    // Where the figures lie, from the picture PostScript draws (7000 units, y up).
    const ::Picture p = classicPicture(pictureInput(scene()), ClassicOutput::PostScript, false);
    ASSERT_EQ(p.discs.size(), 2u);
    const Disc& large = p.discs[smallZ > 0 ? 0 : 1];
    const Disc& small = p.discs[smallZ > 0 ? 1 : 0];
    auto u = [](double x) { return x / 7000; };
    const double row = 1 - large.y / 7000;
    const std::vector<Spot> spots = {
        {"background", 0.05, 0.05, {255, 255, 0}, 0},
        {"large atom", u(large.x - large.r / 2), row, {255, 0, 0}, 0},
        {"stick between the discs", u((large.x + large.r + small.x - small.r) / 2), row, {0, 255, 0}, 0},
        {"large atom's rim toward the small one", u(large.x + 0.8 * large.r), row,
         smallZ > 0 ? Rgb{0, 255, 0} : Rgb{255, 0, 0}, 0},
        {"small atom", u(small.x), row, {0, 255, 0}, 0},
    };
    Messages messages;
    ASSERT_TRUE(writePostScriptFile((dir_ / "pair.eps").string(), "pair.eps", messages));
    const RunResult gs =
        run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r300 -sOutputFile=" + in("ps.ppm") + " " +
                in("pair.eps"),
            dir_);
    EXPECT_EQ(gs.status, 0);
    EXPECT_EQ(gs.err, "");
    const auto picture = readPpm(dir_ / "ps.ppm");
    ASSERT_TRUE(picture);
    {
      SCOPED_TRACE("PostScript");
      checkPicture(*picture, spots);
    }
    if (!ngraph) continue;
    ASSERT_TRUE(writeNgraphScript((dir_ / "pair.ngp").string(), messages));
    const RunResult ngp = run("cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY HOME='" + dir_.string() +
                                  "' ngp2 -eps pair.ngp",
                              dir_);
    EXPECT_EQ(ngp.status, 0);
    const RunResult drawn =
        run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -dEPSCrop -r100 -sOutputFile=" + in("ngp.ppm") + " " +
                in("pair.eps"),
            dir_);
    EXPECT_EQ(drawn.status, 0);
    const auto script = readPpm(dir_ / "ngp.ppm");
    ASSERT_TRUE(script);
    SCOPED_TRACE("Ngraph");
    checkPicture(*script, spots);
  }
}

TEST_F(RealReaderTest, Emf2svgAndRsvgRenderTheMetafile) {
  for (const char* program : {"emf2svg-conv", "rsvg-convert", "convert"}) REQUIRE_PROGRAM(program);
  Messages messages;
  ASSERT_TRUE(writeEmfFile((dir_ / "scene.emf").string(), messages));
  const RunResult svg = run("emf2svg-conv -i " + in("scene.emf") + " -o " + in("scene.svg"), dir_);
  EXPECT_EQ(svg.status, 0);
  EXPECT_EQ(svg.err, "");
  // Zoomed, so that lines one unit wide cover whole pixels.
  const RunResult png = run("rsvg-convert -z 4 -b white -o " + in("emf.png") + " " + in("scene.svg"), dir_);
  EXPECT_EQ(png.status, 0);
  EXPECT_EQ(png.err, "");
  const RunResult ppm = run("convert " + in("emf.png") + " " + in("emf.ppm"), dir_);
  EXPECT_EQ(ppm.status, 0);
  const auto picture = readPpm(dir_ / "emf.ppm");
  ASSERT_TRUE(picture);
  checkPicture(*picture);
}

}  // namespace
