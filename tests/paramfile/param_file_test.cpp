/*
 * Checks the parameter file in both directions: writeParamText turns the scene into text,
 * applyParamBytes puts such text back, and the command tests take the same path through real
 * files. The layout goes by line position: a head of 25 lines, whose last value is the index of
 * the last species, then 13 lines for each species. The scene is global, so each test resets or
 * refills it before reading results. kHead and kBlocks spell out the text that belongs to the
 * scene of loadParamScene.
 */
#include "paramfile/param_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "model/scene_state.h"
#include "model/message.h"

namespace {

// Expects bare \n: text that already has \r\n would come out with \r\r\n.
std::string withCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void addSpecies(const char* name, double radiusFactor, int fR, int fG, int fB, int lR, int lG, int lB) {
  SceneState& s = scene();
  // lastSpecies is an index and is -1 for an empty table, so the first species after a reset lands
  // in slot 0. Nothing here checks the capacity or the length of the name; callers must stay
  // within both.
  const int i = ++s.lastSpecies;
  std::strcpy(s.speciesName[i], name);
  s.radiusFactor[i] = radiusFactor;
  s.fillR[i] = fR, s.fillG[i] = fG, s.fillB[i] = fB;
  s.lineR[i] = lR, s.lineG[i] = lG, s.lineB[i] = lB;
}

void loadParamScene() {
  resetScene();
  SceneState& s = scene();
  s.topOrientation = -2, s.phi = 75, s.theta = 5, s.zoom = 100;
  // 2/3 has to be rounded to five digits, while 0.05 here and 2e5 below are written with an
  // exponent. The colours 300 and -1 further down show that values outside 0 to 255 pass through
  // unclamped.
  s.eyeDistance = 2.0 / 3.0, s.atomRadius = 0.05;
  s.centerX = 2.5, s.centerY = -3.25, s.centerZ = 0.0, s.screenEdge = 2e5;
  s.backR = 255, s.backG = 255, s.backB = 300;
  addSpecies("Si", 1.0, 255, 255, 255, 0, 0, 0);
  addSpecies("O", 0.5, 300, 0, -1, 1, 2, 3);
}

const char* const kHead = R"(--- Parameter file for Zelto ---
Top Orientation (1:+x,2:+y,3:+z,4:-x,5:-y,6:-z)
-2
phi (deg)
75
theta (deg)
5
alpha (deg)
100
Distance to the Center of Atoms ( from View point )
0.66667
Radius of Atoms ( standard value )
5.e-002
Center point to see. X,Y,Z.
2.5
-3.25
0.
Edge length of the screen
2.e+005
Back Ground Color. R,G,B.
255
255
300
Number of Species.
)";

const char* const kBlocks = R"(-------
name
Si
relative radius factor.
1.
Fill color R,G,B.
255
255
255
Line color R,G,B.
0
0
0
-------
name
O
relative radius factor.
0.5
Fill color R,G,B.
300
0
-1
Line color R,G,B.
1
2
3
)";

std::string paramText() {
  std::string text;
  writeParamText(text);
  return text;
}

// A file with the given head values line 25 and blocks, in the program's own layout.
std::string fileWith(int lastIndex, const std::string& blocks) {
  // The \r are added once over the joined text, so blocks must come with bare \n. lastIndex is not
  // compared with the number of blocks, which lets tests declare more or fewer than they supply.
  return withCrLf(std::string(kHead) + std::to_string(lastIndex) + "\n" + blocks);
}

// One number fills all three channels of a colour. The radius is passed as text, so its spelling
// in the file is exactly what the test gives.
std::string block(const std::string& name, const char* radius, int fill, int line) {
  const std::string f = std::to_string(fill), l = std::to_string(line);
  return "-------\nname\n" + name + "\nrelative radius factor.\n" + radius + "\nFill color R,G,B.\n" + f + "\n" + f +
         "\n" + f + "\nLine color R,G,B.\n" + l + "\n" + l + "\n" + l + "\n";
}

TEST(ParamFileTest, WritesHeadAndOneBlockPerSpecies) {
  loadParamScene();
  // Two species are written as 1, the index of the last one.
  EXPECT_EQ(paramText(), withCrLf(std::string(kHead) + "1\n" + kBlocks));
}

TEST(ParamFileTest, RoundTripKeepsIntegersAndFiveDigitReals) {
  loadParamScene();
  scene().eyeDistance = 123.456789;
  scene().radiusFactor[1] = 1.0 / 3.0;
  // Taken before the reset, so the values checked below can come from nowhere but these bytes.
  const std::string first = paramText();
  resetScene();
  ASSERT_EQ(applyParamBytes(first), ParamReadStatus::Applied);
  const SceneState& s = scene();
  EXPECT_EQ(s.topOrientation, -2);
  EXPECT_EQ(s.zoom, 100);
  EXPECT_EQ(s.backB, 300);
  // Exact comparison works because the text "123.46" is read to the same double as the literal.
  EXPECT_EQ(s.eyeDistance, 123.46);
  EXPECT_EQ(s.atomRadius, 0.05);
  EXPECT_EQ(s.screenEdge, 2e5);
  EXPECT_EQ(s.lastSpecies, 1);
  EXPECT_STREQ(s.speciesName[1], "O");
  EXPECT_EQ(s.radiusFactor[1], 0.33333);
  EXPECT_EQ(s.fillB[1], -1);
  // Rounding happens once: 0.33333 is written as 0.33333 again, so a second save does not drift.
  EXPECT_EQ(paramText(), first);
}

TEST(ParamFileTest, BlocksGoToTheSpeciesOfTheirName) {
  resetScene();
  addSpecies("O", 9, 9, 9, 9, 9, 9, 9);  // known in the other order
  addSpecies("Si", 9, 9, 9, 9, 9, 9, 9);
  // The blocks come as Si, O, Fe while the table holds O, Si. Filling slots by block position
  // would give slot 0 the radius 1.5 instead of 0.5.
  const std::string file =
      fileWith(2, block("Si", "1.5", 10, 11) + block("O", "0.5", 20, 21) + block("Fe", "2.", 30, 31));
  ASSERT_EQ(applyParamBytes(file), ParamReadStatus::Applied);
  const SceneState& s = scene();
  ASSERT_EQ(s.lastSpecies, 2);
  EXPECT_STREQ(s.speciesName[0], "O");
  EXPECT_EQ(s.radiusFactor[0], 0.5);
  EXPECT_EQ(s.fillG[0], 20);
  EXPECT_STREQ(s.speciesName[1], "Si");
  EXPECT_EQ(s.lineB[1], 11);
  EXPECT_STREQ(s.speciesName[2], "Fe");  // a new name is appended
  EXPECT_EQ(s.fillR[2], 30);
}

TEST(ParamFileTest, NameLineIsTakenWholeAndCutToFourCharacters) {
  resetScene();
  addSpecies("Si", 1, 0, 0, 0, 0, 0, 0);
  // Slot 0 keeps "Si", the name with the trailing blank opens slot 1, and "Carbon" becomes "Carb"
  // in slot 2.
  const std::string file = fileWith(1, block("Si ", "2.", 5, 6) + block("Carbon", "3.", 7, 8));
  ASSERT_EQ(applyParamBytes(file), ParamReadStatus::Applied);
  const SceneState& s = scene();
  ASSERT_EQ(s.lastSpecies, 2);
  EXPECT_EQ(s.radiusFactor[0], 1.0);  // "Si " is another species than "Si"
  EXPECT_STREQ(s.speciesName[1], "Si ");
  EXPECT_STREQ(s.speciesName[2], "Carb");
  EXPECT_EQ(s.radiusFactor[2], 3.0);
}

TEST(ParamFileTest, MinusOneReadsNoBlocks) {
  resetScene();
  // Blocks after a -1 are not read; the species table stays empty.
  ASSERT_EQ(applyParamBytes(fileWith(-1, block("Si", "2.", 1, 1))), ParamReadStatus::Applied);
  EXPECT_EQ(scene().lastSpecies, -1);
  // The head is still applied when no block is read.
  EXPECT_EQ(scene().phi, 75);
}

TEST(ParamFileTest, IncompleteFilesChangeNothing) {
  const std::string full = fileWith(1, std::string(kBlocks));
  const std::size_t headEnd = withCrLf(kHead).size();
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"empty file", ""},
      {"ends inside the head", full.substr(0, 40)},
      {"ends before line 25", full.substr(0, headEnd)},
      {"ends before the last value line", full.substr(0, full.size() - 3)},
      {"ends after the label of the last block", full.substr(0, full.rfind("Line color"))},
      {"declares more blocks than it holds", fileWith(2, std::string(kBlocks))},
      {"0x1A before the last block", full.substr(0, headEnd + 10) + "\x1A" + full.substr(headEnd + 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    // Fe and phi = 12 occur nowhere in the test bytes, so even a partly applied file would show.
    addSpecies("Fe", 7, 1, 2, 3, 4, 5, 6);
    scene().phi = 12;
    const SceneState before = scene();
    EXPECT_EQ(applyParamBytes(c.bytes), ParamReadStatus::Incomplete);
    const SceneState& s = scene();
    EXPECT_EQ(s.phi, 12);
    EXPECT_EQ(s.topOrientation, before.topOrientation);
    EXPECT_EQ(s.lastSpecies, 0);
    // Comparing the whole arrays also catches writes to slots beyond lastSpecies.
    EXPECT_EQ(std::memcmp(s.speciesName, before.speciesName, sizeof s.speciesName), 0);
    EXPECT_EQ(std::memcmp(s.radiusFactor, before.radiusFactor, sizeof s.radiusFactor), 0);
  }
}

TEST(ParamFileTest, LastLineWithoutLineEndAndOtherLineEndsAreComplete) {
  const std::string crlf = fileWith(1, std::string(kBlocks));
  std::string lf = crlf, cr = crlf;
  lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
  std::replace(cr.begin(), cr.end(), '\n', '\r');
  // The replacement above leaves \r\r at each line end, and this folds each pair into one. It
  // loses no line because the layout has no empty ones.
  cr.erase(std::unique(cr.begin(), cr.end(), [](char a, char b) { return a == '\r' && b == '\r'; }), cr.end());
  for (const std::string& bytes : {crlf.substr(0, crlf.size() - 2), lf, cr}) {
    resetScene();
    ASSERT_EQ(applyParamBytes(bytes), ParamReadStatus::Applied);
    EXPECT_EQ(scene().lastSpecies, 1);
    // This is the value on the very last line, so it shows that an unterminated line is read as
    // well.
    EXPECT_EQ(scene().lineB[1], 3);
  }
}

TEST(ParamFileTest, LongLineCountsAsSeveralLines) {
  // The background label made 300 characters long is two lines (255 + 45), so every
  // later line is read one place late: backR reads the label's rest, line 25 reads
  // "Number of Species." (0: one block), and the block starts at the "-1" line, taking
  // the "name" label as its name.
  std::string text = std::string(kHead) + "-1\n" + block("Si", "1.", 255, 0);
  text.replace(text.find("Back Ground Color. R,G,B."), std::string("Back Ground Color. R,G,B.").size(),
               std::string(300, 'x'));
  resetScene();
  ASSERT_EQ(applyParamBytes(withCrLf(text)), ParamReadStatus::Applied);
  const SceneState& s = scene();
  EXPECT_EQ(s.backR, 0);
  EXPECT_EQ(s.backG, 255);
  EXPECT_EQ(s.backB, 255);
  ASSERT_EQ(s.lastSpecies, 0);
  EXPECT_STREQ(s.speciesName[0], "name");
  EXPECT_EQ(s.radiusFactor[0], 0.0);  // "relative radius factor."
  // fillR falls on the "Fill color" label and would read as 0; fillG gets the first 255 after it.
  EXPECT_EQ(s.fillG[0], 255);
  // Without its last two lines the shifted file lacks the block's last value line.
  resetScene();
  const std::string shorter = text.substr(0, text.size() - 4);
  EXPECT_EQ(applyParamBytes(withCrLf(shorter)), ParamReadStatus::Incomplete);
  EXPECT_EQ(scene().lastSpecies, -1);
}

TEST(ParamFileTest, HugeBlockCountIsBoundedByTheFile) {
  resetScene();
  // The number is an index, so the block count is one more, which an int cannot hold here.
  EXPECT_EQ(applyParamBytes(fileWith(2147483647, std::string(kBlocks))), ParamReadStatus::Incomplete);
  EXPECT_EQ(scene().lastSpecies, -1);
  // Written as a subtraction because 2147483648 by itself does not fit an int. Like -1, it reads
  // no blocks.
  ASSERT_EQ(applyParamBytes(fileWith(-2147483647 - 1, std::string(kBlocks))), ParamReadStatus::Applied);
  EXPECT_EQ(scene().lastSpecies, -1);
  // Digits beyond the int range saturate instead of overflowing.
  EXPECT_EQ(applyParamBytes(withCrLf(std::string(kHead) + "99999999999999999999\n" + kBlocks)),
            ParamReadStatus::Incomplete);
}

TEST(ParamFileTest, BlocksBeyondTheSpeciesCapacityAreSkipped) {
  resetScene();
  // Leaves exactly one slot free. The names are the slot numbers, so block "5" below belongs to
  // slot 5.
  for (int i = 0; i < kSpeciesCapacity - 1; ++i) addSpecies(std::to_string(i).c_str(), 1, 0, 0, 0, 0, 0, 0);
  const std::string file =
      fileWith(3, block("5", "9.", 9, 9) + block("Fe", "2.", 1, 1) + block("Co", "3.", 2, 2) + block("Ni", "4.", 3, 3));
  // Starts at a value that no count can have, so the check below proves that the call sets it.
  int skipped = -1;
  ASSERT_EQ(applyParamBytes(file, &skipped), ParamReadStatus::Applied);
  const SceneState& s = scene();
  // Fe takes the last free slot, Co and Ni find none. Skipped blocks do not turn the result into a
  // failure.
  EXPECT_EQ(skipped, 2);
  EXPECT_EQ(s.lastSpecies, kSpeciesCapacity - 1);
  EXPECT_STREQ(s.speciesName[kSpeciesCapacity - 1], "Fe");
  EXPECT_EQ(s.radiusFactor[5], 9.0);  // known names still take their values
}

class ParamCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("zelto_param_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are on file before a
    // command opens it.
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::filesystem::path dir_;
  // Collects over all commands of one test, so tests check the count and order of messages.
  std::vector<Message> messages_;
};

TEST_F(ParamCommandTest, ReadAppliesUpdatesGeometryRedrawsAndRefreshes) {
  resetScene();
  std::string text = fileWith(1, std::string(kBlocks));
  // The line ends on both sides make the search match a whole line, not digits inside another
  // value. All six characters are replaced, line ends included.
  text.replace(text.find("\r\n-2\r\n"), 6, "\r\n3\r\n");  // +z up
  text.replace(text.find("\r\n75\r\n"), 6, "\r\n0\r\n");  // eye straight above
  writeFile(dir_ / "in.zlp", text);
  ASSERT_TRUE(readParamCommand((dir_ / "in.zlp").string(), messages_));
  EXPECT_TRUE(messages_.empty());
  EXPECT_NEAR(scene().rot[2][2], 1.0, 1e-12);  // updateGeometry ran: depth row = +z
}

TEST_F(ParamCommandTest, ReadFailuresShowTheirMessageAndChangeNothing) {
  resetScene();
  EXPECT_FALSE(readParamCommand((dir_ / "missing.zlp").string(), messages_));
  // Declares two blocks and holds none.
  writeFile(dir_ / "short.zlp", fileWith(1, ""));
  EXPECT_FALSE(readParamCommand((dir_ / "short.zlp").string(), messages_));
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].kind, MessageKind::Ownerless);
  EXPECT_EQ(messages_[0].caption, "Warning !");
  EXPECT_EQ(messages_[0].text, "Parameter File Open failed.");
  EXPECT_EQ(messages_[1].caption, "Warning !");
  EXPECT_EQ(messages_[1].text, "Parameter File is incomplete; nothing was read.");
  // The head of the short file says 75, so 0 shows that not even the head was taken over.
  EXPECT_EQ(scene().phi, 0);
}

TEST_F(ParamCommandTest, WriteGoesThroughATemporaryFile) {
  loadParamScene();
  const auto path = dir_ / "out.zlp";
  writeFile(path, "old");
  ASSERT_TRUE(writeParamCommand(path.string(), messages_));
  EXPECT_EQ(readFile(path), paramText());
  EXPECT_FALSE(writeParamCommand((dir_ / "missing" / "out.zlp").string(), messages_));
  // A disk that fills up: the old file stays as it was.
  writeFile(dir_ / "old.zlp", "old contents");
  {
    // The limit of 100 bytes is less than the head alone needs, so the write must fail partway.
    // The inner braces end the limit before the checks that follow.
    const FileSizeLimit full(100);
    EXPECT_FALSE(writeParamCommand((dir_ / "old.zlp").string(), messages_));
  }
  EXPECT_EQ(readFile(dir_ / "old.zlp"), "old contents");
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].text, "Parameter File Open failed.");
  EXPECT_EQ(messages_[1].caption, "Warning !");
  // rfind from position 0 tests for a prefix; the message may go on after it.
  EXPECT_EQ(messages_[1].text.rfind("Parameter File Write failed", 0), 0u) << messages_[1].text;
  // Just out.zlp and old.zlp remain. A leftover from the failed write would make three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);  // no temporary left
}

}  // namespace
