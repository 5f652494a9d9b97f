#include "io/line_source.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>
#include <utility>

#include "io/byte_source.h"

namespace {

constexpr std::size_t kChunkSize = std::size_t{1} << 20;  // large reads keep loading at disk speed
constexpr int kLineLimit = kLineBufferSize - 1;           // 255 characters without a line end stop a line
constexpr char kEndOfData = 0x1A;

bool isLineEndOrStop(char c) { return c == '\n' || c == '\r' || c == kEndOfData; }

// Position of the first LF, CR or 0x1A in p[0..n), or n. SSE2 (part of every x86-64)
// tests 16 bytes at a time; loading is bound by this scan and the number conversion.
std::size_t findLineEndOrStop(const char* p, std::size_t n) {
  std::size_t i = 0;
#ifdef __SSE2__
  const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), stop = _mm_set1_epi8(kEndOfData);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)), _mm_cmpeq_epi8(bytes, stop));
    const int mask = _mm_movemask_epi8(hit);
    if (mask != 0) return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
  }
#endif
  while (i < n && !isLineEndOrStop(p[i])) ++i;
  return i;
}

}  // namespace

LineSource LineSource::fromMemory(std::string_view bytes) {
  LineSource source;
  source.begin_ = source.cur_ = bytes.data();
  source.end_ = source.memoryEnd_ = bytes.data() + bytes.size();
  source.sizeHint_ = bytes.size();
  return source;
}

LineSource LineSource::fromMemoryThenError(std::string_view bytes) {
  LineSource source = fromMemory(bytes);
  source.errorAtEnd_ = true;
  return source;
}

std::optional<LineSource> LineSource::openFile(const std::string& path, Gzip gzip) {
  // Anything but a directory: a pipe or a terminal is read front to back.
  std::shared_ptr<ByteSource> bytes = ByteSource::openFile(path, nullptr, FileKinds::AnyButDirectory);
  if (!bytes) return std::nullopt;
  LineSource source;
  const bool inflate = gzip == Gzip::Inflate && bytes->gzip();
  // The gzip stream as the other formats read it, inflated ahead on a thread of its own
  // (no seek points: the native file is read once, front to back).
  source.stream_ = inflate ? bytes->newStream() : bytes->newStoredStream();
  source.sizeHint_ = inflate ? bytes->sizeHint() : bytes->storedSize();
  std::size_t size = kChunkSize;
  if (!inflate && source.sizeHint_ > 0 && source.sizeHint_ < kChunkSize)
    size = std::max<std::size_t>(static_cast<std::size_t>(source.sizeHint_) + 1, 4096);
  source.chunk_.resize(size);
  return source;
}

LineSource::LineSource(LineSource&& other) noexcept { *this = std::move(other); }

LineSource& LineSource::operator=(LineSource&& other) noexcept {
  if (this == &other) return *this;
  stream_ = std::move(other.stream_);
  errorAtEnd_ = other.errorAtEnd_;
  stopped_ = other.stopped_;
  eof_ = other.eof_;
  error_ = other.error_;
  cancelled_ = other.cancelled_;
  chunk_ = std::move(other.chunk_);  // the heap block moves, so the pointers stay valid
  begin_ = std::exchange(other.begin_, nullptr);
  cur_ = std::exchange(other.cur_, nullptr);
  end_ = std::exchange(other.end_, nullptr);
  memoryEnd_ = std::exchange(other.memoryEnd_, nullptr);
  chunkOffset_ = other.chunkOffset_;
  sizeHint_ = other.sizeHint_;
  lineStart_ = other.lineStart_;
  lineNumber_ = other.lineNumber_;
  progress_ = std::move(other.progress_);
  split_ = other.split_;
  return *this;
}

LineSource::~LineSource() = default;

std::uint64_t LineSource::offset() const { return chunkOffset_ + static_cast<std::uint64_t>(cur_ - begin_); }

bool LineSource::seek(std::uint64_t offset, std::uint64_t lineNumber) {
  stopped_ = eof_ = cancelled_ = false;
  lineNumber_ = lineNumber;
  lineStart_ = offset;
  if (fromMemoryBytes()) {
    const auto size = static_cast<std::uint64_t>(memoryEnd_ - begin_);
    cur_ = begin_ + std::min(offset, size);
    end_ = memoryEnd_;
    return offset <= size;
  }
  error_ = false;
  if (!stream_->seek(offset)) {
    error_ = true;
    cur_ = end_;
    return false;
  }
  chunkOffset_ = offset;
  begin_ = cur_ = end_ = chunk_.data();
  return true;
}

std::ptrdiff_t LineSource::readChunk() { return stream_->read(chunk_.data(), chunk_.size()); }

bool LineSource::fill() {
  if (cur_ != end_) return true;
  if (stopped_ || eof_ || error_) return false;
  if (fromMemoryBytes()) {
    (errorAtEnd_ ? error_ : eof_) = true;
    return false;
  }
  const std::ptrdiff_t n = readChunk();
  if (n > 0) {
    chunkOffset_ += static_cast<std::uint64_t>(end_ - begin_);
    begin_ = cur_ = chunk_.data();
    end_ = cur_ + n;
    if (progress_ && !progress_(stream_->sourcePosition())) {
      cancelled_ = true;
      stop();
      return false;
    }
    return true;
  }
  (n == 0 ? eof_ : error_) = true;
  return false;
}

std::size_t LineSource::read(char* out, std::size_t n) {
  if (cur_ == end_ && !fromMemoryBytes() && !stopped_ && !eof_ && !error_) {
    // Straight from the stream into out, with no copy through the chunk.
    const std::ptrdiff_t got = stream_->read(out, n);
    if (got <= 0) {
      (got == 0 ? eof_ : error_) = true;
      return 0;
    }
    chunkOffset_ = offset() + static_cast<std::uint64_t>(got);
    begin_ = cur_ = end_ = chunk_.data();
    if (progress_ && !progress_(stream_->sourcePosition())) {
      cancelled_ = true;
      stop();
      return 0;
    }
    return static_cast<std::size_t>(got);
  }
  if (!fill()) return 0;
  const std::size_t take = std::min(n, available());
  std::memcpy(out, cur_, take);
  consume(take);
  return take;
}

bool LineSource::atEnd() { return !fill() && (stopped_ || eof_); }

bool LineSource::failed() { return !fill() && error_; }

void LineSource::stop() {
  stopped_ = true;
  cur_ = end_;
}

int readLine(LineSource& in, char* buffer) {
  std::memset(buffer, 0, kLineBufferSize);
  in.markLineStart();
  int n = 0;
  for (;;) {
    if (in.atEnd()) return kReadLineEof;
    if (in.failed()) return kReadLineError;
    const char* p = in.data();
    const std::size_t limit = std::min<std::size_t>(in.available(), static_cast<std::size_t>(kLineLimit - n));
    const std::size_t i = findLineEndOrStop(p, limit);
    std::memcpy(buffer + n, p, i);
    n += static_cast<int>(i);
    in.consume(i);
    if (i < limit) {
      const char c = p[i];
      in.consume(1);
      if (c == kEndOfData) {
        in.stop();
        return kReadLineEof;
      }
      // CR LF is one line end, also when the LF starts the next chunk.
      if (c == '\r' && in.fill() && *in.data() == '\n') in.consume(1);
      in.countLine();
      return kReadLineOk;
    }
    if (n == kLineLimit) return kReadLineTooLong;
  }
}
