/*
 * Checks the PostScript text of the two-atom scene, then the writing of it to disk. The text tests
 * load the shared scene, change a few fields and compare or search what postScriptText returns.
 * The file tests use a fixture with its own folder and look at the return value, the messages
 * collected and the bytes left on disk.
 */
#include "render/postscript_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/scene_state.h"
#include "tests/support/file_size_limit.h"
#include "model/message.h"
#include "text_helpers.h"
#include "two_atom_scene.h"

namespace {

// Expected text up to the last disc, with plain line feeds that withCrLf turns into CR LF; the
// tests append axes and trailer. A disc line gives centre, radius, outline colour, then fill,
// because the procedure takes the fill off the stack first. The near atom's factor is 100 / 90, so
// its x is 3500 + 1400 * 1.1111 = 5055.6 and its radius 350 * 1.1111 = 388.9.
const char* const kProlog = R"(%!PS-Adobe-3.0 EPSF-3.0
%%Title:two atoms.eps
%%BoundingBox: 0 0 198 198
%%
/EMFunit {35.28 div} def
1 setlinecap
1 setlinejoin
5 EMFunit setlinewidth
/circleFLinEMFunit { 
newpath 8 index EMFunit 8 index EMFunit 8 index EMFunit 0 360 arc 
closepath setrgbcolor fill 
5 index EMFunit 5 index EMFunit 5 index EMFunit 0 360 arc 
closepath setrgbcolor stroke pop pop pop } def 
/lineR1R2inEMFunit { 
newpath 6 index EMFunit 6 index EMFunit moveto 
4 index EMFunit 4 index EMFunit lineto 
setrgbcolor stroke pop pop pop pop } def 
/fillback { newpath 0 0 moveto 
198 0 lineto 198 198 lineto 0 198 lineto 0 0 lineto 
closepath setrgbcolor fill } def 
%%
 1.00 1.00 1.00   fillback 
 3500.0 3500.0 700.0   0.00 0.00 1.00   1.00 0.00 0.00   circleFLinEMFunit 
 5055.6 4277.8 388.9   0.00 0.00 0.00   0.00 1.00 0.00   circleFLinEMFunit 
)";

TEST(PostScriptFileTest, TwoAtomsWithoutAxes) {
  loadTwoAtomScene();
  EXPECT_EQ(postScriptText("two atoms.eps"), withCrLf(std::string(kProlog) + "%%\n%%EOF\n"));
}

// Axes follow the discs and take the factor of the last atom drawn: 0.2 * 10 * 700 * 100 / 90 =
// 1555.6, so x ends at 5055.6. The z axis points at the eye and has no length.
TEST(PostScriptFileTest, TwoAtomsWithAxes) {
  loadTwoAtomScene();
  scene().showAxes = 1;
  EXPECT_EQ(postScriptText("two atoms.eps"),
            withCrLf(std::string(kProlog) + R"( 3500.0  3500.0 5055.6 3500.0   1.00 0.00 0.00   lineR1R2inEMFunit 
 3500.0  3500.0 3500.0 5055.6   0.00 1.00 0.00   lineR1R2inEMFunit 
 3500.0  3500.0 3500.0 3500.0   0.00 0.00 1.00   lineR1R2inEMFunit 
%%
%%EOF
)"));
}

// Green 300 / 255 gives 1.18 and is not cut to 1. At zoom 250 one unit is 1750, so the moved atom
// lies at 3500 - 20 * 1750 * 100 / 90 = -35388.9 and is still written.
TEST(PostScriptFileTest, ValuesAreWrittenAsStoredAndUnclipped) {
  loadTwoAtomScene();
  SceneState& s = scene();
  s.backR = 0, s.backG = 300, s.backB = 128;
  s.atomX[1] = -20;  // far left of the square
  s.zoom = 250;      // an atom at the centre stays at the centre
  const std::string text = postScriptText("x");
  EXPECT_NE(text.find("\r\n 0.00 1.18 0.50   fillback \r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n 3500.0 3500.0 1750.0 "), std::string::npos);
  EXPECT_NE(text.find("\r\n -35388.9 5444.4 972.2 "), std::string::npos);
}

// A line break in the name would end the comment line and leave showpage to run as an operator, so
// each break becomes a space.
TEST(PostScriptFileTest, TitleStaysOneLine) {
  loadTwoAtomScene();
  EXPECT_EQ(postScriptText("a\nshowpage\r.eps").substr(0, 57),
            "%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title:a showpage .eps\r\n%%Bound");
}

// PostScript would read inf or nan as an undefined name and stop with an error.
TEST(PostScriptFileTest, AtomAtTheEyeIsLeftOutAndTheFileStaysValid) {
  loadTwoAtomScene();
  scene().atomZ[1] = 100;  // at the eye point: infinite perspective
  const std::string text = postScriptText("x");
  EXPECT_EQ(text.find("inf"), std::string::npos);
  EXPECT_EQ(text.find("nan"), std::string::npos);
  EXPECT_NE(text.find(" 3500.0 3500.0 700.0 "), std::string::npos);
}

class PostScriptWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadTwoAtomScene();
    dir_ = std::filesystem::temp_directory_path() / ("zelto_ps_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
  std::vector<Message> messages_;
};

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(PostScriptWriteTest, WritesTheSameBytesToTheFile) {
  const auto path = dir_ / "out.eps";
  ASSERT_TRUE(writePostScriptFile(path.string(), "out.eps", messages_));
  EXPECT_EQ(readFile(path), postScriptText("out.eps"));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PostScriptWriteTest, UnwritableFolderShowsTheOpenMessage) {
  EXPECT_FALSE(writePostScriptFile((dir_ / "missing" / "out.eps").string(), "out.eps", messages_));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].kind, MessageKind::ViewOwned);
  EXPECT_EQ(messages_[0].caption, "Warning !");
  EXPECT_EQ(messages_[0].text, "PostScript File Open failed !");
}

TEST_F(PostScriptWriteTest, FailedWriteKeepsTheOldFile) {
  const auto path = dir_ / "old.eps";
  std::ofstream(path, std::ios::binary) << "old contents";
  {
    // The text is longer than 200 bytes, so the write cannot finish; the scope ends the limit
    // before the old file is read back.
    const FileSizeLimit full(200);
    EXPECT_FALSE(writePostScriptFile(path.string(), "old.eps", messages_));
  }
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "Warning !");
  EXPECT_EQ(messages_[0].text.rfind("PostScript File Write failed !", 0), 0u) << messages_[0].text;
  EXPECT_EQ(readFile(path), "old contents");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1);
}

}  // namespace
