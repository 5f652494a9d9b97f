// The trajectory index: growing while it is built, stopped and resumed, on a worker
// thread while frames are read, over plain and gzip bytes; and the gzip stream's
// restart points.

#include "formats/trajectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "io/gzip_stream.h"
#include "frame_reading.h"

namespace {

// Frame k holds 3 + k % 4 carbon atoms at positions that name k and the atom.
std::string trajectoryText(int frames) {
  std::string text;
  for (int k = 0; k < frames; ++k) {
    // Sizes run 3, 4, 5, 6 and start again, so frames differ in length and their positions cannot
    // be computed from the first one.
    const int atoms = 3 + k % 4;
    text += std::to_string(atoms) + "\nframe " + std::to_string(k) + "\n";
    for (int i = 0; i < atoms; ++i) text += "C " + std::to_string(k) + " " + std::to_string(i) + " 0.5\n";
    if (k % 3 == 0) text += "\n";  // blank lines between frames are accepted
  }
  return text;
}

// An ASSERT here leaves only this helper, and the calling test goes on. It still guards the loop,
// which runs only over a frame of the right size.
void expectFrame(const Frame& frame, int k) {
  ASSERT_EQ(frame.atomCount(), static_cast<std::size_t>(3 + k % 4)) << "frame " << k;
  for (std::size_t i = 0; i < frame.atomCount(); ++i) {
    // Exact comparison holds because small whole numbers are exact in a double.
    EXPECT_EQ(frame.x[i], k);
    EXPECT_EQ(frame.y[i], static_cast<double>(i));
  }
}

TEST(Trajectory, IndexStopsResumesAndFramesReadInAnyOrder) {
  const std::string text = trajectoryText(50);
  // Both rounds pass the same name, t.xyz, so the compression has to be recognised from the bytes
  // and not from an extension.
  for (const std::string& bytes : {text, gzipCompress(text)}) {
    SCOPED_TRACE(bytes.size() == text.size() ? "plain" : "gzip");
    auto trajectory = Trajectory::fromBytes(bytes, "t.xyz", FormatId::Xyz);
    // The second callback is asked whether to stop. The build then returns false and keeps what it
    // has; exactly ten frames means the question comes after each frame.
    EXPECT_FALSE(trajectory->buildIndex({}, [&] { return trajectory->frameCount() >= 10; }));
    EXPECT_EQ(trajectory->frameCount(), 10u);
    EXPECT_FALSE(trajectory->indexComplete());
    Frame frame;
    Messages messages;
    ASSERT_TRUE(trajectory->readFrame(7, frame, messages));
    expectFrame(frame, 7);
    EXPECT_FALSE(trajectory->readFrame(10, frame, messages));  // not indexed yet
    // Indices count from 0 and messages from 1, so index 10 is reported as frame 11.
    EXPECT_EQ(messages.back().text, "t.xyz (XYZ), frame 11: there is no such frame.");
    std::uint64_t lastDone = 0, total = 0;
    // A second call carries on from the ten frames already indexed. Progress may repeat a value
    // but must not go back.
    EXPECT_TRUE(trajectory->buildIndex([&](std::uint64_t done, std::uint64_t all) {
      EXPECT_GE(done, lastDone);
      lastDone = done;
      total = all;
    }));
    EXPECT_EQ(trajectory->frameCount(), 50u);
    // Progress is measured in the bytes given, so for gzip it ends at the compressed size and not
    // at the length of the text.
    EXPECT_EQ(lastDone, bytes.size());
    EXPECT_EQ(total, bytes.size());
    EXPECT_FALSE(trajectory->indexProblem());
    // The last frame, the first, then steps backward and forward between neighbours, so that no
    // read can rely on following the one before.
    for (const int k : {49, 0, 31, 30, 32, 3}) {
      ASSERT_TRUE(trajectory->readFrame(static_cast<std::size_t>(k), frame, messages));
      expectFrame(frame, k);
    }
  }
}

TEST(Trajectory, FramesReadWhileAWorkerBuildsTheIndex) {
  const std::string text = trajectoryText(3000);
  auto trajectory = Trajectory::fromBytes(text, "t.xyz", FormatId::Xyz);
  // The worker dawdles after each frame so that the reading overlaps the scan.
  std::thread worker([&] {
    int frames = 0;
    trajectory->buildIndex({}, [&] {
      if (++frames % 10 == 0) std::this_thread::sleep_for(std::chrono::microseconds(20));
      // Never asks to stop, so the build runs to the end.
      return false;
    });
  });
  Frame frame;
  Messages messages;
  std::size_t read = 0, whileScanning = 0;
  while (read < 3000) {
    // The count is a snapshot. Every frame below it must be readable at once, even while the
    // worker adds more.
    const std::size_t available = trajectory->frameCount();
    // A step of 97 samples the file: 0, 97 and so on to 2910. The position carries over between
    // rounds; when it is past the snapshot, the outer loop polls until the index has grown.
    for (; read < available; read += 97) {
      if (!trajectory->indexComplete()) ++whileScanning;
      ASSERT_TRUE(trajectory->readFrame(read, frame, messages));
      expectFrame(frame, static_cast<int>(read));
    }
    // Ends the polling if the index finishes with fewer frames than expected, which would
    // otherwise spin forever. The count check after the join then reports it.
    if (trajectory->indexComplete() && read >= trajectory->frameCount()) break;
  }
  worker.join();
  EXPECT_EQ(trajectory->frameCount(), 3000u);
  // Without at least one read during the scan, the test would pass without having tried the two
  // threads together.
  EXPECT_GT(whileScanning, 0u);
  EXPECT_TRUE(messages.empty());
}

TEST(Trajectory, GzipCutInsideTheDataKeepsTheFramesBefore) {
  const std::string text = trajectoryText(200);
  const std::string bytes = gzipCompress(text);
  const ReadOutcome read = readAll(bytes.substr(0, bytes.size() / 2), "t.xyz.gz", FormatId::Xyz);
  ASSERT_GT(read.frames.size(), 10u);
  ASSERT_LT(read.frames.size(), 200u);
  for (std::size_t k = 0; k < read.frames.size(); ++k) expectFrame(read.frames[k], static_cast<int>(k));
  ASSERT_EQ(read.messages.size(), 1u);
  // The message must name the frame after the last whole one: with 90 frames read, it says frame
  // 91.
  const std::string expected = "frame " + std::to_string(read.frames.size() + 1) + ", line ";
  EXPECT_NE(read.messages[0].find(expected), std::string::npos) << read.messages[0];
  EXPECT_NE(read.messages[0].find(": the compressed data ends early."), std::string::npos) << read.messages[0];
}

TEST(GzipStream, SeeksThroughRestartPointsAcrossMembers) {
  // Two members of about 12 MiB each: restart points inside both, so restarts land
  // in raw deflate data that must skip a member's trailer to go on.
  std::string text;
  for (int i = 0; text.size() < (std::size_t{24} << 20); ++i)
    text += "C " + std::to_string(static_cast<long long>(i) * 7919 % 100003) + " " + std::to_string(i) + " 0.25\n";
  const std::size_t half = text.size() / 2;
  // Gzip members written one after another decode as one stream. The split may fall inside a line,
  // which makes no difference to the decompression.
  const std::string bytes = gzipCompress(text.substr(0, half), 1) + gzipCompress(text.substr(half), 1);
  auto points = std::make_shared<GzipCheckpoints>();
  {
    GzipStream scan(std::make_unique<MemoryStream>(bytes), points, true);
    // Ten bytes more than the text, so surplus output would show in the count, and the last read
    // still has room when it reports the end.
    std::string all(text.size() + 10, '\0');
    std::size_t have = 0;
    for (std::ptrdiff_t got; (got = scan.read(all.data() + have, all.size() - have)) > 0;)
      have += static_cast<std::size_t>(got);
    ASSERT_EQ(have, text.size());
    // Compared as a bool so that a failure does not print both texts of 24 MiB.
    EXPECT_TRUE(all.compare(0, have, text) == 0);
  }
  EXPECT_GE(points->count(), 2u);
  // This stream has scanned nothing itself and takes its restart points from the shared object
  // filled by the first one.
  GzipStream reader(std::make_unique<MemoryStream>(bytes), points, false);
  // Jumps far forward and back, into both members. At half - 5 the read crosses the boundary,
  // taking 5 bytes from the first member and 59 from the second, and must still deliver all 64 in
  // one call.
  for (const std::size_t offset : {text.size() - 100, std::size_t{3}, half + 5, half - 5, std::size_t{17} << 20,
                                   (std::size_t{9} << 20) + 1, text.size() - 100}) {
    SCOPED_TRACE(offset);
    ASSERT_TRUE(reader.seek(offset));
    char got[64];
    ASSERT_EQ(reader.read(got, sizeof got), 64);
    EXPECT_EQ(std::string(got, 64), text.substr(offset, 64));
  }
}

}  // namespace
