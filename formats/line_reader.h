#pragma once
// Lines of a ByteStream for the text formats. A line ends at LF; a CR before the LF
// is dropped; the last line needs no line end. Lines are handed out as views into a
// chunk buffer (valid until the next call), so memory holds one chunk, not the file.
// Lines longer than kMaxLine bytes are refused (failed(), error()).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "io/byte_stream.h"
#include "io/line_pieces.h"

class LineReader {
 public:
  static constexpr std::size_t kChunk = std::size_t{1} << 20;
  static constexpr std::size_t kMaxLine = std::size_t{16} << 20;

  /// Reads stream from its current position, which is byte offset `offset` and the
  /// start of line number `firstLine` (1-based).
  LineReader(ByteStream& stream, std::uint64_t offset = 0, std::uint64_t firstLine = 1);

  /// The next line without its line end; false at the end of the data, on an error
  /// or when the refill hook stopped the reading.
  bool next(std::string_view& line);
  /// Skips up to count lines without looking at them; returns how many were skipped.
  std::uint64_t skip(std::uint64_t count);
  /// Up to count further whole lines as one text, each with its line end (the last line of
  /// the data may have none), valid until the next call; lines tells how many. False at
  /// the end of the data, on an error or a stop, as next() is.
  bool nextLines(std::uint64_t count, std::string_view& text, std::uint64_t& lines);

  /// Byte offset of the next unread line.
  std::uint64_t offset() const { return base_ + begin_; }
  /// Bytes after offset() when the stream knows its length.
  std::optional<std::uint64_t> bytesLeft() const {
    const std::optional<std::uint64_t> size = stream_.size();
    if (!size) return std::nullopt;
    return *size > offset() ? *size - offset() : 0;
  }
  /// Number of the last line returned or skipped (0 before the first).
  std::uint64_t lineNumber() const { return line_; }
  /// True after a read error or a line longer than kMaxLine.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  /// True when the refill hook asked to stop.
  bool stopped() const { return stopped_; }
  /// Called before each further chunk is read; returning false stops the reading.
  void setRefillHook(std::function<bool(const ByteStream&)> hook) { hook_ = std::move(hook); }
  /// How the readers split their work (tests force the parts and, before the first read,
  /// a small chunk so that lines straddle chunks everywhere).
  void setSplit(ReadSplit split);
  const ReadSplit& split() const { return split_; }

 private:
  bool refill();

  ByteStream& stream_;
  // Not zero-filled: a small file touches only the pages it uses.
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0, end_ = 0;  // unread bytes in buffer_
  std::uint64_t base_;               // stream offset of buffer_[0]
  std::uint64_t line_;
  bool eof_ = false, failed_ = false, stopped_ = false;
  std::string error_;
  std::function<bool(const ByteStream&)> hook_;
  ReadSplit split_;
};
