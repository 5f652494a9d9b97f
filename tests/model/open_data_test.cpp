/*
 * Loads small atom files into the shared scene and checks the outcome, the messages and what the
 * scene holds afterwards. The fixture writes bytes to a temporary file, opens it through
 * openDataFile and collects the messages in log, which the tests compare with the expected lines.
 * Both the scene and log carry over from one open to the next within a test, so a test that needs
 * a fresh start resets them itself. The last test also calls readDataFile directly to follow its
 * progress callback.
 */
#include "model/open_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "io/gzip_stream.h"
#include "model/scene_state.h"

namespace {

class OpenDataTest : public ::testing::Test {
 protected:
  void SetUp() override { resetScene(); }
  // Runs after a failed assertion too, so the temporary files do not pile up.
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
    // Added after the messages, so "fitted" comes last in the log whenever the view was fitted.
    if (result.fitted) log.push_back("fitted");
    return result.outcome;
  }

  // Writes the bytes unchanged to a new file and returns its path, which is kept for TearDown.
  // mkstemp fills in the X characters in place, so name has to be a writable array.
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

// Fewer than two atoms give TooFewAtoms. A last line without its line end is not counted: "0 0 0
// Si\n1 1 1 Si" leaves one atom.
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
      {"empty last line",
       "0 0 0 Si\n1 1 1 Si\n\n",
       OpenDataOutcome::Loaded,
       {"Notice !: Data at the last line were not read."}},
      {"long line after atoms",
       "0 0 0 Si\n1 1 1 Si\n" + longLine + "\n",
       OpenDataOutcome::Loaded,
       {"Warning: Too Much characters in a line."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetScene();
    log.clear();
    EXPECT_EQ(open(file(c.bytes)), c.outcome);
    std::vector<std::string> messages;
    // A load into a fresh scene can also log "fitted", which the table leaves out.
    for (const std::string& entry : log)
      if (entry != "fitted") messages.push_back(entry);
    EXPECT_EQ(messages, c.messages);
  }
}

TEST_F(OpenDataTest, FileThatCannotBeOpenedChangesNothing) {
  scene().lastSpecies = -1;
  EXPECT_EQ(open("/nonexistent/a.xyz"), OpenDataOutcome::NotOpened);
  EXPECT_EQ(log, (std::vector<std::string>{"Warning !: Data File Open failed."}));
  // lastAtom is an index, so -1 means no atoms.
  EXPECT_EQ(scene().lastAtom, -1);
}

TEST_F(OpenDataTest, FirstLoadFitsLaterLoadOnlyUpdatesGeometry) {
  EXPECT_EQ(open(file("0 0 0 Si\n2 0 0 O\n")), OpenDataOutcome::Loaded);
  EXPECT_EQ(log, (std::vector<std::string>{"fitted"}));
  SceneState& s = scene();
  EXPECT_EQ(s.atomRadius, 5 * 0.1);
  EXPECT_EQ(s.fillR[0], 255);

  // Values that a new fit would replace; finding them unchanged after the second load shows that
  // the view and colours were kept.
  s.zoom = 77;
  s.fillR[0] = 12;
  s.phi = 0;
  log.clear();
  EXPECT_EQ(open(file("0 0 5 Si\n0 0 -5 Si\n1 1 1 Ge\n")), OpenDataOutcome::Loaded);
  EXPECT_TRUE(log.empty());  // no fit, no message
  EXPECT_EQ(s.zoom, 77);
  EXPECT_EQ(s.fillR[0], 12);
  // Si and O keep indices 0 and 1 from the first load, though the second file has no O, and Ge is
  // added as 2.
  EXPECT_EQ(s.lastSpecies, 2);
  EXPECT_EQ(s.drawOrder[0], 1);  // geometry recomputed: the lower atom is farthest
}

// The refused load still leaves its atom and its species in the scene. Because a species is
// already known, the next load counts as a later one and zoom keeps its value from the reset.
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
  // The <= writes one species more than there is room for: s0 to s100, with one atom each. The
  // atom of s100 is left out, so the last atom index is 99.
  for (int i = 0; i <= kSpeciesCapacity; ++i) bytes += "0 0 " + std::to_string(i) + " s" + std::to_string(i) + "\n";
  EXPECT_EQ(open(file(bytes)), OpenDataOutcome::Loaded);
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0], "Notice !: Only the first 100 species were read; atoms of further species were not read.");
  EXPECT_EQ(scene().lastAtom, kSpeciesCapacity - 1);
}

TEST_F(OpenDataTest, GzippedFilesReadExactlyAsTheirBytes) {
  std::string many;  // beyond one chunk of the reader
  // Adds lines up to 3 MiB; i = 100, for example, gives "3.5 11 -17e-1 Si" with a CR LF end.
  for (int i = 0; many.size() < (std::size_t{3} << 20); ++i)
    many += std::to_string(i % 97) + ".5 " + std::to_string(i % 89) + " -" + std::to_string(i % 83) + "e-1 " +
            (i % 3 ? "Si" : "O") + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"atoms and a comment", "! water\n0 0 0.117 O\n0 0.757 -0.469 H\n0 -0.757 -0.469 H\n"},
      {"a failed last line", "0 0 0 C\n1 1 1 C\n2 2\n"},
      {"a line too long", "0 0 0 C\n1 1 1 N\n" + std::string(300, '7') + "\n2 2 2 O\n"},
      {"CR ends and 0x1A",
       "0 0 0 C\r1 1 1 N\r\x1a"
       "2 2 2 O\r"},
      {"one atom", "0 0 0 C\n"},
      {"an empty file", ""},
      {"many atoms", many},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> logs[2];
    std::vector<double> xs[2];
    std::vector<std::string> names[2];
    // The first path holds the plain bytes, the second the same bytes compressed; both runs must
    // give equal logs, coordinates and names.
    const std::string paths[2] = {file(c.bytes), file(gzipCompress(c.bytes))};
    for (int k = 0; k < 2; ++k) {
      resetScene();
      log.clear();
      open(paths[k]);
      logs[k] = log;
      // Copied out because the next pass resets the scene. An empty scene has lastAtom -1, which
      // makes the range empty.
      xs[k].assign(scene().atomX.begin(), scene().atomX.begin() + (scene().lastAtom + 1));
      for (int i = 0; i <= scene().lastSpecies; ++i) names[k].emplace_back(scene().speciesName[i]);
    }
    EXPECT_EQ(logs[1], logs[0]);
    EXPECT_EQ(xs[1], xs[0]);
    EXPECT_EQ(names[1], names[0]);
  }
  // Progress counts the compressed bytes, up to the file's size, and can stop the reading.
  const std::string packed = gzipCompress(many, 1);
  const std::string path = file(packed);
  std::uint64_t last = 0;
  // Returning true lets the reading go on. The count may repeat but must not fall, and last keeps
  // its final value for the check against the packed size.
  AtomFileRead read = readDataFile(path, SpeciesNameTable{}, [&](std::uint64_t done) {
    EXPECT_GE(done, last);
    last = done;
    return true;
  });
  EXPECT_EQ(last, packed.size());
  EXPECT_FALSE(read.result.cancelled);
  // Returning false at the first call ends the reading, and the result is marked as cancelled.
  read = readDataFile(path, SpeciesNameTable{}, [](std::uint64_t) { return false; });
  EXPECT_TRUE(read.result.cancelled);
  EXPECT_LT(read.frame.atomCount(), std::size_t{1000000});
}

}  // namespace
