// Lines and skipped lines are the same whatever size the pieces of the stream come in.

#include "formats/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Hands out its bytes in pieces of 1, 2, 3 ... bytes (cycling up to 7).
class PieceStream : public ByteStream {
 public:
  explicit PieceStream(std::string bytes) : bytes_(std::move(bytes)) {}
  bool seek(std::uint64_t offset) override {
    position_ = offset;
    return true;
  }
  std::ptrdiff_t read(char* buffer, std::size_t n) override {
    piece_ = piece_ % 7 + 1;
    const std::size_t count = std::min({n, piece_, bytes_.size() - static_cast<std::size_t>(position_)});
    std::copy_n(bytes_.data() + position_, count, buffer);
    position_ += count;
    return static_cast<std::ptrdiff_t>(count);
  }
  std::uint64_t position() const override { return position_; }
  std::uint64_t sourceSize() const override { return bytes_.size(); }

 private:
  std::string bytes_;
  std::uint64_t position_ = 0;
  std::size_t piece_ = 0;
};

TEST(LineReader, LinesSkipsAndOffsetsInAnyPieces) {
  const std::string text = "first\r\nsecond\n\nfourth line\nfifth\r\nsixth without end";
  PieceStream pieces(text);
  LineReader in(pieces);
  std::string_view line;
  ASSERT_TRUE(in.next(line));
  EXPECT_EQ(line, "first");
  EXPECT_EQ(in.offset(), 7u);
  EXPECT_EQ(in.skip(2), 2u);
  EXPECT_EQ(in.lineNumber(), 3u);
  ASSERT_TRUE(in.next(line));
  EXPECT_EQ(line, "fourth line");
  EXPECT_EQ(in.skip(5), 2u);  // fifth and the last line without an end
  EXPECT_EQ(in.lineNumber(), 6u);
  EXPECT_FALSE(in.next(line));
  EXPECT_FALSE(in.failed());

  // Started in the middle: offsets and line numbers go on from the given ones.
  MemoryStream memory(text);
  memory.seek(14);
  LineReader middle(memory, 14, 3);
  ASSERT_TRUE(middle.next(line));
  EXPECT_EQ(line, "");
  EXPECT_EQ(middle.lineNumber(), 3u);
  ASSERT_TRUE(middle.next(line));
  EXPECT_EQ(line, "fourth line");
}

TEST(LineReader, RefusesOverlongLinesAndStopsOnRequest) {
  const std::string huge(LineReader::kMaxLine + 10, 'x');
  MemoryStream memory(huge);
  LineReader in(memory);
  std::string_view line;
  EXPECT_FALSE(in.next(line));
  EXPECT_TRUE(in.failed());
  EXPECT_EQ(in.error(), "a line is longer than 16 MiB");

  const std::string lines(3 * LineReader::kChunk, '\n');
  MemoryStream many(lines);
  LineReader stopped(many);
  int refills = 0;
  stopped.setRefillHook([&](const ByteStream&) { return ++refills < 2; });
  EXPECT_EQ(stopped.skip(lines.size()), LineReader::kChunk);
  EXPECT_TRUE(stopped.stopped());
}

}  // namespace
