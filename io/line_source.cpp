#include "io/line_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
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

// The gzip trailer's length of the uncompressed data (modulo 2^32), as a size hint.
std::uint64_t gzipLengthHint(int fd, std::uint64_t fileSize) {
  unsigned char trailer[4] = {};
  if (fileSize < 18 || ::pread(fd, trailer, sizeof trailer, static_cast<off_t>(fileSize - 4)) != 4) return 0;
  return std::uint64_t{trailer[0]} | std::uint64_t{trailer[1]} << 8 | std::uint64_t{trailer[2]} << 16 |
         std::uint64_t{trailer[3]} << 24;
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
  // Non-blocking open so that a FIFO without a writer cannot hang the program.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  LineSource source;
  source.fd_ = fd;
  std::size_t size = kChunkSize;
  if (S_ISREG(info.st_mode) && info.st_size >= 0 && static_cast<std::size_t>(info.st_size) < kChunkSize)
    size = std::max<std::size_t>(static_cast<std::size_t>(info.st_size) + 1, 4096);
  source.chunk_.resize(size);
  if (S_ISREG(info.st_mode) && info.st_size > 0) source.sizeHint_ = static_cast<std::uint64_t>(info.st_size);
  char magic[2] = {};
  if (gzip == Gzip::Inflate && S_ISREG(info.st_mode) && ::pread(fd, magic, sizeof magic, 0) == 2 &&
      looksGzip(std::string_view(magic, sizeof magic))) {
    // The same gzip stream as the other formats read through, from the start (no seek
    // points: the native file is read once, front to back).
    std::shared_ptr<ByteSource> bytes = ByteSource::openFile(path, nullptr);
    if (!bytes) return std::nullopt;
    source.inflated_ = bytes->newStream();
    source.sizeHint_ = std::max(source.sizeHint_, gzipLengthHint(fd, source.sizeHint_));
    source.chunk_.resize(kChunkSize);
    ::close(std::exchange(source.fd_, -1));  // the stream reads through its own descriptor
  }
  return source;
}

LineSource::LineSource(LineSource&& other) noexcept { *this = std::move(other); }

LineSource& LineSource::operator=(LineSource&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) ::close(fd_);
  fd_ = std::exchange(other.fd_, -1);
  inflated_ = std::move(other.inflated_);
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
  return *this;
}

LineSource::~LineSource() {
  if (fd_ >= 0) ::close(fd_);
}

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
  if (inflated_ ? !inflated_->seek(offset) : ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) {
    error_ = true;
    cur_ = end_;
    return false;
  }
  chunkOffset_ = offset;
  begin_ = cur_ = end_ = chunk_.data();
  return true;
}

std::ptrdiff_t LineSource::readChunk() {
  if (inflated_) return inflated_->read(chunk_.data(), chunk_.size());
  for (;;) {
    const ssize_t n = ::read(fd_, chunk_.data(), chunk_.size());
    if (n >= 0 || errno != EINTR) return n;
  }
}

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
    const std::uint64_t reached =
        inflated_ ? inflated_->sourcePosition() : chunkOffset_ + static_cast<std::uint64_t>(n);
    if (progress_ && !progress_(reached)) {
      cancelled_ = true;
      stop();
      return false;
    }
    return true;
  }
  (n == 0 ? eof_ : error_) = true;
  return false;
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
