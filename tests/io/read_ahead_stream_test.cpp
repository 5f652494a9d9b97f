// The stream read ahead on its own thread hands out the bytes of the stream it reads, in
// order, seeks anywhere, reports a read error after the bytes before it, and stops its
// thread when destroyed however far it had read. Pieces of text end after line feeds.

#include "io/read_ahead_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "io/gzip_stream.h"
#include "io/line_pieces.h"

namespace {

std::string sampleBytes(std::size_t n) {
  std::string bytes(n, '\0');
  for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 13) % 26);
  return bytes;
}

// Reads everything in reads of want bytes.
std::string readAll(ByteStream& stream, std::size_t want) {
  std::string out, piece(want, '\0');
  for (;;) {
    const std::ptrdiff_t got = stream.read(piece.data(), want);
    if (got <= 0) return out;
    out.append(piece.data(), static_cast<std::size_t>(got));
  }
}

// Delivers its bytes, then fails.
class FailingStream : public MemoryStream {
 public:
  using MemoryStream::MemoryStream;
  std::ptrdiff_t read(char* buffer, std::size_t n) override {
    const std::ptrdiff_t got = MemoryStream::read(buffer, n);
    if (got > 0) return got;
    error_ = "the disk failed";
    return -1;
  }
};

TEST(ReadAheadStream, GivesTheBytesInOrderAndSeeks) {
  const std::string bytes = sampleBytes(10000);
  for (const std::size_t chunk : {1u, 7u, 4096u, 20000u})
    for (const std::size_t want : {1u, 13u, 5000u}) {
      SCOPED_TRACE(std::to_string(chunk) + " " + std::to_string(want));
      ReadAheadStream stream(std::make_unique<MemoryStream>(bytes), chunk, 2);
      EXPECT_EQ(readAll(stream, want), bytes);
      EXPECT_EQ(stream.position(), bytes.size());
      for (const std::uint64_t to : {3u, 9990u, 4000u, 4001u, 3999u}) {
        ASSERT_TRUE(stream.seek(to));
        char c = 0;
        ASSERT_EQ(stream.read(&c, 1), 1);
        EXPECT_EQ(c, bytes[to]) << to;
        EXPECT_EQ(stream.position(), to + 1);
      }
    }
  // Over gzip, whose inflating runs on the thread.
  const std::string gz = gzipCompress(bytes);
  ReadAheadStream inflated(
      std::make_unique<GzipStream>(std::make_unique<MemoryStream>(gz), std::make_shared<GzipCheckpoints>(), false), 999,
      3);
  EXPECT_EQ(readAll(inflated, 777), bytes);
  EXPECT_EQ(inflated.sourcePosition(), gz.size());
}

TEST(ReadAheadStream, AReadErrorComesAfterTheBytesBeforeIt) {
  const std::string bytes = sampleBytes(3000);
  ReadAheadStream stream(std::make_unique<FailingStream>(bytes), 1000, 2);
  std::string got(4000, '\0');
  EXPECT_EQ(stream.read(got.data(), got.size()), 3000);
  EXPECT_EQ(got.substr(0, 3000), bytes);
  EXPECT_EQ(stream.read(got.data(), 10), -1);
  EXPECT_EQ(stream.error(), "the disk failed");
  // A seek starts over.
  ASSERT_TRUE(stream.seek(5));
  EXPECT_EQ(stream.read(got.data(), 3), 3);
  EXPECT_EQ(got.substr(0, 3), bytes.substr(5, 3));
}

TEST(ReadAheadStream, StopsItsThreadWhenDestroyedMidway) {
  const std::string bytes = sampleBytes(1 << 16);
  for (int round = 0; round < 20; ++round) {
    ReadAheadStream stream(std::make_unique<MemoryStream>(bytes), 64, 2);
    char c = 0;
    ASSERT_EQ(stream.read(&c, 1), 1);  // the thread runs and waits on a full queue
  }
}

TEST(LinePieces, PiecesEndAfterLineFeedsAndCoverTheText) {
  const std::string texts[] = {
      "", "no line end", "a\nb\nc\n", "a\n\n\n\nlast", "\n\n", std::string(100, 'x') + "\ny\n"};
  for (const std::string& text : texts)
    for (const int parts : {1, 2, 3, 8}) {
      SCOPED_TRACE(text + " / " + std::to_string(parts));
      const std::vector<std::size_t> ends = pieceEnds(text, parts);
      ASSERT_FALSE(ends.empty());
      EXPECT_LE(ends.size(), static_cast<std::size_t>(parts));
      EXPECT_EQ(ends.back(), text.size());
      std::size_t from = 0;
      for (std::size_t k = 0; k < ends.size(); ++k) {
        if (text.empty()) break;
        EXPECT_GT(ends[k], from);  // never empty
        if (k + 1 < ends.size()) {
          EXPECT_EQ(text[ends[k] - 1], '\n');
        }
        from = ends[k];
      }
    }
  EXPECT_EQ(pieceEnds("a\nb\nc\nd\n", 2), (std::vector<std::size_t>{6, 8}));
}

}  // namespace
