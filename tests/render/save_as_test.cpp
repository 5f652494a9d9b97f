#include "render/save_as.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_size_limit.h"
#include "model/message.h"
#include "render/ngraph_script.h"
#include "render/postscript_file.h"
#include "two_atom_scene.h"

namespace {

TEST(SaveAsTest, ExtensionChoosesTheWriter) {
  const struct {
    const char* name;
    ExportKind kind;
  } cases[] = {
      {"picture.emf", ExportKind::Emf},
      {"PICTURE.EPS", ExportKind::PostScript},
      {"picture.Ps", ExportKind::PostScript},
      {"picture.emf.ps", ExportKind::PostScript},  // the last dot counts
      {"picture.ps.emf", ExportKind::Emf},
      {"picture.nGp", ExportKind::Ngraph},
      {"picture", ExportKind::Unknown},
      {"picture.", ExportKind::Unknown},
      {"picture.epsx", ExportKind::Unknown},
      {"picture.png", ExportKind::Png},
      {"picture.SVG", ExportKind::Svg},
      {"picture.svgz", ExportKind::Svgz},
      {"picture.Svgz", ExportKind::Svgz},
      {"picture.svg.gz", ExportKind::Unknown},
      {"picture.pdf", ExportKind::Pdf},
      {"picture.jpg", ExportKind::Unknown},
      {"/home/u/my.eps/picture", ExportKind::Unknown},  // a dot in a folder is no extension
      {"/home/u/dir.x/picture.ngp", ExportKind::Ngraph},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(exportKindForFileName(c.name), c.kind);
  }
}

class SaveAsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    loadTwoAtomScene();
    dir_ = std::filesystem::temp_directory_path() / ("zelto_saveas_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir_);
  }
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
  std::ofstream(dir_ / "old.emf", std::ios::binary) << "old contents";
  {
    const FileSizeLimit full(100);
    EXPECT_FALSE(saveAsByExtension(path("old.emf"), messages_));
  }
  EXPECT_EQ(read("old.emf"), "old contents");
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0].caption, "Warning !");
  EXPECT_EQ(messages_[0].text, "Enhanced Meta File Open failed !");
  EXPECT_EQ(messages_[1].text.rfind("Enhanced Meta File Write failed !", 0), 0u) << messages_[1].text;
}

}  // namespace
