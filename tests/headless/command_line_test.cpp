// Reading the arguments: which options, which data file, which usage problem first.

#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The options read, or the problem, in one line that a table can name.
std::string read(std::vector<std::string> args) {
  // parseCommandLine takes argv[0] as the program name, so the cases below list just what a user
  // types after it.
  args.insert(args.begin(), "zelto");
  std::vector<const char*> argv;
  // The pointers borrow from the strings in args, which must not change before the parse is over.
  // No null pointer follows the last one, so the parser has to stop at the count passed to it.
  for (const std::string& a : args) argv.push_back(a.c_str());
  CommandLine o;
  // An empty string means success. Otherwise the problem is returned at once, so whatever was
  // already stored in o stays out of the comparison.
  if (std::string problem = parseCommandLine(static_cast<int>(argv.size()), argv.data(), o); !problem.empty())
    return "problem: " + problem;
  // The parts follow in a fixed order, not that of the arguments: "d.xyz --export a.ps --axes"
  // gives "data=d.xyz axes export=a.ps". An option that is not set adds nothing, so one set by
  // mistake makes the line differ.
  std::string text = "data=" + o.dataFile.value_or("(none)");
  if (o.param) text += " param=" + *o.param;
  if (o.axes) text += " axes";
  for (const std::string& e : o.exports) text += " export=" + e;
  if (o.writeParam) text += " write=" + *o.writeParam;
  if (o.elementColours) text += " element-colours";
  if (o.cull) text += " cull";
  const PictureOptions& p = o.picture;
  // 1000x1000 and 300 dpi are the defaults and stay out of the line, so a case without these
  // options checks them too. An explicit --size 1000x1000 would read the same as none.
  if (p.width != 1000 || p.height != 1000) text += " size=" + std::to_string(p.width) + "x" + std::to_string(p.height);
  if (p.dpi != 300) text += " dpi=" + std::to_string(p.dpi);
  if (p.transparent) text += " transparent";
  if (p.shaded) text += " shaded";
  if (o.help) text += " help";
  if (o.version) text += " version";
  return text;
}

TEST(CommandLineTest, ReadsOptionsAndDataFile) {
  struct Case {
    std::vector<std::string> args;
    const char* want;
  };
  // Repeating --axes is harmless, unlike a second --param, which the next test expects to be
  // refused. --help and --version need no data file, and --help does not end the reading, since
  // the export after it is still stored. 1X32768 takes both limits at once and shows that a
  // capital X is accepted.
  const Case cases[] = {
      {{"--param", "in.zlp", "--axes", "--export", "a.eps", "--export", "b.NGP", "--write-param", "o.zlp", "d.xyz"},
       "data=d.xyz param=in.zlp axes export=a.eps export=b.NGP write=o.zlp"},
      {{"d.xyz", "--export", "a.ps", "--axes", "--axes"}, "data=d.xyz axes export=a.ps"},
      // An option's argument is the next argument, whatever it looks like.
      {{"--param", "--axes", "d.xyz"}, "data=d.xyz param=--axes"},
      {{"--export", "-x.eps", "d.xyz"}, "data=d.xyz export=-x.eps"},
      // The standard "--name=value" form.
      {{"--param=in.zlp", "--export=a.emf", "d.xyz"}, "data=d.xyz param=in.zlp export=a.emf"},
      // "--" ends the options; "-" alone is a file name.
      {{"--axes", "--", "-5.xyz"}, "data=-5.xyz axes"},
      {{"--", "--"}, "data=--"},
      {{"--axes", "-"}, "data=- axes"},
      {{"-h"}, "data=(none) help"},
      {{"--help", "--export", "x.png"}, "data=(none) export=x.png help"},
      {{"--version"}, "data=(none) version"},
      {{"--size", "800x600", "--dpi=72", "--transparent", "--shaded", "--cull", "--element-colours", "d.xyz"},
       "data=d.xyz element-colours cull size=800x600 dpi=72 transparent shaded"},
      {{"--size=1X32768", "d.xyz"}, "data=d.xyz size=1x32768"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.args), c.want) << testing::PrintToString(c.args);
}

TEST(CommandLineTest, FirstUsageProblemInArgumentOrder) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  // The sizes sit just outside the limits: 0x10 is one below the smallest width, 10x32769 one
  // above the largest height. In "--export x.jpg --frames" the unsupported type has to wait, so
  // the unknown option after it is the problem reported.
  const Case cases[] = {
      {{"--axes"}, "no data file given"},
      {{"--bogus", "d.xyz"}, "unknown option --bogus"},
      // Anything starting with "-" before "--" is an option, also with a value or grouped.
      {{"-5.xyz"}, "unknown option -5.xyz"},
      {{"---x", "d.xyz"}, "unknown option ---x"},
      {{"-hx", "d.xyz"}, "unknown option -hx"},
      {{"--axes=1", "d.xyz"}, "unknown option --axes=1"},
      {{"--help=yes"}, "unknown option --help=yes"},
      {{"--PARAM", "in.zlp", "d.xyz"}, "unknown option --PARAM"},
      {{"d.xyz", "--export"}, "--export needs a file name"},
      {{"d.xyz", "--write-param="}, "--write-param needs a file name"},
      {{"--param", "a", "--param", "b", "d.xyz"}, "--param given twice"},
      {{"--write-param", "a", "--write-param", "b", "d.xyz"}, "--write-param given twice"},
      {{"a.xyz", "b.xyz"}, "more than one data file: b.xyz"},
      {{"--export", "x.jpg", "d.xyz"}, "unsupported export file type: x.jpg (use .emf, .eps, .ps, .ngp, .png, .svg or .pdf)"},
      {{"--size", "800", "d.xyz"}, "--size wants WIDTHxHEIGHT, each from 1 to 32768, not '800'"},
      {{"--size", "0x10", "d.xyz"}, "--size wants WIDTHxHEIGHT, each from 1 to 32768, not '0x10'"},
      {{"--size", "10x32769", "d.xyz"}, "--size wants WIDTHxHEIGHT, each from 1 to 32768, not '10x32769'"},
      {{"--size", "+10x10", "d.xyz"}, "--size wants WIDTHxHEIGHT, each from 1 to 32768, not '+10x10'"},
      {{"--size", "10x10", "--size", "20x20", "d.xyz"}, "--size given twice"},
      {{"--dpi", "0", "d.xyz"}, "--dpi wants a whole number from 1 to 100000, not '0'"},
      {{"--dpi", "72.5", "d.xyz"}, "--dpi wants a whole number from 1 to 100000, not '72.5'"},
      {{"d.xyz", "--dpi"}, "--dpi needs a number"},
      // The earlier of two problems wins; the file checks come after every argument.
      {{"--bogus", "--param", "a", "--param", "b"}, "unknown option --bogus"},
      {{"--param", "a", "--param", "b", "--bogus"}, "--param given twice"},
      {{"a.xyz", "b.xyz", "--export"}, "more than one data file: b.xyz"},
      {{"--axes=1", "--export"}, "unknown option --axes=1"},
      {{"--export", "x.jpg", "--frames"}, "unknown option --frames"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
  };
  // The prefix keeps a refusal apart from a successful reading, whose line begins with "data=".
  for (const Case& c : cases)
    EXPECT_EQ(read(c.args), std::string("problem: ") + c.problem) << testing::PrintToString(c.args);
}

TEST(CommandLineTest, UsageTextAndVersion) {
  // The whole text is compared, so a new option, a changed default or even different spacing must
  // be carried over here.
  EXPECT_EQ(usageText(),
            "usage: zelto [--param IN.zlp] [--axes] [--element-colours] [--export OUT]... [--size WxH] [--dpi N] "
            "[--transparent] [--shaded] [--cull] [--write-param OUT.zlp] DATAFILE\n"
            "  --param IN.zlp         read a parameter file before the data\n"
            "  --axes                 draw the coordinate axes\n"
            "  --element-colours      colour and size the species by element\n"
            "  --export OUT           write the picture; OUT ends in .emf, .eps, .ps, .ngp, .png, .svg or .pdf "
            "(repeatable)\n"
            "  --size WxH             PNG size in pixels (SVG and PDF in their units), default 1000x1000\n"
            "  --dpi N                dots per inch of PNG, physical size of SVG and PDF, default 300\n"
            "  --transparent          no background square in PNG, SVG and PDF\n"
            "  --shaded               shaded spheres in PNG, SVG and PDF\n"
            "  --cull                 leave hidden atoms out of PostScript, EMF and Ngraph files\n"
            "  --write-param OUT.zlp  write the parameter file\n");
  // ZELTO_PROJECT_VERSION must be a string literal, because it is joined to the one before it at
  // compile time.
  EXPECT_EQ(versionText(), "zelto " ZELTO_PROJECT_VERSION);
}

TEST(CommandLineTest, OptionsAskForTheCommandLineAndAFileAloneForTheWindow) {
  struct Case {
    std::vector<const char*> args;
    bool headless;
  };
  // A leading dash alone does not choose the command line: -d.xyz goes to the window, although
  // parseCommandLine refuses the similar -5.xyz as an unknown option.
  const Case cases[] = {
      {{"zelto", "--axes", "d.xyz"}, true},
      {{"zelto", "--version"}, true},
      {{"zelto", "-h"}, true},
      {{"zelto", "d.xyz"}, false},
      {{"zelto"}, false},
      {{"zelto", "-d.xyz"}, false},
  };
  // The count includes the program name, which also labels a failure of the case without
  // arguments.
  for (const Case& c : cases)
    EXPECT_EQ(wantsHeadless(static_cast<int>(c.args.size()), c.args.data()), c.headless) << c.args.back();
}

}  // namespace
