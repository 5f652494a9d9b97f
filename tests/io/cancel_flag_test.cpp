#include "io/cancel_flag.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "io/safe_file_writer.h"

namespace fs = std::filesystem;

namespace {

TEST(CancelFlag, TheFirstOfCancelAndThePointOfNoReturnWins) {
  CancelFlag early;
  EXPECT_TRUE(early.requestCancel());
  EXPECT_TRUE(early.requestCancel());
  EXPECT_FALSE(early.passPointOfNoReturn());
  EXPECT_TRUE(early.cancelled());
  CancelFlag late;
  EXPECT_TRUE(late.passPointOfNoReturn());
  EXPECT_FALSE(late.requestCancel());
  EXPECT_FALSE(late.cancelled());
  // The flag is this thread's only: another thread sees none.
  const ScopedCancelFlag current(early);
  EXPECT_EQ(currentCancelFlag(), &early);
  const CancelFlag* seen = &early;
  std::thread([&] { seen = currentCancelFlag(); }).join();
  EXPECT_EQ(seen, nullptr);
}

TEST(CancelFlag, ACancelledWriteLeavesTheOldFileAndNoTemporaryFile) {
  const fs::path dir = fs::temp_directory_path() / ("zelto_cancel_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path target = dir / "picture.eps";
  std::ofstream(target) << "the earlier picture";
  CancelFlag flag;
  {
    const ScopedCancelFlag current(flag);
    SafeFileWriter file;
    ASSERT_TRUE(file.open(target.string()));
    file.write(std::string(1 << 20, 'x'));  // a first chunk is out
    flag.requestCancel();                   // Cancel, halfway through
    file.write(std::string(1 << 20, 'y'));
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), "cancelled");
  }
  std::ifstream in(target);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), "the earlier picture");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);  // no temporary file
  // Without a cancel the same writer replaces the file.
  CancelFlag calm;
  const ScopedCancelFlag current(calm);
  EXPECT_TRUE(writeFileSafely(target.string(), "new"));
  EXPECT_FALSE(calm.requestCancel());  // too late: the file was renamed over the old one
  fs::remove_all(dir);
}

}  // namespace
