/*
 * Runs writeFileSafely on real files and checks what is left on disk: links, a pipe and permission
 * bits. Tests of the fixture work in one temporary directory, made before each test and deleted
 * after it, so none sees files of another. The last test needs no file and checks errorText alone.
 */
#include "io/safe_file_writer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class SafeFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's files.
    dir_ = fs::temp_directory_path() / ("zelto_safe_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path dir_;
};

TEST_F(SafeFileWriterTest, ALinkKeepsBeingALinkAndItsFileIsReplaced) {
  const fs::path real = dir_ / "real.txt", link = dir_ / "link.txt";
  std::ofstream(real) << "old";
  // The target counts from the link's folder; a writer taking it from the working directory would
  // miss real.txt.
  fs::create_symlink("real.txt", link);  // relative, as links usually are
  ASSERT_TRUE(writeFileSafely(link.string(), "new"));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(real), "new");
  // A link to a file that does not exist yet creates that file.
  const fs::path dangling = dir_ / "dangling.txt";
  fs::create_symlink(dir_ / "later.txt", dangling);
  ASSERT_TRUE(writeFileSafely(dangling.string(), "made"));
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(read(dir_ / "later.txt"), "made");
}

TEST_F(SafeFileWriterTest, APipeWithoutReaderFailsAtOnce) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  // A plain open for writing waits on a pipe until a reader comes, so a blocking open would hang
  // here.
  EXPECT_FALSE(writeFileSafely(fifo.string(), "x", &error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(error.rfind("cannot open the file: ", 0), 0u) << error;
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST_F(SafeFileWriterTest, NewFilesGetTheUsualModeAndOldFilesKeepTheirs) {
  // umask returns the mask it replaces. If that was 077, fresh.txt must come out as 0600 although
  // 022 is in force during the writes.
  const mode_t mask = ::umask(022);
  const fs::path fresh = dir_ / "fresh.txt", kept = dir_ / "kept.txt";
  std::ofstream(kept) << "old";
  ::chmod(kept.c_str(), 0640);
  ASSERT_TRUE(writeFileSafely(fresh.string(), "a"));
  ASSERT_TRUE(writeFileSafely(kept.string(), "b"));
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);  // the umask the program started with
  ASSERT_EQ(::stat(kept.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(read(kept), "b");
}

TEST(ErrorText, IsTheSystemsText) { EXPECT_EQ(errorText(ENOSPC), "No space left on device"); }

}  // namespace
