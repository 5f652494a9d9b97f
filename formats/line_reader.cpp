/*
 * Finds line ends in one buffer and hands out views of the bytes between them, so lines are not
 * copied one by one. next(), skip() and nextLines() take bytes from begin_ on and turn to refill()
 * when the unread bytes do not suffice; refill() may move or replace the buffer, which ends the
 * life of earlier views. The flags for end, error and stop stay set, so a later refill() reads
 * nothing more.
 */
#include "formats/line_reader.h"

#include <algorithm>
#include <cstring>

namespace {
// A chunk, or less when the stream is known to hold less: small files stay cheap.
std::size_t firstCapacity(const ByteStream& stream, std::uint64_t offset) {
  constexpr std::size_t kSmallest = 4096;
  const std::optional<std::uint64_t> size = stream.size();
  if (!size || *size <= offset) return size ? kSmallest : LineReader::kChunk;
  // One byte more than the data left, so the buffer is not full when the data ends: 10000 bytes
  // left give 10001, and the read that reports the end still has room without a doubling.
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(*size - offset + 1, kSmallest, LineReader::kChunk));
}
}  // namespace

LineReader::LineReader(ByteStream& stream, std::uint64_t offset, std::uint64_t firstLine)
    : stream_(stream), capacity_(firstCapacity(stream, offset)), base_(offset), line_(firstLine - 1) {
  buffer_.reset(new char[capacity_]);
}

bool LineReader::refill() {
  if (eof_ || failed_ || stopped_) return false;
  if (hook_ && !hook_(stream_)) {
    stopped_ = true;
    return false;
  }
  // Keep the unread bytes (the start of a line) at the front.
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    base_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  // The unread bytes are at the front by now, so a full buffer means that one unfinished line
  // fills it. From kChunk, four doublings reach kMaxLine.
  if (end_ == capacity_) {
    if (capacity_ >= kMaxLine) {
      failed_ = true;
      error_ = "a line is longer than " + std::to_string(kMaxLine >> 20) + " MiB";
      return false;
    }
    std::unique_ptr<char[]> larger(new char[capacity_ * 2]);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  }
  // At least one byte is free here. A request for 0 bytes could return 0, which the test below
  // takes for the end of the data.
  const std::ptrdiff_t got = stream_.read(buffer_.get() + end_, capacity_ - end_);
  if (got < 0) {
    failed_ = true;
    error_ = stream_.error();
    return false;
  }
  if (got == 0) {
    eof_ = true;
    return false;
  }
  end_ += static_cast<std::size_t>(got);
  return true;
}

bool LineReader::next(std::string_view& line) {
  std::size_t searched = 0;  // bytes after begin_ known to hold no LF
  for (;;) {
    const char* from = buffer_.get() + begin_ + searched;
    const auto* lf = static_cast<const char*>(std::memchr(from, '\n', end_ - begin_ - searched));
    std::size_t stop;
    if (lf) {
      stop = static_cast<std::size_t>(lf - buffer_.get());
    } else {
      // Counted from begin_, not from the buffer's start, so it stays right when refill() moves
      // the line to the front; a long line is not searched again from its beginning.
      searched = end_ - begin_;
      if (refill()) continue;
      if (!eof_ || begin_ == end_) return false;  // an error, a stop, or nothing left
      stop = end_;                                // the last line has no line end
    }
    std::size_t length = stop - begin_;
    if (length > 0 && buffer_[begin_ + length - 1] == '\r') --length;
    line = std::string_view(buffer_.get() + begin_, length);
    // Without a line end stop is end_, and stop + 1 would lie past the data.
    begin_ = std::min(stop + 1, end_);
    ++line_;
    return true;
  }
}

std::uint64_t LineReader::skip(std::uint64_t count) {
  std::uint64_t skipped = 0;
  bool partial = false;  // bytes of an unfinished line were passed
  while (skipped < count) {
    // The refill comes only when nothing is unread, so the buffer does not grow here and even a
    // line longer than kMaxLine can be skipped.
    if (begin_ == end_ && !refill()) {
      // An unfinished last line counts too: skip(5) on "a\nb" returns 2.
      if (eof_ && partial) {
        ++skipped;
        ++line_;
      }
      break;
    }
    const char* p = buffer_.get() + begin_;
    const char* end = buffer_.get() + end_;
    while (skipped < count) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!lf) {
        partial = partial || p != end;
        p = end;
        break;
      }
      p = lf + 1;
      partial = false;
      ++skipped;
      ++line_;
    }
    begin_ = static_cast<std::size_t>(p - buffer_.get());
  }
  return skipped;
}

void LineReader::setSplit(ReadSplit split) {
  split_ = split;
  // Only while the buffer is empty, since replacing it would lose unread bytes.
  if (split.blockBytes > 0 && end_ == 0) {
    capacity_ = split.blockBytes;
    buffer_.reset(new char[capacity_]);
  }
}

bool LineReader::nextLines(std::uint64_t count, std::string_view& text, std::uint64_t& lines) {
  lines = 0;
  if (count == 0) return false;
  for (;;) {
    const char* from = buffer_.get() + begin_;
    const char* end = buffer_.get() + end_;
    const char* p = from;
    while (lines < count) {
      const auto* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
      if (!lf) break;
      p = lf + 1;
      ++lines;
    }
    // Whole lines already in the buffer are handed out without another read, so a caller may get
    // fewer than count and has to call again.
    if (lines > 0) {
      text = std::string_view(from, static_cast<std::size_t>(p - from));
      begin_ = static_cast<std::size_t>(p - buffer_.get());
      line_ += lines;
      return true;
    }
    if (refill()) continue;
    if (!eof_ || begin_ == end_) return false;  // an error, a stop, or nothing left
    // The last line has no line end.
    text = std::string_view(buffer_.get() + begin_, end_ - begin_);
    begin_ = end_;
    lines = 1;
    ++line_;
    return true;
  }
}
