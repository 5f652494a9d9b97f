/*
 * Checks saving a picture under a name whose extension picks the format: first the lookup from
 * file name to format row alone, then whole saves into a scratch folder. The fixture loads a fixed
 * scene before each test, and the expected text is generated by the writers at the time of
 * comparison instead of being stored. Failures are provoked through the file system, and the
 * messages of successive saves gather in one list.
 */
#include "render/save_as.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "model/message.h"
#include "render/export_table.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "two_atom_scene.h"

namespace {

TEST(SaveAsTest, ExtensionChoosesTheWriter) {
  const struct {
    const char* name;
    const char* extension;  // of the row chosen, "" for none
  } cases[] = {
      {"picture.emf", "emf"},
      {"PICTURE.EPS", "eps"},
      {"picture.Ps", "ps"},
      {"picture.emf.ps", "ps"},  // the last dot counts
      {"picture.ps.emf", "emf"},
      {"picture.nGp", "ngp"},
      {"picture", ""},
      {"picture.", ""},
      {"picture.epsx", ""},
      {"picture.png", "png"},
      {"picture.SVG", "svg"},
      {"picture.svgz", "svgz"},
      {"picture.Svgz", "svgz"},
      {"picture.svg.gz", ""},
      {"picture.pdf", "pdf"},
      {"picture.jpg", ""},
      {"/home/u/my.eps/picture", ""},  // a dot in a folder is no extension
      {"/home/u/dir.x/picture.ngp", "ngp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ExportFormat* row = exportFormatForFileName(c.name);
    // A null row counts as "", so a name without a format is compared like the others.
    EXPECT_STREQ(row ? row->extension : "", c.extension) << c.name;
  }
}

class SaveAsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadTwoAtomScene();
    // The process id keeps test programs running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("zelto_saveas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string read(const char* name) {
    std::ifstream in(dir_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string path(const char* name) { return (dir_ / name).string(); }
  std::filesystem::path dir_;
  std::vector<Message> messages_;
};

TEST_F(SaveAsFileTest, WritesByExtensionAndTitlesPostScriptWithTheBareName) {
  ASSERT_TRUE(saveAsByExtension(path("Scene 1.EPS"), messages_));
  EXPECT_EQ(read("Scene 1.EPS"), postScriptText("Scene 1.EPS"));
  ASSERT_TRUE(saveAsByExtension(path("scene.ngp"), messages_));
  EXPECT_EQ(read("scene.ngp"), ngraphScriptText());
  ASSERT_TRUE(saveAsByExtension(path("scene.emf"), messages_));
  // The length is given because the literal holds zero bytes: without it the string would end
  // after the first byte.
  EXPECT_EQ(read("scene.emf").substr(0, 4), std::string("\x01\0\0\0", 4));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(SaveAsFileTest, UnknownExtensionWritesNothingAndSaysNothing) {
  EXPECT_FALSE(saveAsByExtension(path("picture"), messages_));
  EXPECT_FALSE(saveAsByExtension(path("picture.jpg"), messages_));
  EXPECT_TRUE(messages_.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(SaveAsFileTest, MetafileThatCannotBeWrittenIsReported) {
  EXPECT_FALSE(saveAsByExtension(path("missing/scene.emf"), messages_));
  // The temporary stream closes at the end of this statement, so the old contents are on disk
  // before the limit starts.
  std::ofstream(dir_ / "old.emf", std::ios::binary) << "old contents";
  {
    const FileSizeLimit full(100);
    EXPECT_FALSE(saveAsByExtension(path("old.emf"), messages_));
  }
  // A failed save must leave the file that was there before untouched.
  EXPECT_EQ(read("old.emf"), "old contents");
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].caption, "Warning !");
  EXPECT_EQ(messages_[0].text, "Enhanced Meta File Open failed !");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(messages_[1].text.rfind("Enhanced Meta File Write failed !", 0), 0u) << messages_[1].text;
}

}  // namespace
