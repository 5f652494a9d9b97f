/*
 * Tests the reading of atom files from the bottom up: readLine cuts a LineSource into lines,
 * parseAtomLine and internSpecies turn a line into coordinates and a species index, and
 * loadAtomBytes and loadAtomFile run the whole path. The loads write to the global scene(), whose
 * species table outlives a load, so tests that look at it start from resetScene. Memory sources
 * serve most tests; temporary files check that reading from disk gives the same.
 */
#include "model/atom_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/scene_state.h"

namespace {

// One call of readLine. The text ends at the first NUL of the buffer, so a NUL inside a line hides
// what follows it here.
struct LineResult {
  int code;
  std::string text;
};

// Reads every line of bytes (at most limit calls) and records code and characters.
std::vector<LineResult> readAllLines(LineSource& in, int limit = 100) {
  std::vector<LineResult> lines;
  char buffer[kLineBufferSize];
  for (int i = 0; i < limit; ++i) {
    const int code = readLine(in, buffer);
    lines.push_back({code, std::string(buffer)});
    // A line that is too long does not end the loop, since the next call goes on inside it. The
    // call that meets the end or an error is recorded before the loop stops, because it can still
    // carry text.
    if (code != kReadLineOk && code != kReadLineTooLong) break;
  }
  return lines;
}

std::string describe(const std::vector<LineResult>& lines) {
  std::string out;
  for (const LineResult& l : lines) out += std::to_string(l.code) + ":" + l.text + "|";
  return out;
}

// In the expected strings 0 stands before a line that had its line end and 1 before what was left
// when the data ended. "abc" without a line end therefore gives 1:abc, and "a\nb\n" ends with an
// empty 1: entry.
TEST(ReadLine, LineEndsAndEndOfData) {
  struct Case {
    std::string bytes;
    const char* expected;  // code:text| per call
  } cases[] = {
      {"a\nb\n", "0:a|0:b|1:|"},
      {"a\r\nb\r\n", "0:a|0:b|1:|"},
      {"a\rb\r", "0:a|0:b|1:|"},
      {"a\r\r\nb", "0:a|0:|1:b|"},     // CR CR LF is two line ends
      {"a\n\rb\n", "0:a|0:|0:b|1:|"},  // LF CR is two line ends
      {"a\n\n", "0:a|0:|1:|"},
      {"", "1:|"},
      {"abc", "1:abc|"},
      {"a\nb\x1A"
       "c\n",
       "0:a|1:b|"},  // 0x1A ends the data mid-line
      {"a\r\x1A\nb\n", "0:a|1:|"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(describe({{0, c.bytes}}));
    LineSource in = LineSource::fromMemory(c.bytes);
    const std::vector<LineResult> lines = readAllLines(in);
    EXPECT_EQ(describe(lines), c.expected);
  }
}

TEST(ReadLine, BufferHoldsLineThenNuls) {
  // The length is passed because the constructor from a plain literal would stop at the NUL
  // inside.
  const std::string bytes("ab\0cd\nxyz\n", 10);
  LineSource in = LineSource::fromMemory(bytes);
  char buffer[kLineBufferSize];
  // Filled with a visible character, so any byte readLine leaves untouched shows up in the loop
  // below.
  std::memset(buffer, 'Q', sizeof buffer);
  ASSERT_EQ(readLine(in, buffer), kReadLineOk);
  EXPECT_EQ(std::memcmp(buffer, "ab\0cd", 5), 0);
  for (int i = 5; i < kLineBufferSize; ++i) ASSERT_EQ(buffer[i], '\0') << i;
}

// A line holds at most 254 characters. The 255th makes it too long even when a line end comes
// right after it, and the buffer then holds those 255 and a closing NUL.
TEST(ReadLine, The254And255CharacterRule) {
  const std::string line254(254, 'x'), line255(255, 'y');
  {
    const std::string bytes = line254 + "\n";
    LineSource in = LineSource::fromMemory(bytes);
    char buffer[kLineBufferSize];
    EXPECT_EQ(readLine(in, buffer), kReadLineOk);
    EXPECT_EQ(std::string(buffer), line254);
    EXPECT_EQ(readLine(in, buffer), kReadLineEof);
  }
  for (const std::string& tail : {std::string("\n"), std::string(""), std::string("\r\n"), std::string("zz\n")}) {
    SCOPED_TRACE(tail.size());
    const std::string bytes = line255 + tail;
    LineSource in = LineSource::fromMemory(bytes);
    char buffer[kLineBufferSize];
    ASSERT_EQ(readLine(in, buffer), kReadLineTooLong);
    EXPECT_EQ(std::string(buffer), line255);
    EXPECT_EQ(buffer[255], '\0');
    // A further call goes on with the rest of the line.
    const int code = readLine(in, buffer);
    // After the 255 characters, a tail of "\n" reads as an empty line and "zz\n" as a line zz;
    // neither is skipped along with the long line.
    EXPECT_EQ(std::string(buffer), tail == "zz\n" ? "zz" : "");
    EXPECT_EQ(code, tail.empty() ? kReadLineEof : kReadLineOk);
  }
  {
    LineSource in = LineSource::fromMemory(line254);  // no line end
    char buffer[kLineBufferSize];
    EXPECT_EQ(readLine(in, buffer), kReadLineEof);
    EXPECT_EQ(std::string(buffer), line254);
  }
}

// The characters read before the error come with the error code, not with a line of their own, and
// the error stays on later calls.
TEST(ReadLine, ReadErrorAfterTheData) {
  LineSource in = LineSource::fromMemoryThenError("a\nbc");
  char buffer[kLineBufferSize];
  EXPECT_EQ(readLine(in, buffer), kReadLineOk);
  EXPECT_EQ(readLine(in, buffer), kReadLineError);
  EXPECT_STREQ(buffer, "bc");
  EXPECT_EQ(readLine(in, buffer), kReadLineError);
}

// Holds a file with the given bytes for as long as the object lives. The object has to outlive the
// reading, since its destructor removes the file.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes) {
    char name[] = "/tmp/zelto_atom_XXXXXX";
    const int fd = mkstemp(name);
    // mkstemp replaces the X characters in name, so the path can be taken only after the call.
    path_ = name;
    if (fd >= 0) {
      EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
      close(fd);
    }
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// CR LF split across the file reader's 1 MB chunks must still fold into one line end,
// and every line must come out as from memory.
TEST(ReadLine, FileChunkBoundariesGiveTheSameLinesAsMemory) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  // The shift moves the line ends across the 1 MB mark. With 0 the first CR is the last byte of
  // the chunk and its LF starts the next, with 1 the chunk ends between two line ends, and with 2
  // the second CR LF is split.
  for (std::size_t shift : {0u, 1u, 2u}) {
    SCOPED_TRACE(shift);
    std::string bytes;
    while (bytes.size() < kChunk - 3 - shift) bytes += "1.0 2.0 3.0 Si\r\n";
    // The lines are 16 bytes long, so the loop stops at exactly 1 MB and this cuts the text to 1,
    // 2 or 3 bytes less.
    bytes.resize(kChunk - 1 - shift, 'x');
    bytes += "\r\n\r\n1 2 3 O\r\r\n";
    // A line that is too long, so that going on after it is compared between file and memory as
    // well.
    bytes += std::string(300, 'q') + "\n";
    TempFile file(bytes);
    std::optional<LineSource> fromFile = LineSource::openFile(file.path());
    ASSERT_TRUE(fromFile);
    LineSource fromMemory = LineSource::fromMemory(bytes);
    const auto a = readAllLines(*fromFile, 1 << 20);
    const auto b = readAllLines(fromMemory, 1 << 20);
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      ASSERT_EQ(a[i].code, b[i].code) << i;
      ASSERT_EQ(a[i].text, b[i].text) << i;
    }
  }
}

TEST(LineSource, OpenFailsForMissingFilesAndDirectories) {
  EXPECT_FALSE(LineSource::openFile("/nonexistent/zelto/file.xyz"));
  // On Linux a directory can be opened for reading and fails only at the first read, so opening
  // alone does not rule it out.
  EXPECT_FALSE(LineSource::openFile("/tmp"));
  EXPECT_FALSE(loadAtomFile("/tmp").opened);
}

// Clears the global scene before each test; otherwise species of an earlier test would shift the
// indices expected here.
class AtomFileTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
};

std::string speciesOf(int atom) { return scene().speciesName[scene().atomSpecies[atom]]; }

// Blanks, tabs, commas and NULs separate tokens, so "1,5 2,5 3,5 Si" reads as 1, 5, 2 and species
// "5". D works as an exponent sign, a word in place of a number gives 0, and a species name is cut
// to four characters.
TEST_F(AtomFileTest, ParseAtomLineExamples) {
  struct Case {
    std::string line;
    int code;
    double x, y, z;
    const char* species;
  } cases[] = {
      {"1,5 2,5 3,5 Si", kParseAtomOk, 1, 5, 2, "5"},
      {"1.5D2 abc -2e1 Carbon extra", kParseAtomOk, 150, 0, -20, "Carb"},
      {"\t 1 \t2,,3  O", kParseAtomOk, 1, 2, 3, "O"},
      {std::string("1\0002\0003\0Fe", 8), kParseAtomOk, 1, 2, 3, "Fe"},
      {"1 2 3", kParseAtomTooFewTokens, 1, 2, 3, ""},
      {"", kParseAtomTooFewTokens, 0, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The zeros matter: NUL separates tokens, so leftover bytes behind the text would be read as
    // more of them.
    char line[kLineBufferSize] = {};
    std::memcpy(line, c.line.data(), c.line.size());
    double x = 0, y = 0, z = 0;
    // A value no species has, to show that a failed line leaves species alone. The coordinates are
    // written even then: "1 2 3" fails but sets all three.
    int species = -7;
    ASSERT_EQ(parseAtomLine(line, x, y, z, species), c.code);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(z, c.z);
    if (c.code == kParseAtomOk) {
      EXPECT_STREQ(scene().speciesName[species], c.species);
    } else {
      EXPECT_EQ(species, -7);
    }
  }
}

// Names are cut to four characters and then compared with case, so "Carbon", "Carb" and "Carbo"
// share index 0 while "carb" gets 1. The empty name is a species too.
TEST_F(AtomFileTest, InternSpeciesCutsComparesExactlyAndStopsAtCapacity) {
  EXPECT_EQ(internSpecies("Carbon"), 0);
  EXPECT_EQ(internSpecies("Carb"), 0);
  EXPECT_EQ(internSpecies("carb"), 1);
  EXPECT_EQ(internSpecies(""), 2);
  EXPECT_EQ(internSpecies("Carbo"), 0);
  EXPECT_STREQ(scene().speciesName[0], "Carb");
  // Starts at 3 because the names above took 0 to 2. Each name must differ within its first four
  // characters, which holds up to s999.
  for (int i = 3; i < kSpeciesCapacity; ++i) EXPECT_EQ(internSpecies(("s" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(scene().lastSpecies, kSpeciesCapacity - 1);
  EXPECT_EQ(internSpecies("new"), -1);
  EXPECT_EQ(scene().lastSpecies, kSpeciesCapacity - 1);
  EXPECT_EQ(internSpecies("s50"), 50);  // known names are still found when full
}

// lastAtom is an index, so -1 means no atom. An atom counts only if its line has a line end: "1 1
// 1 O" at the end of the data is dropped. lastLineFailed tells whether the last line that was no
// comment failed to parse, and an empty line fails.
TEST_F(AtomFileTest, LoadResults) {
  struct Case {
    std::string bytes;
    int lastAtom;
    int endCode;
    bool lastLineFailed;
  } cases[] = {
      {"# head\n0 0 0 Si\n1 1 1 O\n", 1, kReadLineEof, false},
      {"0 0 0 Si\r\n1 1 1 O\r\n", 1, kReadLineEof, false},
      {"0 0 0 Si\r1 1 1 O\r", 1, kReadLineEof, false},
      {"0 0 0 Si\n1 1 1 O", 0, kReadLineEof, false},     // last line without line end
      {"0 0 0 Si\n1 1 1 O\n\n", 1, kReadLineEof, true},  // empty last line
      {"0 0 0 Si\nbad\n1 1 1 O\n", 1, kReadLineEof, false},
      {"0 0 0 Si\nbad\n# comment\n", 0, kReadLineEof, true},  // comments do not clear it
      {"Columns x y z s\ncomment\n 1 2 3\n", -1, kReadLineEof, true},
      {"! a\n# b\n/ c\n", -1, kReadLineEof, false},
      {"", -1, kReadLineEof, false},
      {"0 0 0 Si\n1 1 1 Si\x1A"
       "2 2 2 Si\n",
       0, kReadLineEof, false},
      {"0 0 0 Si\n" + std::string(255, '1') + "\n1 1 1 Si\n", 0, kReadLineTooLong, false},
      {"0 0 0 Si\n1 1 1 " + std::string(248, 'S') + "\n", 1, kReadLineEof, false},  // 254 characters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 60));
    // Each case needs an empty scene, or the atoms and species of the case before could hide a
    // wrong result.
    resetScene();
    const AtomLoadResult r = loadAtomBytes(c.bytes);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(scene().lastAtom, c.lastAtom);
    EXPECT_EQ(r.endCode, c.endCode);
    EXPECT_EQ(r.lastLineFailed, c.lastLineFailed);
    EXPECT_FALSE(r.atomLimitReached);
    EXPECT_FALSE(r.speciesLimitReached);
  }
}

// A second load replaces the atoms but keeps the species indices: Si stays 0, O stays 1 and Ge is
// appended as 2, although Ge comes first in the new file. Values set by hand between loads, such
// as fillR[1], survive.
TEST_F(AtomFileTest, SecondLoadKeepsSpeciesAndAppendsNewOnes) {
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  scene().fillR[1] = 17;
  loadAtomBytes("0 0 0 Ge\n1 0 0 O\n2 0 0 Si\n");
  EXPECT_EQ(scene().lastSpecies, 2);
  EXPECT_EQ(scene().lastAtom, 2);
  EXPECT_EQ(speciesOf(0), "Ge");
  EXPECT_EQ(scene().atomSpecies[0], 2);
  EXPECT_EQ(scene().atomSpecies[1], 1);
  EXPECT_EQ(scene().atomSpecies[2], 0);
  EXPECT_EQ(scene().fillR[1], 17);
}

TEST_F(AtomFileTest, LoadFromFileEqualsLoadFromMemory) {
  const std::string bytes = "# x\r\n1 2 3 Si\r\n4,5,6,O\r\n\r\n";
  TempFile file(bytes);
  const AtomLoadResult a = loadAtomFile(file.path());
  // Copied before the reset, since the second load writes to the same scene.
  const std::vector<double> x = {scene().atomX[0], scene().atomX[1]};
  resetScene();
  const AtomLoadResult b = loadAtomBytes(bytes);
  EXPECT_TRUE(a.opened);
  EXPECT_EQ(a.endCode, b.endCode);
  EXPECT_EQ(a.lastLineFailed, b.lastLineFailed);
  EXPECT_TRUE(a.lastLineFailed);
  EXPECT_EQ(scene().lastAtom, 1);
  EXPECT_EQ(x[0], scene().atomX[0]);
  EXPECT_EQ(x[1], scene().atomX[1]);
  EXPECT_EQ(scene().atomZ[1], 6.0);
}

// The file has to be opened before the old atoms are cleared, so a wrong path costs nothing.
TEST_F(AtomFileTest, FailedOpenChangesNothing) {
  loadAtomBytes("0 0 0 Si\n1 0 0 O\n");
  const AtomLoadResult r = loadAtomFile("/nonexistent/a.xyz");
  EXPECT_FALSE(r.opened);
  EXPECT_EQ(scene().lastAtom, 1);
}

TEST_F(AtomFileTest, StopsAtTheSpeciesCapacity) {
  std::string bytes;
  for (int i = 0; i < kSpeciesCapacity; ++i) bytes += "0 0 0 s" + std::to_string(i) + "\n";
  // The table is full here. s7 is known and still gives an atom, "new" ends the reading, and the
  // line with s1 is not read although its species is known.
  bytes += "1 1 1 s7\n1 1 1 new\n2 2 2 s1\n";
  const AtomLoadResult r = loadAtomBytes(bytes);
  EXPECT_TRUE(r.speciesLimitReached);
  EXPECT_FALSE(r.atomLimitReached);
  EXPECT_EQ(r.endCode, kReadLineEof);
  EXPECT_EQ(scene().lastAtom, kSpeciesCapacity);  // the atoms up to the new species
  EXPECT_EQ(scene().lastSpecies, kSpeciesCapacity - 1);
}

// The limit is reported only when an atom finds no room. A file that fills the arrays exactly,
// even with an empty line behind, does not set it.
TEST_F(AtomFileTest, StopsAtTheAtomCapacity) {
  std::string exact;
  exact.reserve(static_cast<std::size_t>(kAtomCapacity) * 9 + 32);
  for (int i = 0; i < kAtomCapacity; ++i) exact += "1 2 3 Si\n";
  {
    SCOPED_TRACE("exactly full, then an empty line");
    const AtomLoadResult r = loadAtomBytes(exact + "\n");
    EXPECT_FALSE(r.atomLimitReached);
    EXPECT_TRUE(r.lastLineFailed);
    EXPECT_EQ(r.endCode, kReadLineEof);
    EXPECT_EQ(scene().lastAtom, kAtomCapacity - 1);
  }
  {
    SCOPED_TRACE("one atom more");
    // The comment line must not trip the limit. The O atom does, and its species stays out, so the
    // check for room comes before the name is added.
    const AtomLoadResult r = loadAtomBytes(exact + "# c\n4 5 6 O\n7 8 9 O\n");
    EXPECT_TRUE(r.atomLimitReached);
    EXPECT_EQ(r.endCode, kReadLineEof);
    EXPECT_EQ(scene().lastAtom, kAtomCapacity - 1);
    EXPECT_EQ(scene().lastSpecies, 0);  // the surplus atom's species is not added
    EXPECT_LE(scene().atomX.size(), static_cast<std::size_t>(kAtomCapacity));
  }
}

// Random byte soup of the characters that matter must load without trouble and keep
// the invariant that every atom's species exists.
TEST_F(AtomFileTest, RandomBytesKeepTheInvariants) {
  std::mt19937 rng(7);
  const char alphabet[] = "0123456789 .,\t\r\n\x1A\0eEdD+-#cCabSiO";
  // sizeof counts the literal's closing NUL and the upper bound is inclusive, hence minus 2. The
  // NUL inside the alphabet can still be picked.
  std::uniform_int_distribution<int> pick(0, sizeof alphabet - 2);
  for (int round = 0; round < 300; ++round) {
    resetScene();
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += alphabet[pick(rng)];
    const AtomLoadResult r = loadAtomBytes(bytes);
    ASSERT_TRUE(r.opened);
    // Does not run when no atom was read, as lastAtom is then -1.
    for (int i = 0; i <= scene().lastAtom; ++i) {
      ASSERT_GE(scene().atomSpecies[i], 0);
      ASSERT_LE(scene().atomSpecies[i], scene().lastSpecies);
    }
  }
}

}  // namespace

namespace {

// Loads the example files from the source tree and compares their counts. It stands outside the
// fixture, so it resets the scene itself for each file.
TEST(ExampleFiles, LoadCompletely) {
  struct Case {
    const char* file;
    int atoms;
    int species;
  } cases[] = {{"si_crystal.xyz", 64, 1}, {"nacl_crystal.xyz", 64, 2}, {"water_box.dat", 81, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    resetScene();
    const AtomLoadResult r = loadAtomFile(std::string(ZELTO_SOURCE_DIR) + "/examples/" + c.file);
    EXPECT_TRUE(r.opened);
    EXPECT_EQ(r.endCode, kReadLineEof);
    // Also means that no file ends with an empty line, which would count as a failed one.
    EXPECT_FALSE(r.lastLineFailed);
    EXPECT_EQ(scene().lastAtom + 1, c.atoms);
    EXPECT_EQ(scene().lastSpecies + 1, c.species);
  }
}

}  // namespace
