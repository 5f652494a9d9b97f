#include "model/open_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "model/scene_state.h"

namespace {

class OpenDataTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
  void TearDown() override {
    for (const std::string& path : paths_) std::remove(path.c_str());
  }

  // Opens path, logging its messages in order and "fitted" when the view was fitted.
  OpenDataOutcome open(const std::string& path) {
    const OpenDataResult result = openDataFile(path);
    for (const Message& m : result.messages) {
      EXPECT_EQ(m.kind, MessageKind::Ownerless);
      log.push_back(m.caption + ": " + m.text);
    }
    if (result.fitted) log.push_back("fitted");
    return result.outcome;
  }

  std::string file(const std::string& bytes) {
    char name[] = "/tmp/zelto_open_XXXXXX";
    const int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fd);
    paths_.push_back(name);
    return name;
  }

  std::vector<std::string> log;

 private:
  std::vector<std::string> paths_;
};

TEST_F(OpenDataTest, MessagesInOrder) {
  const std::string longLine(255, '1');
  struct Case {
    const char* name;
    std::string bytes;
    OpenDataOutcome outcome;
    std::vector<std::string> messages;
  } cases[] = {
      {"only comments", "# a\n! b\n", OpenDataOutcome::TooFewAtoms, {"Warning: Number of Atom = 0"}},
      {"empty file", "", OpenDataOutcome::TooFewAtoms, {"Warning: Number of Atom = 0"}},
      {"last line without end", "0 0 0 Si\n1 1 1 Si", OpenDataOutcome::TooFewAtoms, {"Warning: Number of Atom = 1"}},
      {"long line after a failed line",
       "bad\n" + longLine + "\n",
       OpenDataOutcome::TooFewAtoms,
       {"Warning: Too Much characters in a line.", "Notice !: Data at the last line were not read.",
        "Warning: Number of Atom = 0"}},
      {"empty last line", "0 0 0 Si\n1 1 1 Si\n\n", OpenDataOutcome::Loaded,
       {"Notice !: Data at the last line were not read."}},
      {"long line after atoms", "0 0 0 Si\n1 1 1 Si\n" + longLine + "\n", OpenDataOutcome::Loaded,
       {"Warning: Too Much characters in a line."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    log.clear();
    EXPECT_EQ(open(file(c.bytes)), c.outcome);
    std::vector<std::string> messages;
    for (const std::string& entry : log)
      if (entry != "fitted") messages.push_back(entry);
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(OpenDataTest, FileThatCannotBeOpenedChangesNothing) {
  scene().lastSpecies = -1;
  EXPECT_EQ(open("/nonexistent/a.xyz"), OpenDataOutcome::NotOpened);
  EXPECT_EQ(log, (std::vector<std::string>{"Warning !: Data File Open failed."}));
  EXPECT_EQ(scene().lastAtom, -1);
}

TEST_F(OpenDataTest, FirstLoadFitsLaterLoadOnlyUpdatesGeometry) {
  EXPECT_EQ(open(file("0 0 0 Si\n2 0 0 O\n")), OpenDataOutcome::Loaded);
  EXPECT_EQ(log, (std::vector<std::string>{"fitted"}));
  SceneState& s = scene();
  EXPECT_EQ(s.atomRadius, 5 * 0.1);
  EXPECT_EQ(s.fillR[0], 255);

  s.zoom = 77;
  s.fillR[0] = 12;
  s.phi = 0;
  log.clear();
  EXPECT_EQ(open(file("0 0 5 Si\n0 0 -5 Si\n1 1 1 Ge\n")), OpenDataOutcome::Loaded);
  EXPECT_TRUE(log.empty());  // no fit, no message
  EXPECT_EQ(s.zoom, 77);
  EXPECT_EQ(s.fillR[0], 12);
  EXPECT_EQ(s.lastSpecies, 2);
  EXPECT_EQ(s.drawOrder[0], 1);  // geometry recomputed: the lower atom is farthest
}

TEST_F(OpenDataTest, OneAtomLeavesTheSpeciesSoTheNextLoadIsNotAFirstLoad) {
  EXPECT_EQ(open(file("1 2 3 Si\n")), OpenDataOutcome::TooFewAtoms);
  EXPECT_EQ(scene().lastAtom, 0);
  EXPECT_EQ(scene().lastSpecies, 0);
  log.clear();
  EXPECT_EQ(open(file("0 0 0 Si\n2 0 0 Si\n")), OpenDataOutcome::Loaded);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(scene().zoom, 0);  // not fitted
}

TEST_F(OpenDataTest, SpeciesCapacityIsReported) {
  std::string bytes;
  for (int i = 0; i <= kSpeciesCapacity; ++i) bytes += "0 0 " + std::to_string(i) + " s" + std::to_string(i) + "\n";
  EXPECT_EQ(open(file(bytes)), OpenDataOutcome::Loaded);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "Notice !: Only the first 100 species were read; atoms of further species were not read.");
  EXPECT_EQ(scene().lastAtom, kSpeciesCapacity - 1);
}

}  // namespace
