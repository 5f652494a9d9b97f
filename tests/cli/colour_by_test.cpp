// --colour-by on the command line: the legend's name and numbers as text in SVG and
// PDF (read back by poppler) and in the other files, the fixed range of --frames, the
// notice of values that are no number, and the usage problems.

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "model/colour_maps.h"
#include "tests/support/headless_folder_test.h"
#include "tests/support/real_readers.h"
#include "tests/support/required_program.h"

namespace {

// Three atoms of two species in a row, with the charges given.
std::string charged(const char* q0, const char* q1, const char* q2) {
  // This is an extended XYZ frame: the atom count, a comment line declaring a one-column charge
  // property, then atoms 3 apart along x. The charges are pasted in as text, so a test can also
  // pass something that is no number, such as "x". The closing newline matters, because
  // FramesKeepTheFirstFramesRange joins two results into one two-frame file.
  return std::string("3\nProperties=species:S:1:pos:R:3:charge:R:1\nO 0 0 0 ") + q0 + "\nH 3 0 0 " + q1 + "\nO 6 0 0 " +
         q2 + "\n";
}

std::string hex(Rgb c) {
  // Eight bytes hold "#", six hex digits and the terminating null, which is enough as long as each
  // channel lies in 0 to 255. The digits are lower case because circleFills matches only a-f, and
  // the two results are compared as text.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Returns a set, so atoms of one colour count once and drawing order is lost. A test can tell
// which colours occur, but not how many atoms have them.
std::set<std::string> circleFills(const std::string& svg) {
  std::set<std::string> fills;
  const std::regex circle("<circle [^>]*fill=\"(#[0-9a-f]{6})\"");
  // The iterator keeps pointers to the pattern and to the text it walks, so both must outlive the
  // loop; that is why the regex is a named local.
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), circle); it != std::sregex_iterator(); ++it)
    fills.insert((*it)[1]);
  return fills;
}

// Unlike the fills, the texts keep their document order and their duplicates, so a test can pin
// the legend's sequence of name, lowest value and highest value. Entities such as &amp;lt; would
// come back undecoded.
std::vector<std::string> svgTexts(const std::string& svg) {
  std::vector<std::string> texts;
  const std::regex text("<text [^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it)
    texts.push_back((*it)[1]);
  return texts;
}

// Hides the base class's run with one that resets the scene first, so that tests calling it
// repeatedly in a loop start each run from the reset scene.
class ColourByTest : public HeadlessFolderTest {
 protected:
  HeadlessOutcome run(std::vector<std::string> args) {
    resetScene();
    // The base class must be named here; a plain run(...) would call this method again without
    // end.
    return HeadlessFolderTest::run(std::move(args));
  }
};

TEST_F(ColourByTest, LegendNamesTheQuantityAndTheRangeInSvgAndPdfText) {
  REQUIRE_PROGRAM("pdftotext");
  write("q.extxyz", charged("-0.5", "0.25", "1500"));
  const HeadlessOutcome out = run({"--colour-by", "charge", "--colour-map", "plasma", "--export", path("q.svg"),
                                   "--export", path("q.pdf"), path("q.extxyz")});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "");
  EXPECT_EQ(svgTexts(read("q.svg")), (std::vector<std::string>{"charge", "-0.5", "1500"}));
  // The charges span -0.5 to 1500, a width of 1500.5. The middle atom at 0.25 lies 0.75 above the
  // minimum, so its place on the map is 0.75 / 1500.5, about 0.0005. Should that round to the same
  // colour as the low end, both sets shrink alike.
  EXPECT_EQ(circleFills(read("q.svg")), (std::set<std::string>{hex(colourAt(ColourMap::Plasma, 0.0)),
                                                               hex(colourAt(ColourMap::Plasma, 0.75 / 1500.5)),
                                                               hex(colourAt(ColourMap::Plasma, 1.0))}));
  const readers::RunResult text = readers::run("pdftotext " + readers::quoted(path("q.pdf")) + " -", dir_);
  ASSERT_EQ(text.status, 0) << text.err;
  for (const char* word : {"charge", "-0.5", "1500"}) EXPECT_NE(text.out.find(word), std::string::npos) << word;
}

TEST_F(ColourByTest, EveryPictureFileCarriesTheLegendUnlessLeftOut) {
  // The EMF mark needs its explicit length: five characters of two bytes each make 10, and without
  // it the string would end at the first null byte.
  const struct {
    const char* name;
    std::string mark;  // what the file holds of the legend's name
  } files[] = {
      {"q.eps", "(|v_q|) show"},
      {"q.emf", std::string("|\0v\0_\0q\0|\0", 10)},  // the text record's UTF-16
      {"q.svg", ">|v_q|</text>"},
      {"q.ngp", "text::text='|v\\_q|'"},  // "_" would start a subscript
  };
  write("v.extxyz", "3\nProperties=species:S:1:pos:R:3:v_q:R:3\nO 0 0 0 3 4 0\nH 3 0 0 0 0 1\nO 6 0 0 1 0 0\n");
  // Running both ways proves the marks belong to the legend: a mark that the picture held anyway
  // would fail the run with --no-legend.
  for (const bool legend : {true, false}) {
    std::vector<std::string> args = {"--colour-by", "|v_q|"};
    if (!legend) args.push_back("--no-legend");
    for (const auto& f : files) args.insert(args.end(), {"--export", path(f.name)});
    args.insert(args.end(), {"--export", path("q.ngp"), path("v.extxyz")});
    const HeadlessOutcome out = run(args);
    ASSERT_EQ(out.status, 0) << out.err;
    for (const auto& f : files) EXPECT_EQ(read(f.name).find(f.mark) != std::string::npos, legend) << f.name;
    // The script's rectangles: the background's, and with the legend its panel, steps
    // and bar.
    const std::string ngraph = read("q.ngp");
    std::size_t rectangles = 0;
    for (std::size_t at = ngraph.find("new rectangle"); at != std::string::npos;
         at = ngraph.find("new rectangle", at + 1))
      ++rectangles;
    // With the legend the sum is 68, and without it the background's rectangle alone remains.
    EXPECT_EQ(rectangles, legend ? 1u + 2u + 64u + 1u : 1u);
  }
}

// Ngraph itself draws the legend's text as written, with the characters of its markup.
TEST_F(ColourByTest, NgraphDrawsTheLegendsText) {
  for (const char* program : {"ngp2", "gs"}) REQUIRE_PROGRAM(program);
  write("v.extxyz", "3\nProperties=species:S:1:pos:R:3:v_q:R:3\nO 0 0 0 3 4 0\nH 3 0 0 0 0 1\nO 6 0 0 1 0 0\n");
  // 25 % 7, 1 % 7 and 1 % 7.
  const HeadlessOutcome out = run({"--colour-by", "|v_q| ^ 2 % 7", "--export", path("q.ngp"), path("v.extxyz")});
  ASSERT_EQ(out.status, 0) << out.err;
  // ngp2 keeps settings under HOME and says once that it has no display.
  const readers::RunResult ngp = readers::run(
      "cd " + readers::quoted(dir_.string()) +
          " && env -u DISPLAY -u WAYLAND_DISPLAY HOME=" + readers::quoted(dir_.string()) + " ngp2 -eps q.ngp",
      dir_);
  ASSERT_EQ(ngp.status, 0) << ngp.err;
  // The command line exported only q.ngp, so q.eps comes from the ngp2 run above, which has to
  // succeed first.
  const readers::RunResult text =
      readers::run("gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -o - " + readers::quoted(path("q.eps")), dir_);
  ASSERT_EQ(text.status, 0) << text.err;
  // The velocities have lengths 5, 1 and 1, so the expression gives 25 % 7 = 4 and twice 1. The
  // legend therefore runs from 1 to 4, under the expression as it was typed.
  for (const char* word : {"|v_q| ^ 2 % 7", "1", "4"}) EXPECT_NE(text.out.find(word), std::string::npos) << word;
}

TEST_F(ColourByTest, FramesKeepTheFirstFramesRange) {
  // The second frame's charges are twice the first's: its largest takes the end colour.
  write("two.extxyz", charged("0", "1", "2") + charged("0", "2", "4"));
  const HeadlessOutcome out =
      run({"--colour-by", "charge", "--no-legend", "--frames", "1:2", "--export", path("f%d.svg"), path("two.extxyz")});
  ASSERT_EQ(out.status, 0) << out.err;
  const std::string low = hex(colourAt(ColourMap::Viridis, 0.0)), middle = hex(colourAt(ColourMap::Viridis, 0.5)),
                    high = hex(colourAt(ColourMap::Viridis, 1.0));
  EXPECT_EQ(circleFills(read("f1.svg")), (std::set<std::string>{low, middle, high}));
  // The kept range is 0 to 2, so charges 0, 2 and 4 fall at 0, 1 and 2 on the map, and the last is
  // held at the end colour. A range taken anew from this frame would put 2 in the middle and give
  // three colours.
  EXPECT_EQ(circleFills(read("f2.svg")), (std::set<std::string>{low, high}));
}

TEST_F(ColourByTest, ValuesThatAreNoNumberAreMagentaAndCounted) {
  write("q.extxyz", charged("x", "0.5", "y"));
  const HeadlessOutcome out = run({"--colour-by", "charge", "--export", path("q.svg"), path("q.extxyz")});
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_EQ(out.err, "Notice !: charge: 2 atoms have no finite value and are drawn in magenta\n");
  // With a single finite charge the range has no width, and the atom takes the middle of the map.
  // The 0.5 passed to colourAt is that place on the map, not the charge, which merely has the same
  // value.
  EXPECT_EQ(circleFills(read("q.svg")), (std::set<std::string>{"#ff00ff", hex(colourAt(ColourMap::Viridis, 0.5))}));
}

TEST_F(ColourByTest, UsageProblems) {
  write("q.extxyz", charged("0", "0.5", "1"));
  const struct {
    std::vector<std::string> args;
    std::string problem;  // the first line of standard error
  } cases[] = {
      {{"--colour-by", "charges"},
       "zelto: --colour-by 'charges': unknown name \"charges\" (known: x, y, z, index, id, type, species, charge) "
       "at character 1\n"},
      {{"--colour-by", "charge >"}, "zelto: --colour-by 'charge >': "},
      {{"--colour-by", "charge", "--colour-map", "jet"},
       "zelto: --colour-map wants viridis, plasma, coolwarm, rainbow or grey, not 'jet'"},
      {{"--colour-by", "charge", "--colour-range", "2:1"}, "zelto: --colour-range wants MIN below MAX, not '2:1'"},
      {{"--colour-map", "grey"}, "zelto: --colour-map needs --colour-by"},
      {{"--no-legend"}, "zelto: --no-legend needs --colour-by"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--export", path("q.svg"), path("q.extxyz")});
    // Removes what an earlier case might have left, so that the check for the file at the end
    // speaks of this run alone.
    std::filesystem::remove(path("q.svg"));
    const HeadlessOutcome out = run(args);
    EXPECT_EQ(out.status, 2);
    // Compares only as much as the case spells out, since more text may follow. The "charge >"
    // case uses this to pin the prefix without the wording of the expression error.
    EXPECT_EQ(out.err.substr(0, c.problem.size()), c.problem);
    EXPECT_FALSE(std::filesystem::exists(path("q.svg")));
  }
}

}  // namespace
