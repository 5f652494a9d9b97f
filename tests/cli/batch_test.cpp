// Batches of frames: tasks that share a selection (--task-index, --task-count) write
// exactly what one run over the whole selection writes, --skip-existing leaves written
// outputs alone, and a frame that fails fails the run without stopping it.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "tests/support/headless_folder_test.h"

namespace fs = std::filesystem;

namespace {

class BatchTest : public HeadlessFolderTest {
 protected:
  HeadlessOutcome run(std::vector<std::string> args) {
    resetScene();  // each run starts as the program does
    return HeadlessFolderTest::run(std::move(args));
  }
  // The bytes of every file of the folder except the inputs, by name.
  std::map<std::string, std::string> outputs() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      if (name != "t.xyz" && name.find('.') != std::string::npos) files[name] = read(name);
    }
    return files;
  }
  void clearOutputs() const {
    for (const auto& entry : fs::directory_iterator(dir_))
      if (entry.path().filename() != "t.xyz") fs::remove(entry.path());
  }
};

// Frame k (from 1): four atoms that move with k; a fifth species, Cl, only in frames 4
// and 9, so that a task's species table holds it only when the frames before its block
// were read.
std::string frameText(int k) {
  std::string text = k == 4 || k == 9 ? "5\nt\nCl 2 2 2\n" : "4\nt\n";
  for (int i = 0; i < 4; ++i)
    text += std::string(i % 2 ? "H " : "O ") + std::to_string(i * 1.5 + 0.1 * k) + " " + std::to_string(i % 2) + " " +
            std::to_string(0.05 * k) + "\n";
  return text;
}

std::string trajectory(int frames) {
  std::string text;
  for (int k = 1; k <= frames; ++k) text += frameText(k);
  return text;
}

TEST_F(BatchTest, TasksTogetherWriteWhatOneRunWrites) {
  write("t.xyz", trajectory(11));
  const struct {
    const char* frames;
    std::size_t tasks;
  } cases[] = {{"1:end", 3}, {"2:end:3", 2}, {"1:11", 4}, {"3:10:2", 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.frames) + " in " + std::to_string(c.tasks) + " tasks");
    const std::vector<std::string> common = {"--frames",      c.frames,          "--size",   "60x40",
                                             "--export",      path("p%02d.png"), "--export", path("e%d.eps"),
                                             "--write-param", path("v%d.zlp")};
    std::vector<std::string> args = common;
    args.push_back(path("t.xyz"));
    ASSERT_EQ(run(args).status, 0);
    const std::map<std::string, std::string> whole = outputs();
    clearOutputs();
    for (std::size_t task = 0; task < c.tasks; ++task) {
      args = common;
      args.insert(args.end(),
                  {"--task-index", std::to_string(task), "--task-count", std::to_string(c.tasks), path("t.xyz")});
      const HeadlessOutcome outcome = run(args);
      EXPECT_EQ(outcome.status, 0) << outcome.err;
    }
    EXPECT_EQ(outputs(), whole);  // the same files, byte for byte
    clearOutputs();
  }

  // The lines of task 1 of 3 over frames 1 to 11 (11 frames: blocks of 4, 4, 3).
  const HeadlessOutcome outcome = run({"--frames", "1:end", "--task-index", "1", "--task-count", "3", "--export",
                                       path("p%02d.xyz"), "--write-param", path("v%d.zlp"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 0);
  std::string lines;
  for (int k = 5; k <= 8; ++k)
    lines += "frame " + std::to_string(k) + " of 11: " + path((k < 10 ? "p0" : "p") + std::to_string(k) + ".xyz") +
             ", " + path("v" + std::to_string(k) + ".zlp") + "\n";
  EXPECT_EQ(outcome.err, lines);
  // More tasks than frames: the tasks beyond have nothing to do.
  clearOutputs();
  EXPECT_EQ(
      run({"--frames", "2:3", "--task-index", "2", "--task-count", "3", "--export", path("x%d.xyz"), path("t.xyz")})
          .status,
      0);
  EXPECT_TRUE(outputs().empty());
}

TEST_F(BatchTest, SkipExistingLeavesWrittenOutputsAndReadsNoFrameItNeedsNot) {
  write("t.xyz", trajectory(5));
  const std::vector<std::string> args = {"--frames",      "1:5",      "--skip-existing", "--export",
                                         path("f%d.xyz"), "--export", path("p%d.eps"),   path("t.xyz")};
  ASSERT_EQ(run(args).status, 0);
  const std::map<std::string, std::string> first = outputs();
  // A run that stopped: one picture missing, one file that must not be touched.
  fs::remove(dir_ / "p3.eps");
  write("f2.xyz", "kept\n");
  // Frame 5 can no longer be read; its outputs exist, so it is not read at all.
  std::string broken = trajectory(5);
  broken.replace(broken.rfind("O "), 3, "O x");
  write("t.xyz", broken);
  const HeadlessOutcome outcome = run(args);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "frame 1 of 5: " + path("f1.xyz") + " (exists), " + path("p1.eps") + " (exists)\n" +
                             "frame 2 of 5: " + path("f2.xyz") + " (exists), " + path("p2.eps") + " (exists)\n" +
                             "frame 3 of 5: " + path("f3.xyz") + " (exists), " + path("p3.eps") + "\n" +
                             "frame 4 of 5: " + path("f4.xyz") + " (exists), " + path("p4.eps") + " (exists)\n" +
                             "frame 5 of 5: " + path("f5.xyz") + " (exists), " + path("p5.eps") + " (exists)\n");
  std::map<std::string, std::string> expected = first;
  expected["f2.xyz"] = "kept\n";
  EXPECT_EQ(outputs(), expected);  // p3.eps as the first run drew it, after frames 1 and 2 were read undrawn
}

TEST_F(BatchTest, AFailedFrameFailsTheRunAndTheOthersAreWritten) {
  std::string text = trajectory(4);
  const std::size_t second = text.find("O ", text.find("t\n", text.find("t\n") + 2));  // frame 2's first atom
  text.replace(second, 3, "O x");
  write("t.xyz", text);
  HeadlessOutcome outcome = run({"--frames", "1:end", "--export", path("f%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("frame 2 of 4: " + path("f2.xyz") + "\nWarning !: t.xyz (XYZ), frame 2, line 9:"),
            std::string::npos)
      << outcome.err;
  EXPECT_EQ(outputs().size(), 3u);
  EXPECT_FALSE(fs::exists(dir_ / "f2.xyz"));
  // In tasks: only the task that holds the frame fails, and says why.
  clearOutputs();
  outcome =
      run({"--frames", "1:end", "--task-index", "1", "--task-count", "2", "--export", path("f%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err.find("Warning"), std::string::npos) << outcome.err;
  outcome =
      run({"--frames", "1:end", "--task-index", "0", "--task-count", "2", "--export", path("f%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outputs().size(), 3u);
  // Frames beyond the file: the task says so and fails.
  outcome =
      run({"--frames", "1:8", "--task-index", "1", "--task-count", "2", "--export", path("g%d.xyz"), path("t.xyz")});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "frame 5 of 8: " + path("g5.xyz") +
                             "\nWarning !: t.xyz (XYZ): there is no frame 5; the file holds 4 frames.\n");
}

}  // namespace
