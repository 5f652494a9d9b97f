// Reading the arguments: which options, which data file, which usage problem first.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The options read, or the problem, in one line that a table can name.
std::string read(std::vector<std::string> args) {
  // The parser gets its arguments as main does, with the program's name at index 0, so the tables
  // below can leave it out.
  args.insert(args.begin(), "zelto");
  std::vector<const char*> argv;
  // The pointers refer into the strings of args, so args must be complete before this loop and
  // stay unchanged until the parser has returned.
  for (const std::string& a : args) argv.push_back(a.c_str());
  CommandLine o;
  // An empty string from the parser means success. The prefix keeps a refused command line from
  // being mistaken for a list of options.
  if (std::string problem = parseCommandLine(static_cast<int>(argv.size()), argv.data(), o); !problem.empty())
    return "problem: " + problem;
  // From here on, mostly settings that differ from their defaults add a word, so an option set by
  // mistake shows up as an extra word in the comparison. The words follow the order of this
  // function, not that of the arguments: "--axes" before "--param" would still print param first.
  // A new option needs a word here before the tables can check it.
  std::string text = "data=" + o.dataFile.value_or("(none)");
  if (o.param) text += " param=" + *o.param;
  if (o.axes) text += " axes";
  for (const std::string& e : o.exports) text += " export=" + e;
  if (o.writeParam) text += " write=" + *o.writeParam;
  if (o.fit) text += " fit";
  for (const std::string& h : o.hide) text += " hide=" + h;
  if (o.elementColours) text += " element-colours";
  if (o.cull) text += " cull";
  const PictureOptions& p = o.picture;
  // The numbers compared here and for dpi are the defaults, so a default given explicitly prints
  // nothing. If a default changes, these conditions must change too, or every row without the
  // option gains a word.
  if (p.width != 1000 || p.height != 1000) text += " size=" + std::to_string(p.width) + "x" + std::to_string(p.height);
  if (p.dpi != 300) text += " dpi=" + std::to_string(p.dpi);
  if (p.transparent) text += " transparent";
  if (p.shaded) text += " shaded";
  if (o.format) text += " format=" + *o.format;
  const FrameSelection& f = o.frames;
  // The default is frame 1 alone, which prints nothing. An empty last means "to the end", so
  // "2:end:5" prints as 2:end:5, while "--frame 3" is stored as first 3, last 3, step 1 and prints
  // as 3:3:1.
  if (f.first != 1 || f.last != std::optional<std::size_t>(1) || f.step != 1)
    text += " frames=" + std::to_string(f.first) + ":" + (f.last ? std::to_string(*f.last) : "end") + ":" +
            std::to_string(f.step);
  if (o.cell) text += " cell";
  if (o.bonds) text += " bonds";
  if (o.noBonds) text += " no-bonds";
  // std::to_string writes a floating-point number with six decimals, which is why the table
  // expects 0.200000 for an argument of 0.2, and 1.000000 for a length of 1e0.
  if (o.bondRadius) text += " bond-radius=" + std::to_string(*o.bondRadius);
  for (const BondLength& b : o.bondLengths)
    text += " bond-length=" + b.first + "," + b.second + "," + std::to_string(b.length);
  // Reads taskCount without testing it, relying on the parser to refuse one task option without
  // the other; the table of problems has a row for each direction.
  if (o.taskIndex) text += " task=" + std::to_string(*o.taskIndex) + "/" + std::to_string(*o.taskCount);
  if (o.skipExisting) text += " skip-existing";
  if (o.batch()) text += " batch";
  if (o.help) text += " help";
  if (o.version) text += " version";
  return text;
}

TEST(CommandLineTest, ReadsOptionsAndDataFile) {
  struct Case {
    std::vector<std::string> args;
    const char* want;
  };
  // Some rows pin less obvious rules. Help and version need no data file, whereas "--axes" alone
  // is refused in the next test. "4:6:3" selects frame 4 only, since the next step would be 7, so
  // an export name without a frame number is accepted there although "1:3" would need one. An
  // empty name in the --hide list is dropped.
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
      // Names to hide: comma-separated, repeatable, each once.
      {{"--hide", "O,H", "--fit", "--hide=Na,,O", "d.xyz"}, "data=d.xyz fit hide=O hide=H hide=Na"},
      {{"--size", "800x600", "--dpi=72", "--transparent", "--shaded", "--cull", "--element-colours", "d.xyz"},
       "data=d.xyz element-colours cull size=800x600 dpi=72 transparent shaded"},
      {{"--size=1X32768", "d.xyz"}, "data=d.xyz size=1x32768"},
      {{"--format", "lammps-dump", "--frame", "3", "--cell", "--export", "p.eps", "d.dat"},
       "data=d.dat export=p.eps format=lammps-dump frames=3:3:1 cell"},
      {{"--frames", "2:end:5", "--export", "p%04d.png", "--write-param", "p%d%%.zlp", "d.gro"},
       "data=d.gro export=p%04d.png write=p%d%%.zlp frames=2:end:5 batch"},
      // A batch: --frames, the task options or --skip-existing; the tasks count from 0.
      {{"--task-count", "4", "--task-index=3", "--skip-existing", "d.xyz"}, "data=d.xyz task=3/4 skip-existing batch"},
      {{"--task-index", "0", "--task-count", "1", "--frame", "2", "d.xyz"}, "data=d.xyz frames=2:2:1 task=0/1 batch"},
      {{"--skip-existing", "d.xyz"}, "data=d.xyz skip-existing batch"},
      {{"--frames", "4:4", "--export", "out.xyz", "d.gro"}, "data=d.gro export=out.xyz frames=4:4:1 batch"},
      {{"--frames", "4:6:3", "--export", "out.XYZ", "d.gro"}, "data=d.gro export=out.XYZ frames=4:6:3 batch"},
      // Bonds: names cut to the 4 characters of species names, lengths in the order given.
      {{"--bonds", "--bond-radius", "0.2", "--bond-length", "1,2,1.6", "--bond-length=Carbon,O,1e0", "d.dump"},
       "data=d.dump bonds bond-radius=0.200000 bond-length=1,2,1.600000 bond-length=Carb,O,1.000000"},
      {{"--no-bonds", "d.xyz"}, "data=d.xyz no-bonds"},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.args), c.want) << testing::PrintToString(c.args);
}

// Each row must give the exact message. Rows with two faults show which one is reported, so moving
// a check within the parser can break them even when every fault is still found.
TEST(CommandLineTest, FirstUsageProblemInArgumentOrder) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  // In "0x10" the x separates the sizes, so it reads as width 0 and height 10 and fails on the
  // zero. "-1" after --task-index is taken as its value, hence the complaint about the number and
  // not about an unknown option. In "p%010d.eps" the width would be 10, beyond the single digit
  // allowed, and the message quotes just the percent sign and the character after it; in "100%"
  // nothing follows, so the sign stands alone.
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
      {{"d.xyz", "--hide"}, "--hide needs species names"},
      {{"--fit=1", "d.xyz"}, "unknown option --fit=1"},
      {{"d.xyz", "--write-param="}, "--write-param needs a file name"},
      {{"--param", "a", "--param", "b", "d.xyz"}, "--param given twice"},
      {{"--write-param", "a", "--write-param", "b", "d.xyz"}, "--write-param given twice"},
      {{"a.xyz", "b.xyz"}, "more than one data file: b.xyz"},
      {{"--export", "x.jpg", "d.xyz"},
       "unsupported export file type: x.jpg (use .emf, .eps, .ps, .ngp, .png, .svg, .svgz, .pdf or .xyz)"},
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
      {{"--export", "x.jpg", "--frobnicate"}, "unknown option --frobnicate"},
      {{"--help", "--bogus"}, "unknown option --bogus"},
      // Formats and frames.
      {{"--format", "XYZ", "d.xyz"},
       "--format wants one of native, xyz, lammps-dump, poscar, cif, pdb, gro, not 'XYZ'"},
      {{"--frame", "0", "d.xyz"}, "--frame wants a frame number from 1, not '0'"},
      {{"--frame", "2", "--frames", "1:3", "d.xyz"}, "--frames cannot be given with --frame"},
      {{"--frames", "3:2", "d.xyz"},
       "--frames wants A:B or A:B:STEP with 1 <= A <= B (B may be end) and STEP from 1, not '3:2'"},
      {{"--frames", "1:end:0", "d.xyz"},
       "--frames wants A:B or A:B:STEP with 1 <= A <= B (B may be end) and STEP from 1, not '1:end:0'"},
      {{"--frames", "1:3", "--export", "p.eps", "d.xyz"},
       "--export p.eps needs a frame number (%d) for the several frames of --frames"},
      {{"--frames", "1:3", "--export", "p%d.eps", "--write-param", "p.zlp", "d.xyz"},
       "--write-param p.zlp needs a frame number (%d) for the several frames of --frames"},
      {{"--export", "p%s.eps", "d.xyz"},
       "--export p%s.eps holds \"%s\": a frame number is written %d or %0Nd (N from 1 to 9), a percent sign %%"},
      {{"--export", "p%010d.eps", "d.xyz"},
       "--export p%010d.eps holds \"%0\": a frame number is written %d or %0Nd (N from 1 to 9), a percent sign %%"},
      {{"--export", "100%", "d.xyz"},
       "--export 100% holds \"%\": a frame number is written %d or %0Nd (N from 1 to 9), a percent sign %%"},
      {{"--export", "p%d_%d.eps", "d.xyz"}, "--export p%d_%d.eps holds more than one frame number"},
      {{"--export", "p%d.jpg", "d.xyz"},
       "unsupported export file type: p%d.jpg (use .emf, .eps, .ps, .ngp, .png, .svg, .svgz, .pdf or .xyz)"},
      // Tasks.
      {{"--task-index", "4", "--task-count", "4", "d.xyz"},
       "--task-index 4 must be below --task-count 4 (tasks count from 0)"},
      {{"--task-index", "0", "--task-count", "0", "d.xyz"}, "--task-count wants a whole number from 1, not '0'"},
      {{"--task-index", "-1", "--task-count", "2", "d.xyz"}, "--task-index wants a whole number from 0, not '-1'"},
      {{"--task-index", "1x", "--task-count", "2", "d.xyz"}, "--task-index wants a whole number from 0, not '1x'"},
      {{"--task-index", "1", "d.xyz"}, "--task-index needs --task-count"},
      {{"--task-count", "3", "d.xyz"}, "--task-count needs --task-index"},
      {{"--task-count", "3", "--task-count", "3", "--task-index", "0", "d.xyz"}, "--task-count given twice"},
      {{"d.xyz", "--task-index"}, "--task-index needs a task number"},
      {{"--task-index", "1", "--task-count", "2", "--frames", "1:end", "--export", "p.png", "d.xyz"},
       "--export p.png needs a frame number (%d) for the several frames of --frames"},
      // Bonds.
      {{"--bonds", "--no-bonds", "d.xyz"}, "--bonds cannot be given with --no-bonds"},
      {{"--bond-radius", "0", "d.xyz"}, "--bond-radius wants a positive number, not '0'"},
      {{"--bond-radius", "0,2", "d.xyz"}, "--bond-radius wants a positive number, not '0,2'"},
      {{"--bond-radius", "0.1", "--bond-radius", "0.2", "d.xyz"}, "--bond-radius given twice"},
      {{"d.xyz", "--bond-radius"}, "--bond-radius needs a radius"},
      {{"--bond-length", "C,O", "d.xyz"}, "--bond-length wants NAME,NAME,LENGTH with a positive length, not 'C,O'"},
      {{"--bond-length", ",O,1", "d.xyz"}, "--bond-length wants NAME,NAME,LENGTH with a positive length, not ',O,1'"},
      {{"--bond-length", "C,O,-1", "d.xyz"},
       "--bond-length wants NAME,NAME,LENGTH with a positive length, not 'C,O,-1'"},
      {{"--bond-length", "C,O,nan", "d.xyz"},
       "--bond-length wants NAME,NAME,LENGTH with a positive length, not 'C,O,nan'"},
      {{"d.xyz", "--bond-length"}, "--bond-length needs NAME,NAME,LENGTH"},
  };
  // A row that is wrongly accepted fails with the list of options that were read, which shows how
  // the parser understood it.
  for (const Case& c : cases)
    EXPECT_EQ(read(c.args), std::string("problem: ") + c.problem) << testing::PrintToString(c.args);
}

TEST(CommandLineTest, UsageTextAndVersion) {
  // The whole text is compared, spaces and line ends included. Adjacent literals are joined by the
  // compiler, so a line of the output ends only where "\n" is written, not where the source line
  // breaks. An option added to the usage text, or a default reworded there, has to be changed here
  // as well.
  EXPECT_EQ(
      usageText(),
      "usage: zelto [--param IN.zlp] [--axes] [--fit] [--hide NAME[,NAME...]]... [--element-colours] [--export OUT]... "
      "[--size WxH] [--dpi N] [--transparent] [--shaded] [--cull] [--write-param OUT.zlp] [--format NAME] [--frame N] "
      "[--frames A:B[:STEP]] [--task-index I] [--task-count N] [--skip-existing] [--select EXPR] [--slab SLAB] "
      "[--colour-by NAME] [--colour-map MAP] [--colour-range MIN:MAX] [--no-legend] [--cell] [--bonds] [--no-bonds] "
      "[--bond-radius R] [--bond-length A,B,LEN]... DATAFILE\n"
      "  --param IN.zlp          read a parameter file before the data\n"
      "  --axes                  draw the coordinate axes\n"
      "  --fit                   fit all atoms into the picture after the parameters and the data\n"
      "  --hide NAME[,NAME...]   leave the species of these names out of the picture (repeatable)\n"
      "  --element-colours       colour and size the species by element\n"
      "  --export OUT            write the picture; OUT ends in .emf, .eps, .ps, .ngp, .png, .svg, .svgz or .pdf, or "
      "in .xyz for the atoms as extended XYZ (repeatable)\n"
      "  --size WxH              PNG size in pixels (SVG and PDF in their units), default 1000x1000\n"
      "  --dpi N                 dots per inch of PNG, physical size of SVG and PDF, default 300\n"
      "  --transparent           no background square in PNG, SVG and PDF\n"
      "  --shaded                shaded spheres in PNG, SVG and PDF\n"
      "  --cull                  leave hidden atoms out of PostScript, EMF and Ngraph files\n"
      "  --write-param OUT.zlp   write the parameter file\n"
      "  --format NAME           read the data file as native, xyz, lammps-dump, poscar, cif, pdb, gro (default: by "
      "name and content)\n"
      "  --frame N               use frame N of a trajectory (from 1; default 1)\n"
      "  --frames A:B[:STEP]     use frames A to B (B may be end), every STEP-th: outputs for each, their names hold "
      "%d or %0Nd\n"
      "  --task-index I          with --task-count: write only the I-th block of the frames (I from 0)\n"
      "  --task-count N          split the frames into N blocks of consecutive frames, one per task (sizes differ by "
      "one at most)\n"
      "  --skip-existing         leave output files that exist alone; a frame whose outputs all exist is not drawn\n"
      "  --select EXPR           draw only the atoms for which EXPR is true, e.g. \"type == 2 and z > 10\" (names: the "
      "file's columns, x y z id index type species, |v|)\n"
      "  --slab SLAB             draw only the atoms of a slab: SLAB is NX,NY,NZ,OFFSET,WIDTH, the atoms within "
      "WIDTH/2 of the plane at distance OFFSET along the normal NX,NY,NZ\n"
      "  --colour-by NAME        colour the atoms by a quantity, with a legend: any name --select knows (c_pe, |v|, x, "
      "id ...) or an expression over them\n"
      "  --colour-map MAP        the colours of --colour-by: viridis, plasma, coolwarm, rainbow or grey (default "
      "viridis)\n"
      "  --colour-range MIN:MAX  the values --colour-by gives the map's ends (default: the range over the drawn atoms; "
      "with --frames, that of the first frame, kept for every frame so that their colours compare)\n"
      "  --no-legend             leave out the legend of --colour-by\n"
      "  --cell                  draw the cell's edges (the default when the file gives a cell)\n"
      "  --bonds                 draw the bonds (the default for files of other formats that name elements, up to "
      "100000 atoms)\n"
      "  --no-bonds              draw no bonds\n"
      "  --bond-radius R         radius of the bond sticks in model units, default 0.15\n"
      "  --bond-length A,B,LEN   bond the species A and B up to LEN (labels that are not elements get bonds only so; "
      "repeatable)\n");
  // The macro must expand to a string literal, because it is joined to "zelto " at compile time.
  // The expected text has no line end.
  EXPECT_EQ(versionText(), "zelto " ZELTO_PROJECT_VERSION);
}

// Tasks run separately and each computes its own block, so the blocks must fit together without
// any exchange: a gap would lose frames and an overlap would draw them twice.
TEST(CommandLineTest, TaskBlocksCoverTheSelectionOnceInOrder) {
  struct Case {
    std::size_t total, tasks;
    const char* blocks;  // first+count of each task
  };
  // 10 frames over 3 tasks give 3 each with 1 left over, which goes to the first task: 4, 3 and 3
  // frames starting at 0, 4 and 7. With more tasks than frames the surplus tasks get empty blocks
  // that start at the total, as in 5+0. The row of a million million and one frames needs more
  // than 32 bits for its counts and starts.
  const Case cases[] = {
      {10, 1, "0+10"},
      {10, 3, "0+4 4+3 7+3"},
      {12, 4, "0+3 3+3 6+3 9+3"},
      {5, 8, "0+1 1+1 2+1 3+1 4+1 5+0 5+0 5+0"},
      {0, 2, "0+0 0+0"},
      {1, 1, "0+1"},
      {1'000'000'000'001, 2, "0+500000000001 500000000001+500000000000"},
  };
  for (const Case& c : cases) {
    std::string blocks;
    for (std::size_t i = 0; i < c.tasks; ++i) {
      const FrameBlock b = taskBlock(c.total, i, c.tasks);
      blocks += (i ? " " : "") + std::to_string(b.first) + "+" + std::to_string(b.count);
    }
    EXPECT_EQ(blocks, c.blocks) << c.total << " frames, " << c.tasks << " tasks";
  }
  // Every split of up to 40 frames: contiguous, complete, sizes within one.
  for (std::size_t total = 0; total <= 40; ++total)
    for (std::size_t tasks = 1; tasks <= 12; ++tasks) {
      // The starting values are neutral for the minimum and maximum: no block can exceed the total
      // or fall below 0. There is at least one task, so both are replaced by real block sizes
      // before they are compared.
      std::size_t next = 0, smallest = total, largest = 0;
      for (std::size_t i = 0; i < tasks; ++i) {
        const FrameBlock b = taskBlock(total, i, tasks);
        // Asserts that this block starts where the previous one ended, which rules out gaps and
        // overlaps together. It stops the test at the first break, since all later starts would be
        // off as well.
        ASSERT_EQ(b.first, next) << total << " " << tasks << " " << i;
        next += b.count;
        smallest = std::min(smallest, b.count);
        largest = std::max(largest, b.count);
      }
      // Contiguous blocks could still stop short, so the end of the last one is checked against
      // the total.
      EXPECT_EQ(next, total);
      // The sizes are unsigned, but the difference cannot wrap, because after at least one block
      // the largest is no smaller than the smallest.
      EXPECT_LE(largest - smallest, 1u) << total << " " << tasks;
    }
}

// This decision is made on the raw arguments, apart from the parser, so it can differ from what
// the parser would say about the same words.
TEST(CommandLineTest, OptionsAskForTheCommandLineAndAFileAloneForTheWindow) {
  struct Case {
    std::vector<const char*> args;
    bool headless;
  };
  // The last row is the subtle one: "-d.xyz" starts with a dash but is not a known option, so it
  // does not ask for the command line, although the parser would refuse such an argument as an
  // unknown option.
  const Case cases[] = {
      {{"zelto", "--axes", "d.xyz"}, true},
      {{"zelto", "--version"}, true},
      {{"zelto", "-h"}, true},
      {{"zelto", "d.xyz"}, false},
      {{"zelto"}, false},
      {{"zelto", "-d.xyz"}, false},
  };
  // These rows bring their own program name, as they bypass read(). The array has no null pointer
  // at its end, so the count passed is what bounds it.
  for (const Case& c : cases)
    EXPECT_EQ(wantsHeadless(static_cast<int>(c.args.size()), c.args.data()), c.headless) << c.args.back();
}

}  // namespace
