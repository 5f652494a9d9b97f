// Hostile and broken inputs through the whole command line: each case names the
// messages the user gets and the exit status; none may crash, hang or leave a
// half-written file (the sanitizer build runs the same table).

#include <grp.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cli/headless.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "tests/support/child_process.h"

namespace fs = std::filesystem;

namespace {

// Owns one fresh folder for one test: made in the constructor, removed with all it holds in the
// destructor. Pass it by reference, since the destructor of a copy would remove the same folder.
class TempDir {
 public:
  TempDir() {
    // mkdtemp writes the unique name over the six X's in place, so it needs a modifiable,
    // null-terminated buffer, which pattern.data() gives.
    std::string pattern = (fs::temp_directory_path() / "zelto-bad-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ec;
    // remove_all can only list and unlink entries if the owner has full rights on the folder. Only
    // the top folder gets them back here. The error_code overloads keep a failed cleanup from
    // throwing out of a destructor.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  // An empty name gives the folder itself with a trailing separator; the directory case and the
  // directory iterations rely on that.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream is flushed and closed at the end of this statement, so the bytes are on
    // disk before the path is returned. Binary mode leaves "\r\n" and control bytes as given.
    std::ofstream(file(name), std::ios::binary) << bytes;
    return file(name);
  }

 private:
  fs::path path_;
};

struct CliRun {
  // The exit status, or for a child ended by a signal the negated signal number.
  int status = 0;
  std::string err;
};

// Runs the command line inside the test process, so the scene it leaves can be inspected
// afterwards. That scene is shared by all such runs, hence the reset first.
CliRun runZelto(std::vector<std::string> args) {
  resetScene();
  args.insert(args.begin(), "zelto");
  std::vector<char*> argv;
  // The pointers refer to the strings of args, so the program name has to be inserted before this
  // loop: a later insertion would move the strings.
  for (std::string& a : args) argv.push_back(a.data());
  testing::internal::CaptureStderr();
  CliRun run;
  run.status = runHeadless(static_cast<int>(argv.size()), argv.data());
  run.err = testing::internal::GetCapturedStderr();
  return run;
}

// The head of a parameter file with the given values and line 25 = species.
std::string paramHead(const std::string& edge, const std::string& zoom, const std::string& eye,
                      const std::string& species) {
  return "--- Parameter file for Zelto ---\r\nTop Orientation (1:+x,2:+y,3:+z,4:-x,5:-y,6:-z)\r\n3\r\n"
         "phi (deg)\r\n75\r\ntheta (deg)\r\n5\r\nalpha (deg)\r\n" +
         zoom + "\r\nDistance to the Center of Atoms ( from View point )\r\n" + eye +
         "\r\nRadius of Atoms ( standard value )\r\n0.5\r\nCenter point to see. X,Y,Z.\r\n0.\r\n0.\r\n0.\r\n"
         "Edge length of the screen\r\n" +
         edge + "\r\nBack Ground Color. R,G,B.\r\n255\r\n255\r\n255\r\nNumber of Species.\r\n" + species + "\r\n";
}

// Thirteen lines for one species: its name on the third, radius factor 1 on the fifth, then a red
// fill and a black line colour.
std::string speciesBlock(const std::string& name) {
  return "-------\r\nname\r\n" + name +
         "\r\nrelative radius factor.\r\n1.\r\nFill color R,G,B.\r\n255\r\n0\r\n0\r\n"
         "Line color R,G,B.\r\n0\r\n0\r\n0\r\n";
}

// Where the first-load fit's picture would show no atom.
const std::string kFitAllInsteadNotice =
    "Notice !: The fitted view did not show the atoms: Fit all atoms was used instead.";

// The eight corners of a unit cube, Si where y is 0 and O where y is 1. There is no count line, so
// the XYZ reader does not take it.
const std::string kCube = "0 0 0 Si\n1 0 0 Si\n0 1 0 O\n1 1 0 O\n0 0 1 Si\n1 0 1 Si\n0 1 1 O\n1 1 1 O\n";

// One row of the table. Rows expecting a line that starts with "Warning" have status 1; those with
// notices only, or with no line, have status 0.
struct BadCase {
  const char* name;
  // A function rather than a list, because the folder exists only while the test runs. Calling it
  // writes the input files, so large inputs are not built until their case needs them.
  std::function<std::vector<std::string>(const TempDir&)> args;  // arguments after "zelto"
  int status;
  // Compared as a whole list, so an empty one demands a silent run.
  std::vector<std::string> messages;  // lines expected on standard error, in order
};

// Asks for all four outputs in one run. Options in before, such as --param, come first and the
// data file comes last.
std::vector<std::string> exportsOf(const TempDir& dir, const std::string& data,
                                   const std::vector<std::string>& before = {}) {
  std::vector<std::string> args = before;
  for (const char* out : {"out.eps", "out.ngp", "out.emf"}) {
    args.push_back("--export");
    args.push_back(dir.file(out));
  }
  args.push_back("--axes");
  args.push_back("--write-param");
  args.push_back(dir.file("out.zlp"));
  args.push_back(data);
  return args;
}

// One line of random bytes: line ends and 0x1A are left out. The fixed seed gives the same bytes
// on every run, so a failure can be repeated.
std::string garbage(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) {
    // Draws again until the byte is none of the three excluded ones.
    do c = static_cast<char>(random() & 0xFF);
    while (c == '\n' || c == '\r' || c == 0x1A);
  }
  return bytes;
}

// Atom i sits at (i % 1000, i / 1000, 0), so no two coincide, and species are dealt out in turn.
// With two species, atom 1234 becomes "234 1 0 S0".
std::string atomLines(int count, int speciesCount) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 16);
  for (int i = 0; i < count; ++i)
    text +=
        std::to_string(i % 1000) + " " + std::to_string(i / 1000) + " 0 S" + std::to_string(i % speciesCount) + "\n";
  return text;
}

const std::vector<BadCase>& badCases() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<BadCase> cases = {
      {"binary garbage",
       [](const TempDir& d) { return exportsOf(d, d.write("g.dat", garbage(65536))); },
       1,
       {"Warning: Too Much characters in a line.", "Warning: Number of Atom = 0"}},
      // A count line makes a file the XYZ reader's, which names the file and the line.
      {"short XYZ file",
       [](const TempDir& d) { return exportsOf(d, d.write("short.xyz", "3\nx\nH 0 0\n")); },
       1,
       {"Warning !: short.xyz (XYZ), frame 1, line 4: expected 3 atom lines, found 1 before the end of the file."}},
      {"binary after an XYZ count",
       [](const TempDir& d) { return exportsOf(d, d.write("g.xyz", "2\n" + garbage(4096))); },
       1,
       {"Warning !: g.xyz (XYZ), frame 1, line 3: expected 2 atom lines, found 0 before the end of the file."}},
      {"directory as data",
       [](const TempDir& d) { return exportsOf(d, d.file("")); },
       1,
       {"Warning !: Data File Open failed."}},
      {"missing data file",
       [](const TempDir& d) { return exportsOf(d, d.file("none.xyz")); },
       1,
       {"Warning !: Data File Open failed."}},
      {"single 100 MB line",
       [](const TempDir& d) { return exportsOf(d, d.write("long.dat", std::string(100'000'000, '7') + "\n")); },
       1,
       {"Warning: Too Much characters in a line.", "Warning: Number of Atom = 0"}},
      {"10 million short failed lines",
       [](const TempDir& d) {
         std::string text;
         // Ten million lines of four bytes each, reserved at once to avoid repeated copying while
         // the text grows.
         text.reserve(40'000'000);
         for (int i = 0; i < 10'000'000; ++i) text += "1 2\n";
         return exportsOf(d, d.write("short.dat", text));
       },
       1,
       {"Notice !: Data at the last line were not read.", "Warning: Number of Atom = 0"}},
      {"more than 1,000,000 atoms",
       [](const TempDir& d) {
         // Asks for no pictures, only a parameter file. These three arguments are what the test
         // recognises later when it decides which outputs must have changed. The data goes five
         // atoms past the limit of 1,000,000.
         return std::vector<std::string>{"--write-param", d.file("out.zlp"),
                                         d.write("many.dat", atomLines(1'000'005, 2))};
       },
       0,
       {"Notice !: Only the first 1000000 atoms were read."}},
      {"more than 100 species in the atom file",
       [](const TempDir& d) { return exportsOf(d, d.write("species.dat", atomLines(150, 120))); },
       0,
       {"Notice !: Only the first 100 species were read; atoms of further species were not read."}},
      {"huge, infinite and 'nan' coordinates",
       [](const TempDir& d) {
         // 1e308 still fits a double, while 1e999 overflows it. The two B atoms therefore have
         // coordinates that are not finite, matching the two "at no place" in the message.
         return exportsOf(d, d.write("huge.dat", "1e308 0 0 A\n-1e308 0 0 A\n1e999 nan inf B\n0 -1e999 0 B\n"));
       },
       0,
       {kFitAllInsteadNotice,
        "Notice !: The picture shows none of the 4 atoms (1 at or behind the eye, 2 at no place)."}},
      // The first-load fit's eye distance and edge are 0 here: its picture is empty.
      {"all atoms at one point",
       [](const TempDir& d) { return exportsOf(d, d.write("point.dat", "2 2 2 A\n2 2 2 A\n2 2 2 B\n")); },
       0,
       {kFitAllInsteadNotice}},
      {"eye inside the model",
       [](const TempDir& d) {
         // The eye is 0.3 from the centre point (0, 0, 0), itself a corner of the cube, whose
         // edges are 1 long. Five corners end up at or behind the eye and three remain in view.
         const std::string param =
             d.write("eye.zlp", paramHead("2.", "50", "0.3", "1") + speciesBlock("Si") + speciesBlock("O"));
         return exportsOf(d, d.write("cube.dat", kCube), {"--param", param});
       },
       0,
       {"Notice !: 5 of the 8 atoms are not shown: 5 at or behind the eye."}},
      {"screen edge 0",
       [](const TempDir& d) {
         // A zero edge is accepted without a word, and the outputs must still be written: the test
         // checks that each one replaced its earlier file.
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("e0.zlp", paramHead("0.", "50", "9.", "-1"))});
       },
       0,
       {}},
      {"negative screen edge",
       [](const TempDir& d) {
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("en.zlp", paramHead("-3.", "50", "9.", "-1"))});
       },
       0,
       {}},
      {"zoom 0",
       [](const TempDir& d) {
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("z0.zlp", paramHead("2.", "0", "9.", "-1"))});
       },
       0,
       {}},
      {"zoom 10^9",
       [](const TempDir& d) {
         // An extreme but finite zoom has to pass silently, like zoom 0.
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("z9.zlp", paramHead("2.", "1000000000", "9.", "-1"))});
       },
       0,
       {}},
      {"more than 100 species in the parameter file",
       [](const TempDir& d) {
         // Last index 104 promises 105 blocks: Si, O and P2 to P104. With 100 kept, 5 are left
         // unread.
         std::string param = paramHead("2.", "50", "9.", "104");
         param += speciesBlock("Si") + speciesBlock("O");
         for (int i = 2; i < 105; ++i) param += speciesBlock("P" + std::to_string(i));
         return exportsOf(d, d.write("cube.dat", kCube), {"--param", d.write("many.zlp", param)});
       },
       0,
       {"Notice !: Only 100 species can be kept; 5 species block(s) of the file were not read."}},
      {"line 25 = 2147483647",
       [](const TempDir& d) {
         // The largest 32-bit int as last index promises far more blocks than the single one
         // present, and one more than it no longer fits an int.
         return exportsOf(
             d, d.write("cube.dat", kCube),
             {"--param", d.write("max.zlp", paramHead("2.", "50", "9.", "2147483647") + speciesBlock("Si"))});
       },
       1,
       {"Warning !: Parameter File is incomplete; nothing was read."}},
      {"line 25 = -2147483648",
       [](const TempDir& d) {
         // The smallest 32-bit int is taken like -1: no blocks are expected, so the file is
         // complete without any.
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("min.zlp", paramHead("2.", "50", "9.", "-2147483648"))});
       },
       0,
       {}},
      {"parameter file truncated in the head",
       [](const TempDir& d) {
         const std::string head = paramHead("2.", "50", "9.", "-1");
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("th.zlp", head.substr(0, head.size() / 2))});
       },
       1,
       {"Warning !: Parameter File is incomplete; nothing was read."}},
      {"parameter file truncated in a block",
       [](const TempDir& d) {
         // The first 40 characters end inside the label "relative radius factor.", after the name
         // but before any value of the block.
         const std::string block = speciesBlock("Si");
         return exportsOf(d, d.write("cube.dat", kCube),
                          {"--param", d.write("tb.zlp", paramHead("2.", "50", "9.", "0") + block.substr(0, 40))});
       },
       1,
       {"Warning !: Parameter File is incomplete; nothing was read."}},
      {"parameter file with 255-character lines",
       [](const TempDir& d) {
         std::string param = paramHead("2.", "50", "9.", "0") + speciesBlock("Si");
         // The first label becomes two lines, so every value is read one line late:
         // the file is still complete and is taken as it reads.
         param.replace(0, param.find('\r'), std::string(300, '-'));
         return exportsOf(d, d.write("cube.dat", kCube), {"--param", d.write("long.zlp", param)});
       },
       0,
       {"Notice !: The picture shows none of the 8 atoms (8 at or behind the eye)."}},
  };
  return cases;
}

// Splits at newlines. A final newline adds no empty entry, so "a\nb\n" gives two lines and an
// empty text none, while an empty line in between is kept.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    // Without a further newline, end is npos and the count is huge; substr cuts it down to the
    // rest of the text.
    out.push_back(text.substr(start, end - start));
    // Needed for a last line without a newline: npos + 1 wraps to 0, and the loop would start over
    // for ever.
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}

// Each case is a test of its own, named after it.
class BadInputCase : public ::testing::TestWithParam<BadCase> {};

// GoogleTest finds this through the namespace of BadCase and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.name; }

// "line 25 = -2147483648" -> "line_25_2147483648": letters, digits and single underscores.
std::string caseIdentifier(const std::string& name) {
  // GoogleTest accepts only letters, digits and underscores here and needs unique names, so two
  // cases must differ in more than punctuation.
  std::string id;
  for (const char ch : name) {
    // isalnum is undefined for negative values other than EOF, which a plain char can hold; hence
    // the cast.
    if (std::isalnum(static_cast<unsigned char>(ch)))
      id += ch;
    else if (!id.empty() && id.back() != '_')
      id += '_';
  }
  while (!id.empty() && id.back() == '_') id.pop_back();
  return id;
}

TEST_P(BadInputCase, GivesItsMessagesAndStatusWithoutHarm) {
  const BadCase& c = GetParam();
  TempDir dir;
  // An earlier good file of every output name must survive a failed run.
  for (const char* out : {"out.eps", "out.ngp", "out.emf", "out.zlp"}) dir.write(out, "earlier file\n");
  // Evaluating c.args(dir) writes the inputs, so the run finds them next to the earlier output
  // files.
  const CliRun run = runZelto(c.args(dir));
  EXPECT_EQ(run.status, c.status) << run.err;
  EXPECT_EQ(lines(run.err), c.messages) << run.err;
  const SceneState& s = scene();
  // lastAtom and lastSpecies are indices, so their largest legal value is one below the capacity.
  // This catches a reader that stored past its limit without crashing.
  EXPECT_LE(s.lastAtom, kAtomCapacity - 1);
  EXPECT_LE(s.lastSpecies, kSpeciesCapacity - 1);
  for (const char* out : {"out.eps", "out.ngp", "out.emf", "out.zlp"}) {
    std::ifstream in(dir.file(out), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.status != 0) {
      // A file that was deleted reads as empty and fails here too, just as a truncated one does.
      EXPECT_EQ(content, "earlier file\n") << out;
    } else if (std::string(out) == "out.zlp" || c.args(dir).size() > 3) {
      // A good run must have replaced the file. The parameter file is asked for in each case, the
      // pictures only where there are more than three arguments; calling args again just to count
      // them rewrites the inputs.
      EXPECT_NE(content, "earlier file\n") << out;
    }
  }
  // No temporary file is left beside the outputs.
  for (const auto& entry : fs::directory_iterator(dir.file("")))
    EXPECT_EQ(entry.path().filename().string().find(".zelto-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Table, BadInputCase, ::testing::ValuesIn(badCases()),
                         [](const ::testing::TestParamInfo<BadCase>& row) { return caseIdentifier(row.param.name); });

// Runs the command line in a child process that, when this one is root, first takes the
// rights of the user nobody: files and folders of root's that are closed to others are
// closed to it, as they are to any user. The folder is opened to others for the run.
CliRun runZeltoAsUser(const TempDir& dir, std::vector<std::string> args) {
  constexpr uid_t kNobody = 65534;
  // mkdtemp creates the folder for its owner alone, so another user could not even enter it. Write
  // permission is not added.
  fs::permissions(dir.file(""),
                  fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  const std::string errPath = dir.file("stderr.txt");
  args.insert(args.begin(), "zelto");
  // Giving up root cannot be undone within a process, and the test still needs its own rights to
  // restore permissions and clean up. That is why the run happens in a child.
  const ChildEnd end = runInChild(
      [&] {
        // The order matters: once setuid has given up root, setgroups and setgid would be refused.
        // 122 marks a failed switch, and callers check for it before they judge the run.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
          return 122;
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        return runHeadless(static_cast<int>(argv.size()), argv.data());
      },
      errPath);
  std::ifstream in(errPath, std::ios::binary);
  CliRun run;
  // A negated signal number cannot be mistaken for an exit status, so a crash never passes for an
  // expected 0 or 1.
  run.status = end.exited ? end.status : -end.signal;
  run.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Removed so that the captured messages do not stay among the files a test examines.
  fs::remove(errPath);
  return run;
}

TEST(BadInput, UnreadableDataFile) {
  TempDir dir;
  const std::string data = dir.write("secret.dat", kCube);
  // Root may read a file whatever its mode, so clearing the mode has an effect only because the
  // run gives up root.
  fs::permissions(data, fs::perms::none);
  const CliRun run = runZeltoAsUser(dir, {data});
  ASSERT_NE(run.status, 122) << "could not take the rights of the user nobody";
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Warning !: Data File Open failed.\n");
}

TEST(BadInput, FailedWritesKeepEarlierFilesAndLeaveNoTemporaryFile) {
  TempDir dir;
  const std::string data = dir.write("cube.dat", kCube);
  // Lets the user nobody read the data whatever the umask is; otherwise the run would fail on
  // loading and never reach the writers.
  fs::permissions(data, fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
  // A folder that does not exist, and a read-only folder holding an earlier file.
  fs::create_directory(dir.file("ro"));
  // The earlier files have to be written while the folder is still writable.
  for (const char* name : {"p.eps", "p.ngp", "p.emf", "p.zlp"}) dir.write(std::string("ro/") + name, "earlier\n");
  fs::permissions(dir.file("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                      fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  for (const char* folder : {"missing/", "ro/"}) {
    SCOPED_TRACE(folder);
    const CliRun run = runZeltoAsUser(
        dir, {"--export", dir.file(std::string(folder) + "p.eps"), "--export", dir.file(std::string(folder) + "p.ngp"),
              "--export", dir.file(std::string(folder) + "p.emf"), "--write-param",
              dir.file(std::string(folder) + "p.zlp"), data});
    ASSERT_NE(run.status, 122) << "could not take the rights of the user nobody";
    EXPECT_EQ(run.status, 1);
    // Four messages in the order of the arguments: one failed output does not keep the later ones
    // from being tried.
    const std::vector<std::string> expected = {
        "Warning !: PostScript File Open failed !", "Warning !: Ngraph Shell File Open failed !",
        "Warning !: Enhanced Meta File Open failed !", "Warning !: Parameter File Open failed."};
    EXPECT_EQ(lines(run.err), expected);
  }
  // The destructor of TempDir restores rights on the top folder only; without this, the files in
  // "ro" could not be deleted by an ordinary user.
  fs::permissions(dir.file("ro"), fs::perms::owner_all);
  for (const char* name : {"p.eps", "p.ngp", "p.emf", "p.zlp"}) {
    std::ifstream in(dir.file(std::string("ro/") + name));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "earlier\n") << name;
  }
  // Recursive, so that "ro" is searched as well as the top folder.
  for (const auto& entry : fs::recursive_directory_iterator(dir.file("")))
    EXPECT_EQ(entry.path().filename().string().find(".zelto-"), std::string::npos) << entry.path();
}

TEST(BadInput, DiskFullIsReportedByEveryWriter) {
  // /dev/full accepts the open and fails every write: each writer must notice.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  TempDir dir;
  // Loads the cube and asks for no output. The scene stays loaded in this process, and the writers
  // below are then called directly on it.
  ASSERT_EQ(runZelto({dir.write("cube.dat", kCube)}).status, 0);
  Messages reported;
  EXPECT_FALSE(writePostScriptFile("/dev/full", "full.eps", reported));
  EXPECT_FALSE(writeNgraphScript("/dev/full", reported));
  EXPECT_FALSE(writeEmfFile("/dev/full", reported));
  EXPECT_FALSE(writeParamCommand("/dev/full", reported));
  std::vector<std::string> messages;
  for (const Message& m : reported) messages.push_back(messageLine(m));
  // Stops the test on a wrong count, because the lines below index all four entries.
  ASSERT_EQ(messages.size(), 4u);
  // rfind with position 0 matches only at the start, so this tests the prefix and leaves the rest
  // of the message open.
  EXPECT_EQ(messages[0].rfind("Warning !: PostScript File Write failed !", 0), 0u) << messages[0];
  EXPECT_EQ(messages[1].rfind("Warning !: Ngraph Shell File Write failed !", 0), 0u) << messages[1];
  EXPECT_EQ(messages[2].rfind("Warning !: Enhanced Meta File Write failed !", 0), 0u) << messages[2];
  EXPECT_EQ(messages[3].rfind("Warning !: Parameter File Write failed", 0), 0u) << messages[3];
}

}  // namespace
