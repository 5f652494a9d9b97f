/*
 * Runs the command line inside the test process on small atom files and checks the exit status,
 * the text on standard error, the files written and the scene left behind. Status 2 stands for a
 * usage error, 1 for a run with a failure or warning, 0 for success, notices included. The scene
 * is global and outlives a run, so tests read it afterwards, and those that run more than once
 * call resetScene in between to keep one run's view from leaking into the next. The last test
 * starts the built program as a separate process instead.
 */
#include "cli/command_line.h"
#include "cli/headless.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/scene_state.h"
#include "render/postscript_file.h"
#include "tests/support/headless_folder_test.h"

namespace fs = std::filesystem;

namespace {

using Outcome = HeadlessOutcome;

// Calls of the circle procedure in a PostScript picture: one per atom drawn.
std::size_t circlesIn(const std::string& eps) {
  std::size_t circles = 0;
  // The whole line is matched, indentation and line end included, so that the bare name elsewhere
  // in the text is not counted as a drawn atom.
  const std::string call = "   circleFLinEMFunit \r\n";
  for (std::size_t at = eps.find(call); at != std::string::npos; at = eps.find(call, at + 1)) ++circles;
  return circles;
}

// Gives each test the same data file. The base class sets up first, before write is used.
class HeadlessTest : public HeadlessFolderTest {
 protected:
  void SetUp() override {
    HeadlessFolderTest::SetUp();
    // The numbers expected further down come from these lines: Si is named first and is species 0,
    // two of the four atoms are O, and x runs from 0 to 1.5, so the box's middle is 0.75.
    write("atoms.xyz", "# four atoms\n0 0 0 Si\n1.5 0 0 O\n0 1.5 0 O\n0 0 1.5 Si\n");
  }
};

TEST(HeadlessOptionsTest, DoubleDashAsksForTheCommandLine) {
  // Writable arrays, since argv is made of char* and not const char*. The closing nullptr, as in
  // main's argv, is not part of the counts 3 and 2.
  char zelto[] = "zelto", axes[] = "--axes", file[] = "atoms.xyz";
  char* withOption[] = {zelto, axes, file, nullptr};
  char* plain[] = {zelto, file, nullptr};
  EXPECT_TRUE(wantsHeadless(3, withOption));
  EXPECT_FALSE(wantsHeadless(2, plain));
}

TEST_F(HeadlessTest, UsageErrorsExitTwoBeforeAnythingIsDone) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // Null where only the status and the usage text are checked.
    const char* firstLine;
  };
  const Case cases[] = {
      {"no data file", {"--axes"}, "zelto: no data file given\n"},
      {"unknown option", {"--bogus", path("atoms.xyz")}, "zelto: unknown option --bogus\n"},
      {"missing argument", {path("atoms.xyz"), "--export"}, "zelto: --export needs a file name\n"},
      {"two data files", {path("atoms.xyz"), path("atoms.xyz")}, nullptr},
      {"unsupported extension",
       {"--export", path("a.eps"), "--export", path("picture.jpg"), path("atoms.xyz")},
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    const Outcome out = run(c.args);
    EXPECT_EQ(out.status, 2);
    if (c.firstLine) {
      // rfind with position 0 can match only at the start, so this is a prefix test; the usage
      // text follows the first line.
      EXPECT_EQ(out.err.rfind(c.firstLine, 0), 0u) << out.err;
    }
    EXPECT_NE(out.err.find("usage: zelto [--param IN.zlp]"), std::string::npos);
    EXPECT_EQ(scene().lastAtom, -1);  // nothing loaded
    // In the last case a.eps is a valid output named before the bad picture.jpg: its absence shows
    // that all the arguments are checked before the first output is written.
    EXPECT_FALSE(fs::exists(dir_ / "a.eps"));
  }
}

TEST_F(HeadlessTest, HelpAndVersionGoToStandardOutputAndDoNothingElse) {
  for (const char* option : {"--help", "-h", "--version"}) {
    SCOPED_TRACE(option);
    resetScene();
    // Capturing has to begin before the run and is ended by GetCapturedStdout in each pass.
    testing::internal::CaptureStdout();
    const Outcome out = run({option, "--write-param", path("out.zlp"), path("atoms.xyz")});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.status, 0);
    EXPECT_EQ(out.err, "");
    EXPECT_EQ(printed, std::string(option) == "--version" ? versionText() + "\n" : usageText());
    EXPECT_EQ(scene().lastAtom, -1);
    EXPECT_FALSE(fs::exists(dir_ / "out.zlp"));
  }
}

TEST_F(HeadlessTest, WritesEveryOutputAndExitsZero) {
  const Outcome out = run({"--axes", "--export", path("pic.eps"), "--export", path("pic.NGP"), "--export",
                           path("pic.emf"), "--write-param", path("out.zlp"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(scene().showAxes, 1);
  // postScriptText draws the scene as the run left it, so nothing may reset or change the scene
  // before this line.
  EXPECT_EQ(read("pic.eps"), postScriptText("pic.eps"));  // titled with the name, no folder
  // The upper-case extension is accepted too.
  EXPECT_EQ(read("pic.NGP").rfind("new rectangle\r\n", 0), 0u);
  // The length is given because the zero bytes would otherwise end the literal after its first
  // byte.
  EXPECT_EQ(read("pic.emf").substr(0, 4), std::string("\x01\0\0\0", 4));  // EMR_HEADER
  EXPECT_EQ(read("out.zlp").rfind("--- Parameter file for Zelto ---\r\n", 0), 0u);
}

TEST_F(HeadlessTest, PictureOptionsReachThePictureFiles) {
  const Outcome out =
      run({"--element-colours", "--shaded", "--transparent", "--size", "300x200", "--dpi", "150", "--export",
           path("pic.png"), "--export", path("pic.svg"), "--export", path("pic.pdf"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.err, "");
  // Element colours: silicon's.
  const int si = 0;
  // 240, 200, 160 is f0, c8, a0 in hexadecimal, the stop colour looked for in the SVG below.
  EXPECT_EQ(scene().fillR[si], 240);
  EXPECT_EQ(scene().fillG[si], 200);
  EXPECT_EQ(scene().fillB[si], 160);
  const std::string png = read("pic.png");
  // The PNG signature (8 bytes) and the IHDR chunk (25) make 33, so the fixed offsets below lie
  // inside the file: width at 16, height at 20, colour type at 25.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(png.substr(16, 8), std::string("\0\0\x01\x2c\0\0\0\xc8", 8));                       // 300 x 200
  EXPECT_EQ(png[25], 6);                                                                        // RGBA: transparent
  // 150 dots per inch / 0.0254 = 5905.5, rounded to 5906 = 0x1712, once for each axis; the final 1
  // says the unit is the metre.
  EXPECT_NE(png.find(std::string("pHYs\0\0\x17\x12\0\0\x17\x12\x01", 13)), std::string::npos);  // 5906 per metre
  const std::string svg = read("pic.svg");
  // 300 pixels at 150 dpi are 2 inches, 144 points; 200 pixels give 96. The viewBox stays in
  // pixels.
  EXPECT_NE(svg.find("width=\"144.0000pt\" height=\"96.0000pt\" viewBox=\"0 0 300 200\""), std::string::npos);
  EXPECT_NE(svg.find("<radialGradient"), std::string::npos);
  EXPECT_NE(svg.find("stop-color=\"#f0c8a0\""), std::string::npos);
  // A transparent picture has no background rectangle.
  EXPECT_EQ(svg.find("<rect"), std::string::npos);
  const std::string pdf = read("pic.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-1.4", 0), 0u);
  EXPECT_NE(pdf.find("/MediaBox [0 0 144.0000 96.0000]"), std::string::npos);
  EXPECT_NE(pdf.find("/ShadingType 3"), std::string::npos);
}

TEST_F(HeadlessTest, CullLeavesHiddenAtomsOutOfTheClassicFiles) {
  // A hydrogen inside an iron atom drawn after it (equal depth: by index).
  write("hidden.xyz", "0 0 0 H\n0 0 0 Fe\n3 0 0 O\n");
  ASSERT_EQ(run({"--element-colours", "--export", path("all.eps"), path("hidden.xyz")}).status, 0);
  resetScene();
  ASSERT_EQ(run({"--element-colours", "--cull", "--export", path("seen.eps"), path("hidden.xyz")}).status, 0);
  auto atoms = [](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = text.find("circleFLinEMFunit \r\n"); at != std::string::npos;
         at = text.find("circleFLinEMFunit \r\n", at + 1))
      ++n;
    return n;
  };
  // Without --cull the covered hydrogen is still written; with it, only the iron and the oxygen 3
  // away remain.
  EXPECT_EQ(atoms(read("all.eps")), 3u);
  EXPECT_EQ(atoms(read("seen.eps")), 2u);
}

TEST_F(HeadlessTest, ParameterFileBeforeTheDataKeepsItsView) {
  ASSERT_EQ(run({"--write-param", path("fitted.zlp"), path("atoms.xyz")}).status, 0);
  std::string text = read("fitted.zlp");
  // The zoom is on the line after this label; 13 is the label's 11 characters and its CR LF.
  const std::size_t zoomLine = text.find("alpha (deg)\r\n") + 13;
  // Only the value is replaced, up to its line end, so that the file written by the second run can
  // be compared with this text as a whole.
  text.replace(zoomLine, text.find("\r\n", zoomLine) - zoomLine, "123");
  write("zoomed.zlp", text);

  resetScene();
  const Outcome out = run({"--param", path("zoomed.zlp"), "--write-param", path("again.zlp"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(scene().zoom, 123);  // the load that followed did not fit the view again
  EXPECT_EQ(read("again.zlp"), text);
}

TEST_F(HeadlessTest, FailuresExitOneWithTheirMessages) {
  write("one.xyz", "0 0 0 Si\n");
  write("notice.xyz", "0 0 0 Si\n1 0 0 Si\n\n");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    // A warning makes it 1, even when the atoms were read, as with one atom; a notice alone leaves
    // it 0.
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"missing data file", {"--axes", path("none.xyz")}, 1, "Warning !: Data File Open failed.\n"},
      {"one atom", {"--axes", path("one.xyz")}, 1, "Warning: Number of Atom = 1\n"},
      {"missing parameter file",
       {"--param", path("none.zlp"), "--export", path("p.eps"), path("atoms.xyz")},
       1,
       "Warning !: Parameter File Open failed.\n"},
      {"notice only", {"--axes", path("notice.xyz")}, 0, "Notice !: Data at the last line were not read.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    const Outcome out = run(c.args);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.err, c.err);
  }
  EXPECT_FALSE(fs::exists(dir_ / "p.eps"));  // nothing written after a failed --param
}

TEST_F(HeadlessTest, AFirstFitThatHidesTheAtomsGivesWayToFitAllWithANotice) {
  // Benzene at (186, 131, 34): the first-load fit's centre (100, 100, 30) put it behind the eye.
  const std::string ligand = std::string(ZELTO_TEST_DATA) + "/ligand.xyz";
  const Outcome out = run({"--export", path("ligand.eps"), ligand});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.err, "Notice !: The fitted view did not show the atoms: Fit all atoms was used instead.\n");
  EXPECT_DOUBLE_EQ(scene().centerX, 186.0);
  EXPECT_DOUBLE_EQ(scene().centerY, 131.0);
  // Every atom is drawn: one filled circle per atom in the PostScript.
  const std::string eps = read("ligand.eps");
  // Benzene's 6 carbons and 6 hydrogens.
  EXPECT_EQ(circlesIn(eps), 12u);
}

TEST_F(HeadlessTest, HiddenSpeciesAreDrawnNowhereAndNotWrittenToTheParameterFile) {
  ASSERT_EQ(run({"--export", path("all.eps"), "--write-param", path("all.zlp"), path("atoms.xyz")}).status, 0);
  resetScene();
  // Names may be listed with commas and the option repeated; the names not found are reported in
  // the order given, without changing the status.
  const Outcome out = run({"--hide", "O,Xe", "--hide", "Oxygen", "--export", path("no_o.eps"), "--write-param",
                           path("no_o.zlp"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 0);
  // "Oxygen" is cut to "Oxyg", as the reader cuts labels; neither it nor Xe is a species here.
  EXPECT_EQ(out.err,
            "Notice !: --hide Xe: the data file has no such species.\n"
            "Notice !: --hide Oxyg: the data file has no such species.\n");
  EXPECT_EQ(circlesIn(read("all.eps")), 4u);
  EXPECT_EQ(circlesIn(read("no_o.eps")), 2u);    // the two O atoms are left out
  EXPECT_EQ(read("no_o.zlp"), read("all.zlp"));  // visibility is not a parameter
}

TEST_F(HeadlessTest, FitComesAfterTheParametersAndTheLoad) {
  // A parameter file whose view looks far past the atoms.
  ASSERT_EQ(run({"--write-param", path("fitted.zlp"), path("atoms.xyz")}).status, 0);
  std::string text = read("fitted.zlp");
  const std::string centre = "Center point to see. X,Y,Z.\r\n";
  const std::size_t at = text.find(centre);
  ASSERT_NE(at, std::string::npos);
  // Start of the line after the label, which holds X alone; Y and Z keep their fitted values.
  const std::size_t value = at + centre.size();
  text.replace(value, text.find("\r\n", value) - value, "500.");
  write("away.zlp", text);
  resetScene();
  ASSERT_EQ(run({"--param", path("away.zlp"), "--export", path("away.eps"), path("atoms.xyz")}).status, 0);
  // Without --fit, loading the data leaves the centre of the parameter file as it is.
  EXPECT_EQ(scene().centerX, 500);
  resetScene();
  const Outcome out = run({"--param", path("away.zlp"), "--fit", "--export", path("fit.eps"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(scene().centerX, 0.75);  // the middle of the atoms' box
  EXPECT_EQ(scene().phi, 75);        // the orientation of the parameter file stays
  EXPECT_EQ(circlesIn(read("fit.eps")), 4u);
}

TEST_F(HeadlessTest, AFailedOutputDoesNotStopTheOthers) {
  // The folder "missing" does not exist, so the first and last outputs fail while the one between
  // them must still be written.
  const Outcome out = run({"--export", path("missing/pic.eps"), "--export", path("pic.ngp"), "--write-param",
                           path("missing/out.zlp"), path("atoms.xyz")});
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "Warning !: PostScript File Open failed !\nWarning !: Parameter File Open failed.\n");
  EXPECT_TRUE(fs::exists(dir_ / "pic.ngp"));
}

// The program itself, where the window build made it: no display, no Qt platform.
TEST_F(HeadlessTest, BuiltProgramRunsWithoutADisplay) {
  const fs::path program = fs::path(ZELTO_BINARY_DIR) / "zelto";
  if (!fs::exists(program)) GTEST_SKIP() << "no zelto program in this build (window build off)";
  // Run from inside the folder, so the names are relative and the title is plain "pic.ps".
  // Standard error goes to a file because std::system returns only a status.
  const std::string command = "cd '" + dir_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              program.string() + "' --axes --export pic.ps atoms.xyz 2>err.txt";
  const int raw = std::system(command.c_str());
  // The value is a wait status: WEXITSTATUS has a meaning only once WIFEXITED holds.
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(read("err.txt"), "");
  EXPECT_EQ(read("pic.ps").rfind("%!PS-Adobe-3.0 EPSF-3.0\r\n%%Title:pic.ps\r\n", 0), 0u);
  const int usage = std::system(("'" + program.string() + "' --export pic.jpg atoms.xyz 2>/dev/null").c_str());
  ASSERT_TRUE(WIFEXITED(usage));
  EXPECT_EQ(WEXITSTATUS(usage), 2);
}

}  // namespace
